#include "Units/AllyUnitGroup.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/StageMap.h"
#include "Units/CharSpriteCache.h"
#include "Units/CharacterTable.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "Units/RecordCodec.h"
#include "Units/UnitUnderCursor.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"

AllyUnitGroup* gAllyUnitGroup = nullptr;

namespace {

// States that need the turn that saved them (its path, target, zoom or spell), and the party's
// own states, which an allied unit never takes: a restored unit stands idle instead. A leaving
// escort keeps its state and leaves on the first frame.
bool ResumesAsIdle(UnitAction action) {
    switch (action) {
    case ACT_IDLE: case ACT_ATTACK: case ACT_HIT: case ACT_GUARD: case ACT_SPELL_STRUCK: case ACT_DYING:
    case ACT_HIT_COUNTER: case ACT_COUNTER: case ACT_CONFUSED_ATTACK: case ACT_LEAVE:
        return false;
    default:
        return true;
    }
}

// The steps that a new and a restored unit share: the walk and attack state at rest, the
// sprite set of its type, the tile and its mark, the place first in the list.
void EnterBattle(AllyUnitGroup& group, LPPLNODE unit) {
    unit->largeSprite = IsLargeSpriteType(unit->type) ? 1 : 0;
    unit->attackVariant = ATTACK_VARIANT_A;
    unit->hitCount = 1;
    unit->hitIndex = 1;
    unit->shakeStep = 0;
    unit->shakeDir = 1;
    unit->actionTimer = 0;
    unit->allyActed = 0;
    unit->acted = 0;
    unit->savedFacing = unit->facing;
    unit->undoCol = unit->col;
    unit->undoRow = unit->row;
    unit->sprites = AcquireCharSprite(unit->type);
    PlaceOnTile(*unit, unit->col, unit->row, OCCUPY_ALLY);
    group.units.PushFront(unit);
    TraceUnit("unit", *unit);
}

bool OnMap(int32_t col, int32_t row) { return gStageMap != nullptr && gStageMap->InMap(col, row); }

// The cached sets of types 0 to 139 that the allied group releases when it goes.
constexpr int ALLY_RELEASED_TYPES = 140;

}  // namespace

AllyUnitGroup::~AllyUnitGroup() {
    for (LPPLNODE unit : units) unit->sprites = nullptr;  // the cache owns them
    for (int type = 0; type < ALLY_RELEASED_TYPES; ++type)
        if (gCharSpriteCache[type].loaded != 0) ReleaseCharSprite(type);
}

void AllyUnitGroup::AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp,
                            int32_t mp, int32_t movement, int32_t attack, int32_t defence, int32_t intelligence,
                            int32_t magicResistance, int32_t agility, int32_t dropItem, int32_t goalCol,
                            int32_t goalRow, int32_t aiType, int32_t skill1, int32_t skill2) {
    (void)dropItem;  // allies drop nothing
    if (!OnMap(col, row) || type < 0 || type >= CACHED_CHARACTER_TYPES) return;
    auto* unit = new PLNODE();
    unit->type = static_cast<uint8_t>(type);
    unit->facing = static_cast<uint8_t>(facing);
    unit->frameRate = ((Rand() % 4) + 4) / 1000.0;
    unit->action = ACTION_IDLE;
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
    unit->magicResistance = magicResistance;
    unit->agility = agility;
    const uint8_t ai = static_cast<uint8_t>(aiType);
    unit->aiType = ai != 0 ? ai : uint8_t{AI_GOAL};
    unit->skills[0] = MAGIC_END;  // an empty list still ends with its mark
    const uint8_t first = static_cast<uint8_t>(skill1);
    const uint8_t second = static_cast<uint8_t>(skill2);
    if (first != 0) {
        AddSkill(unit, first);
        if (second != 0) AddSkill(unit, second);
    }
    if (unit->maxHp <= 0) unit->maxHp = unit->hp = 1;
    if (unit->maxMp <= 0) unit->maxMp = unit->mp = 1;
    EnterBattle(*this, unit);
}

bool AllyUnitGroup::RestoreUnit(const PLNODE& saved) {
    if (gStageMap == nullptr || !IsValidAllyRecord(saved, MapBounds{gStageMap->cols, gStageMap->rows})) return false;
    auto* unit = new PLNODE();
    unit->type = saved.type;
    unit->facing = saved.facing;
    unit->frameRate = saved.frameRate;
    unit->action = ResumesAsIdle(saved.action) ? ACTION_IDLE : saved.action;
    unit->status = saved.status;
    unit->statusExpiry = saved.statusExpiry;
    unit->col = saved.col;
    unit->row = saved.row;
    unit->goalCol = saved.goalCol;
    unit->goalRow = saved.goalRow;
    for (int i = 0; i < UNIT_SKILL_SLOTS; ++i) unit->skills[i] = saved.skills[i];
    unit->skillCount = saved.skillCount;
    unit->level = saved.level;
    unit->hp = saved.hp;
    unit->maxHp = saved.maxHp;
    unit->mp = saved.mp;
    unit->maxMp = saved.maxMp;
    unit->movement = saved.movement;
    unit->attack = saved.attack;
    unit->defence = saved.defence;
    unit->intelligence = saved.intelligence;
    unit->magicResistance = saved.magicResistance;
    unit->agility = saved.agility;
    unit->aiType = saved.aiType;
    // An active buff's amount is part of its bonus until the buff expires.
    for (int i = 0; i < UNIT_BUFF_PAIRS; ++i) unit->buffs[i] = saved.buffs[i];
    unit->bonusAttack = saved.bonusAttack;
    unit->bonusDefence = saved.bonusDefence;
    unit->bonusIntelligence = saved.bonusIntelligence;
    unit->bonusMagicResistance = saved.bonusMagicResistance;
    unit->bonusAgility = saved.bonusAgility;
    EnterBattle(*this, unit);
    return true;
}

void AllyUnitGroup::RemoveUnit(LPPLNODE unit) {
    if (unit == nullptr || unit == units.head || !units.Contains(unit)) return;
    const int type = unit->type;
    ForgetPartyMember(unit);  // the same holders keep allied units
    unit->sprites = nullptr;  // the cache owns it
    units.Erase(unit);
    int left = 0;
    for (LPPLNODE other : units)
        if (other->type == type) ++left;
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE enemy : gEnemyUnitGroup->units)
            if (enemy->type == type) ++left;
    }
    if (gPartyUnitGroup != nullptr) {
        for (LPPLNODE member : gPartyUnitGroup->units)
            if (member->type == type) ++left;
    }
    if (left == 0) ReleaseCharSprite(type);
}

LPPLNODE AllyUnitGroup::UnitUnderCursor() const {
    return NearestUnitUnderCursor(units, [](const PLNODE& unit) {
        const Surface* set = unit.sprites;
        return set != nullptr && set->GetFrameCount() != 0 ? set->GetFrameHeight(0) : -1;  // nothing to point at
    });
}

LPPLNODE AllyUnitGroup::HandleClick() {
    return InspectUnitUnderCursor(current, [this] { return UnitUnderCursor(); }, 2, true, [](BattleMenu& menu, LPPLNODE unit) {
        menu.clickedAlly = unit;
        menu.clickedEnemy = nullptr;
    });
}

void AllyUnitGroup::CheckPhaseEnd() {
    for (LPPLNODE unit : units)
        if (unit->action != ACTION_IDLE) return;
    if (gBattleMenu != nullptr) gBattleMenu->AdvancePhase();
}
