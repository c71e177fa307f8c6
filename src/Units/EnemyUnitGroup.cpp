/*
 * Brings enemies into a battle, from stage values or from a saved record, and takes them out
 * again. Both ways in end in EnterBattle, which needs type, col and row to be set already. Sprite
 * sets are shared by type, with allied units too, so a set is released only when its last user
 * leaves. Leaving through DismissUnit first clears the pointers that other objects hold to the
 * unit, then calls RemoveUnit.
 */
#include "Units/EnemyUnitGroup.h"

#include <cmath>
#include <cstdlib>

#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CharSpriteCache.h"
#include "Units/CharacterTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"
#include "Units/RecordCodec.h"
#include "Units/UnitUnderCursor.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"

EnemyUnitGroup* gEnemyUnitGroup = nullptr;

namespace {

// The boss sprite sets that types 40 and 41 draw their area attacks with.
const char* BossSetName(int type) {
    if (type == 40) return ".\\Common\\Spr\\devil0.kvs";
    if (type == 41) return ".\\Common\\Spr\\devil1.kvs";
    return nullptr;
}

// States that need the turn that saved them (its path, target, zoom or spell): a restored unit
// stands idle instead. The game saves only in the party phase, when enemies are idle.
bool ResumesAsIdle(UnitAction action) {
    switch (action) {
    case ACT_WALK: case ACT_RISE: case ACT_LAND: case ACT_CAST: case ACT_SKILL_HIT: case ACT_SKILL_START:
    case ACT_BOSS_SPELL:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The result indexes BossRecordTable and BossPatternTable, so -1 for an ordinary type must be
// rejected before any lookup.
int BossNumberOf(int type) {
    switch (type) {
    case 40: return 0;
    case 41: return 1;
    case 105: return 2;
    default: return -1;
    }
}

// Keeps the list closed by MAGIC_END directly after the last skill. An id out of range or a full
// list is ignored without notice.
void AddEnemySkill(LPENNODE unit, int8_t id) {
    if (unit == nullptr || id < 0 || id >= MAGIC_COUNT) return;
    // One slot stays reserved for the end mark, so at most ENEMY_SKILL_SLOTS - 1 skills fit.
    if (unit->skillCount < 0 || unit->skillCount + 1 >= ENEMY_SKILL_SLOTS) return;
    unit->skills[unit->skillCount] = id;
    unit->skills[unit->skillCount + 1] = MAGIC_END;
    ++unit->skillCount;
}

// Empties the cache for all types, not just those of enemies, so units must acquire their sets
// after the group is made.
EnemyUnitGroup::EnemyUnitGroup() { ClearCharSpriteCache(); }

EnemyUnitGroup::~EnemyUnitGroup() {
    ClearCharSpriteCache();
    DeleteSurface(bossSprites);
}

// The steps that a new and a restored unit share: the boss set, the sprite slot, the tile and
// its mark, the hit reaction at rest, the place first in the list.
namespace {

// The group holds one boss set at a time: a second boss with a set replaces the first one's, while
// a type without a set leaves the held one alone.
void LoadBossSet(EnemyUnitGroup& group, int type) {
    const char* name = BossSetName(type);
    if (name == nullptr) return;
    DeleteSurface(group.bossSprites);
    group.bossSprites = new Surface(name, 1);
}

void EnterBattle(EnemyUnitGroup& group, LPENNODE unit) {
    unit->largeSprite = IsLargeSpriteType(unit->type) ? 1 : 0;
    unit->attackVariant = ATTACK_VARIANT_A;
    unit->swingCount = 1;
    unit->swingNo = 1;
    unit->shakeStep = 0;
    unit->shakeDir = 1;
    unit->actionTimer = 0;
    // A unit that enters, restored or new, has not acted yet.
    unit->acted = 0;
    AcquireCharSprite(unit->type);
    PlaceOnTile(*unit, unit->col, unit->row, OCCUPY_ENEMY);
    group.units.PushFront(unit);
    TraceUnit("unit", *unit);
}

bool OnMap(int32_t col, int32_t row) { return gStageMap != nullptr && gStageMap->InMap(col, row); }

}  // namespace

// A tile off the map or a type outside the sprite cache adds nothing, and the caller is not told.
void EnemyUnitGroup::AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp,
                             int32_t mp, int32_t movement, int32_t attack, int32_t defence, int32_t intelligence,
                             int32_t magicResistance, int32_t agility, int32_t dropItem, int32_t goalCol,
                             int32_t goalRow, int32_t aiType, int32_t skill1, int32_t skill2) {
    if (!OnMap(col, row) || type < 0 || type >= CACHED_CHARACTER_TYPES) return;
    auto* unit = new ENNODE();
    unit->type = static_cast<uint8_t>(type);
    unit->facing = static_cast<uint8_t>(facing);
    // Gives 0.004 to 0.007, so that units standing together do not all animate in step.
    unit->frameRate = ((Rand() % 4) + 4) / 1000.0;
    unit->action = ACT_IDLE;
    LoadBossSet(*this, type);
    unit->col = col;
    unit->row = row;
    unit->goalCol = goalCol;
    unit->goalRow = goalRow;
    unit->level = level;
    unit->hp = unit->maxHp = hp;
    unit->mp = unit->maxMp = mp;
    unit->movement = movement;
    unit->attack = attack;
    unit->defence = defence;
    unit->intelligence = intelligence;
    unit->magicResist = magicResistance;
    unit->agility = agility;
    unit->dropItem = dropItem;
    const uint8_t ai = static_cast<uint8_t>(aiType);
    // Tested after the cut to 8 bits, so 256 counts as 0 and becomes AI_APPROACH as well.
    unit->aiType = ai != 0 ? ai : uint8_t{AI_APPROACH};
    const int8_t first = static_cast<int8_t>(skill1);
    const int8_t second = static_cast<int8_t>(skill2);
    // Here 0 means no skill, although AddEnemySkill would accept it as an id. A second skill
    // without a first is dropped.
    if (first != 0) {
        AddEnemySkill(unit, first);
        if (second != 0) AddEnemySkill(unit, second);
    }
    // A maximum of at least 1 keeps the HP percentages in TryHeal and ChooseBossAction from
    // dividing by zero.
    if (unit->maxHp <= 0) unit->maxHp = unit->hp = 1;
    if (unit->maxMp <= 0) unit->maxMp = unit->mp = 1;
    EnterBattle(*this, unit);
}

// The record is checked before anything is allocated or loaded, so a rejected one leaves the group
// as it was. Fields are copied one by one; those not named here, such as the walk target, are not
// taken from the record.
bool EnemyUnitGroup::RestoreUnit(const ENNODE& saved) {
    if (gStageMap == nullptr || !IsValidEnemyRecord(saved, MapBounds{gStageMap->cols, gStageMap->rows})) return false;
    auto* unit = new ENNODE();
    unit->type = saved.type;
    unit->facing = saved.facing;
    unit->frameRate = saved.frameRate;
    unit->action = ResumesAsIdle(saved.action) ? ACT_IDLE : saved.action;
    unit->status = saved.status;
    unit->statusExpiry = saved.statusExpiry;
    LoadBossSet(*this, saved.type);
    unit->col = saved.col;
    unit->row = saved.row;
    unit->goalCol = saved.goalCol;
    unit->goalRow = saved.goalRow;
    for (int i = 0; i < ENEMY_SKILL_SLOTS; ++i) unit->skills[i] = saved.skills[i];
    unit->skillCount = saved.skillCount;
    unit->level = saved.level;
    unit->hp = saved.hp;
    unit->mp = saved.mp;
    unit->movement = saved.movement;
    unit->attack = saved.attack;
    unit->defence = saved.defence;
    unit->intelligence = saved.intelligence;
    unit->magicResist = saved.magicResist;
    unit->agility = saved.agility;
    unit->maxHp = saved.maxHp;
    unit->maxMp = saved.maxMp;
    unit->aiType = saved.aiType;
    unit->dropItem = saved.dropItem;
    EnterBattle(*this, unit);
    return true;
}

void EnemyUnitGroup::RemoveUnit(LPENNODE unit) {
    if (unit == nullptr || unit == units.head) return;
    // Read before Erase, after which the unit must not be used.
    const int type = unit->type;
    units.Erase(unit);
    int left = 0;
    for (LPENNODE other : units)
        if (other->type == type) ++left;
    // Allies of the same type draw from the same set: with two enemies and one ally of a type, it
    // stays until the third of them is gone.
    if (gAllyUnitGroup != nullptr) {
        for (LPPLNODE ally : gAllyUnitGroup->units)
            if (ally->type == type) ++left;
    }
    if (left == 0) ReleaseCharSprite(type);
}

// The way to remove a unit that others may still point to. Each pointer is compared while the unit
// is still in the list, and RemoveUnit comes last.
void EnemyUnitGroup::DismissUnit(LPENNODE unit) {
    if (unit == nullptr || unit == units.head) return;
    if (current == unit) current = nullptr;
    if (enemyTarget == unit) enemyTarget = nullptr;
    if (gAllyUnitGroup != nullptr && gAllyUnitGroup->enemyTarget == unit) gAllyUnitGroup->enemyTarget = nullptr;
    if (gPartyUnitGroup != nullptr && gPartyUnitGroup->enemyTarget == unit) gPartyUnitGroup->enemyTarget = nullptr;
    if (gBattleMenu != nullptr) {
        if (gBattleMenu->hoveredEnemy == unit) gBattleMenu->hoveredEnemy = nullptr;
        if (gBattleMenu->clickedEnemy == unit) gBattleMenu->clickedEnemy = nullptr;
    }
    if (gMagicEffects != nullptr) gMagicEffects->ForgetEnemy(unit);
    RemoveUnit(unit);
}

LPENNODE EnemyUnitGroup::UnitUnderCursor() const {
    return NearestUnitUnderCursor(units, [](const ENNODE& unit) {
        const Surface* set = CharSpriteOf(unit.type);
        return set != nullptr && set->GetFrameCount() != 0 ? set->GetFrameHeight(0) : -1;  // nothing to point at
    });
}

// A click on an enemy drops the clicked ally, so the menu does not hold both at once.
LPENNODE EnemyUnitGroup::HandleClick() {
    return InspectUnitUnderCursor(current, [this] { return UnitUnderCursor(); }, 3, false, [](BattleMenu& menu, LPENNODE unit) {
        menu.clickedEnemy = unit;
        menu.clickedAlly = nullptr;
    });
}

// One enemy that is not idle holds the phase back. With no enemies left the phase advances at
// once.
void EnemyUnitGroup::CheckPhaseEnd() {
    for (LPENNODE unit : units)
        if (unit->action != ACT_IDLE) return;
    if (gBattleMenu != nullptr) gBattleMenu->AdvancePhase();
}
