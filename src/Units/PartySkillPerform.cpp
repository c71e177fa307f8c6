// The per-frame effects of a party member's special attack while its sprite plays: the blows,
// sparks, numbers and flashes timed by the attack's row of SkillHitTable, and the arrow rain,
// the dash, the spreading blast, the four-sided strike, the bolts and the spell strike.
#include <algorithm>
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/SoundTable.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartySkillTables.h"
#include "Units/PartyUnitGroup.h"
#include "Units/SkillHitTable.h"
#include "Units/UnitMotion.h"

namespace {

using combat::Spawn;
using combat::SpawnAt;
using combat::SpawnNumber;
using combat::Trunc;

constexpr double kRowEnd = 100.0;  // ends a row of SkillHitTable
constexpr int32_t kArrowRainArrows = 30;
constexpr double kArrowRainFrame = 4;
constexpr int32_t kElementFlash = 63;
constexpr int32_t kHitSpark69 = 13;
constexpr int32_t kSpellOf71 = 20;

// What the attack's current event does, by the attack.
struct Event {
    int32_t index;  // the event's step in its row (shakeStep before it)
    int32_t spark;  // pair stepping: the spark kind
};

// The frame has passed the row's entry at shakeStep: the event happens and the step moves on.
// False at the row's end mark or past the row.
bool NextEvent(PLNODE& unit, const PartySkillRow& skill, Event& event) {
    if (skill.hitRow < 0 || skill.hitRow >= SKILL_HIT_ROWS) return false;
    const SkillHitRow& row = SkillHitTable[skill.hitRow];
    const int32_t s = unit.shakeStep;
    if (s < 0 || s >= SKILL_HIT_VALUES || row.pairs[s] == kRowEnd || !(unit.frame > row.pairs[s])) return false;
    event.index = s;
    event.spark = 0;
    if (skill.stepping == SkillStepping::Pair) {
        if (s + 1 >= SKILL_HIT_VALUES || row.pairs[s + 1] == kRowEnd) return false;
        event.spark = static_cast<int32_t>(row.pairs[s + 1]);
        unit.shakeStep = s + 2;
    } else {
        unit.shakeStep = s + 1;
    }
    return true;
}

void Flash() {
    if (gStageMap != nullptr) gStageMap->flash = 1;
}
void MaybeFlash() {
    if (Rand() % 10 < 3) Flash();
}

// D divided as the attack shows its share: unsigned, as a share of an unsigned total.
int32_t Share(int32_t damage, uint32_t parts) { return static_cast<int32_t>(static_cast<uint32_t>(damage) / parts); }

// A number at an enemy, placed with the height of another unit's sprite set.
void NumberAt(const ENNODE& e, int32_t value, int32_t height) {
    Spawn(Trunc(e.x), combat::AddClamped(Trunc(e.y), int64_t{14} - height), value, FX_NUMBER);
}

void React(ENNODE& e, const PLNODE& member) {
    e.facing = combat::Opposite(member.facing);
    e.action = ACT_HIT;
    e.shakeDir = member.facing;
}

template <class Fn>
void ForEachEnemy(Fn fn) {
    if (gEnemyUnitGroup == nullptr) return;
    for (LPENNODE e : gEnemyUnitGroup->units) fn(*e);
}

// The unit vector of a facing.
TileOffset StepOf(uint8_t facing) {
    switch (facing) {
    case DIR_UP: return {0, -1};
    case DIR_DOWN: return {0, 1};
    case DIR_LEFT: return {-1, 0};
    case DIR_RIGHT: return {1, 0};
    default: return {0, 0};
    }
}

// 53: one arrow about every 50 ms onto the target tile or a tile next to it, until 30 are out.
void ArrowRain(PartyUnitGroup& group, PLNODE& unit) {
    if (unit.frame < kArrowRainFrame || group.arrowRainCount >= kArrowRainArrows || gStageMap == nullptr) return;
    const int32_t tc = group.targetCol;
    const int32_t tr = group.targetRow;
    if (!gStageMap->InMap(tc, tr)) return;  // (0, 0) always stays inside, so a choice ends
    int32_t c = tc;
    int32_t r = tr;
    do {
        const TileOffset& o = ArrowRainOffsets[Rand() % ARROW_RAIN_OFFSETS];
        c = tc + o.col;
        r = tr + o.row;
    } while (!gStageMap->InMap(c, r));
    if (gBattleEffects != nullptr) gBattleEffects->LaunchArrow(unit.col, unit.row, c, r, 1);
    unit.frame = 0;
    ++group.arrowRainCount;
}

// 56: four moves along the facing onto the target, then the strikes on the enemies passed.
void Dash(PartyUnitGroup& group, PLNODE& unit) {
    if (gStageMap == nullptr) return;
    StageMap& map = *gStageMap;
    const int32_t tc = group.targetCol;
    const int32_t tr = group.targetRow;
    const int32_t tx = TileCentreX(tc);
    const int32_t ty = TileCentreY(tr);
    const auto arrive = [&] {
        unit.frame = 8;
        unit.col = tc;
        unit.row = tr;
    };
    const bool vertical = unit.facing == DIR_UP || unit.facing == DIR_DOWN;
    const bool backward = unit.facing == DIR_UP || unit.facing == DIR_LEFT;  // toward smaller map pixels
    if (unit.frame >= 5 && unit.frame < 8 && unit.facing >= DIR_UP && unit.facing <= DIR_RIGHT) {
        double& pos = vertical ? unit.y : unit.x;
        double& camera = vertical ? map.cameraY : map.cameraX;
        const int32_t target = vertical ? ty : tx;
        const int32_t start = vertical ? group.dashStartY : group.dashStartX;
        if (backward ? target < pos : target > pos) {
            // A quarter of the whole way each move: four moves end on the target point.
            const int32_t step = (backward ? start - target : target - start) / 4;
            pos += backward ? -step : step;
            if (backward) camera = std::max(0.0, camera - step);
            else camera = std::min<double>((vertical ? map.pixelHeight - 480 : map.pixelWidth - 640), camera + step);
            unit.frame = 6;
        } else {
            arrive();
        }
    }
    const double frames = group.skillSprites != nullptr ? group.skillSprites->GetFrameCount() : 0;
    // The action ends at the set's last frame: a dash cut short there lands on its target,
    // where the choice already put the member's mark.
    if (unit.frame >= frames && (unit.col != tc || unit.row != tr || unit.x != tx || unit.y != ty)) {
        unit.x = tx;
        unit.y = ty;
        unit.col = tc;
        unit.row = tr;
    }
    if (!(unit.frame > frames)) return;
    const TileOffset back = StepOf(combat::Opposite(unit.facing));
    for (int32_t d = 1; d <= 4; ++d) {
        const int32_t c = unit.col + back.col * d;
        const int32_t r = unit.row + back.row * d;
        ForEachEnemy([&](ENNODE& e) {
            if (e.col != c || e.row != r) return;
            const CharacterRecord& character = combat::CharacterOf(e.type);
            PlayUnitSound(character.attackSound);
            PlayUnitSound(character.hurtSound);
            const int32_t damage = ResolveAttackPlEn(&unit, &e, ATTACK_SKILL_PREVIEW);
            SpawnNumber(e, damage, 14);
            SpawnAt(e, 0, kElementFlash);
            ResolveAttackPlEn(&unit, &e, ATTACK_SKILL);
        });
    }
}

// 63: every enemy on the facing's line at the distance the frame has reached is blasted.
void SpreadingBlast(PLNODE& unit, LPENNODE target, int32_t damage) {
    const int32_t d = Trunc(unit.frame) - 5;
    const TileOffset step = StepOf(unit.facing);
    const int32_t height = target != nullptr ? combat::SpriteHeight(*target) : 0;
    ForEachEnemy([&](ENNODE& e) {
        if (e.col != unit.col + step.col * d || e.row != unit.row + step.row * d) return;
        if (d <= 0 || GridCell(gStageMap->directionTable, e.col, e.row) == 0) return;
        if (gBattleEffects != nullptr) gBattleEffects->SpawnSkillBurst(Trunc(e.x), Trunc(e.y), 67);
        NumberAt(e, damage, height);
        if (&e != target) ResolveAttackPlEn(&unit, &e, ATTACK_SKILL);
    });
}

// 66: below, left, above and right in turn, twice; the second pass deals the hits.
void FourSidedStrike(PLNODE& unit, LPENNODE target, int32_t damage, int32_t index) {
    if (index == 0 && gBattleEffects != nullptr)
        gBattleEffects->SpawnSkillBurst(Trunc(unit.x), Trunc(unit.y), 68);
    if (index >= 8) return;
    static const TileOffset kSides[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const TileOffset side = kSides[index % 4];
    const int32_t height = target != nullptr ? combat::SpriteHeight(*target) : 0;
    ForEachEnemy([&](ENNODE& e) {
        if (e.col != unit.col + side.col || e.row != unit.row + side.row) return;
        NumberAt(e, Share(damage, 3), height);
        if (index >= 4 && &e != target) ResolveAttackPlEn(&unit, &e, ATTACK_SKILL);
    });
}

// 71: spell 20 cast from the member's own tile.
void SpellStrike(PLNODE& unit) {
    if (gBattleEffects != nullptr) gBattleEffects->SpawnSkillBurst(Trunc(unit.x), Trunc(unit.y), 69);
    if (gMagicEffects == nullptr) return;
    gMagicEffects->targetCol = unit.col;
    gMagicEffects->targetRow = unit.row;
    gMagicEffects->Prepare(kSpellOf71, unit.col, unit.row);
    if (gStageMap != nullptr) gStageMap->showRange = 0;
    if (gBattleEffects != nullptr) gBattleEffects->castState = CAST_SPELL;
    gMagicEffects->Cast(0, 0);
}

}  // namespace

void PartyUnitGroup::PerformSkill(LPPLNODE member, LPENNODE target) {
    if (member == nullptr) return;
    PLNODE& unit = *member;
    const int32_t id = skillCommand;
    if (id == 66 || id == 71) {
        if (gStageMap != nullptr) gStageMap->previewAtCursor = 1;
    }
    if (id == 67 && target != nullptr) CentreCameraOn(target->x, target->y, combat::SpriteHeight(*target));
    if (id == 53) return ArrowRain(*this, unit);
    if (id == 56) return Dash(*this, unit);

    const PartySkillRow* skill = PartySkillOf(id);
    if (skill == nullptr || skill->stepping == SkillStepping::None) return;
    // A spell is never started while another plays: 71's later entries wait in vain.
    if (id == 71 && gMagicEffects != nullptr && gMagicEffects->idle == 0) return;
    Event event{};
    if (!NextEvent(unit, *skill, event)) return;

    const int32_t D = lastDamage;
    // The effects at the chosen enemy are skipped once it has left the battle.
    const auto atTarget = [target](int32_t value, int32_t kind) {
        if (target != nullptr) SpawnAt(*target, value, kind);
    };
    const auto number = [target](int32_t value) {
        if (target != nullptr) SpawnNumber(*target, value, 14);
    };
    const auto spark = [&unit, &event] { Spawn(Trunc(unit.x), Trunc(unit.y), unit.facing, event.spark); };
    int32_t sound = S_SWORD;
    switch (id) {
    case 54:
        atTarget(unit.facing, kElementFlash);
        number(Share(D, 5));
        break;
    case 61:
    case 62:
    case 64:
        spark();
        atTarget(Share(D, 4), kElementFlash);
        number(Share(D, id == 62 ? 11 : 4));
        if (id == 64) sound = S_HAND;
        if (id == 62) Flash();
        else MaybeFlash();
        break;
    case 65:
        spark();
        number(Share(D, 5));
        Flash();
        break;
    case 63:
        SpreadingBlast(unit, target, D);
        sound = S_BOMB;
        Flash();
        break;
    case 66:
        FourSidedStrike(unit, target, D, event.index);
        sound = S_HAND;
        MaybeFlash();
        break;
    case 67:
        if (target != nullptr && gBattleEffects != nullptr)
            gBattleEffects->SpawnSkillBurst(Trunc(target->x), Trunc(target->y), 65);
        number(D);
        sound = S_HAND;
        Flash();
        break;
    case 68:
        atTarget(unit.facing, FX_PUFF);
        number(Share(D, 5));
        break;
    case 69:
        if (target != nullptr) Spawn(Trunc(target->x) - 40, Trunc(target->y) - 30, unit.facing, kHitSpark69);
        number(D);
        break;
    case 70:
        if (target != nullptr && gBattleEffects != nullptr)
            gBattleEffects->LaunchBolt(unit.col, unit.row, Trunc(target->x), Trunc(target->y));
        number(D);
        break;
    case 71: SpellStrike(unit); break;
    default: return;
    }
    if (target != nullptr) React(*target, unit);
    PlayUnitSound(sound);
    if (id == 67 && target != nullptr) ResolveAttackPlEn(&unit, target, ATTACK_SKILL);
}
