// The allied AI: the enemy AI's decisions by AiType on the player's side, with its own target
// rules (the nearest enemy by tiles, the nearest marked enemy by squared distance), the
// escorts' longer search to the goal and the two-spells caster's full ranges.
#include <climits>
#include <cstdint>

#include "BattleUI/MagicEffects.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitAIActions.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitAIThink.h"
#include "Units/UnitMotion.h"
#include "Units/UnitWalkPlanning.h"

using namespace unitai;

namespace {

// The reach fill of an escort's walk goes 30 steps, any other 17.
constexpr int32_t GOAL_FILL_STEPS = 30;

void CameraOnUnit(const PLNODE& unit) { CentreCameraOn(unit.x, unit.y, combat::SpriteHeight(unit)); }

// This reads the marks on the map grid, so InitAttackTile must have run for the same unit first,
// as both attack methods do. The spear check then drops marked tiles that are outside the unit's
// line.
bool MarkedInLine(const PLNODE& unit, const ENNODE& candidate) {
    return Marked(candidate.col, candidate.row) && !OutsideSpearLine(unit, candidate.col, candidate.row);
}

}  // namespace

bool AllyUnitGroup::StartWalk(int32_t col, int32_t row) { return current != nullptr && WalkAround(current, col, row); }

// Only AI_GOAL units pass their own fill length. The 0 of the others leaves the planner at its
// usual 17 steps.
bool AllyUnitGroup::WalkAround(LPPLNODE unit, int32_t col, int32_t row) {
    return WalkAroundUnits(*unit, col, row, unit->aiType == AI_GOAL ? GOAL_FILL_STEPS : 0, combat::SpriteHeight(*unit));
}

// Starts a walk and returns whether one began. A reach of 100 or more is no distance but the order
// to head for the unit's goal tile. Any smaller reach looks for a tile from which the nearest
// enemy can be struck. Both ways leave the destination in walkCol and walkRow, which the end of
// the method reads.
bool AllyUnitGroup::MoveToward(int32_t reach) {
    LPPLNODE const unit = current;
    if (unit == nullptr || gStageMap == nullptr) return false;
    // Set before any search, so the unit counts as having acted even when the method returns
    // false.
    unit->allyActed = 1;
    unit->aiMemory = reach;
    if (reach >= 100) {
        unit->walkCol = unit->goalCol;
        unit->walkRow = unit->goalRow;
    } else {
        LPENNODE target = nullptr;
        int32_t best = INT_MAX;
        if (gEnemyUnitGroup != nullptr) {
            for (LPENNODE candidate : gEnemyUnitGroup->units) {
                const int32_t d = Manhattan(unit->col, unit->row, candidate->col, candidate->row);
                // Distance here is columns plus rows: an enemy 4 tiles straight ahead (4) beats
                // one 3 columns and 2 rows away (5), though by squared distance the second would
                // win with 13 against 16. On a tie the enemy earlier in the list stays.
                if (d < best) {
                    best = d;
                    target = candidate;
                }
            }
        }
        if (target == nullptr) return false;
        FindStrikeTile(*unit, target->col, target->row, AdjustedReach(unit->type, reach), false);
    }
    // A destination equal to the unit's own tile means there is nothing to walk, and no motion may
    // be started for it.
    if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
    if (!IsFlyerType(unit->type)) return WalkAround(unit, unit->walkCol, unit->walkRow);
    // A flyer with no free tile in reach stays where it is.
    return FlyTowardWalkTarget(*unit, false, combat::SpriteHeight(*unit));
}

// Casts nothing itself: it walks the healer to a tile near the closest badly hurt friend and
// returns true only when that walk has begun. Units without a healing spell leave before allyActed
// is touched.
bool AllyUnitGroup::TryHeal(int32_t reach) {
    LPPLNODE const unit = current;
    if (unit == nullptr || gStageMap == nullptr || !HasHealingSpell(*unit)) return false;
    unit->allyActed = 1;
    LPPLNODE friendUnit = nullptr;
    int32_t best = INT_MAX;
    const auto offer = [&](LPPLNODE candidate) {
        // The percentage is cut to a whole number, so 65 of 200 HP gives 32 and qualifies, while
        // 66 gives 33 and does not. The first test also keeps the division from a zero maxHp, and
        // the 64-bit product cannot overflow.
        if (candidate->maxHp <= 0 || static_cast<int64_t>(candidate->hp) * 100 / candidate->maxHp >= 33) return;
        const int32_t d = SquaredDistance(unit->col, unit->row, candidate->col, candidate->row);
        if (d < best) {
            best = d;
            friendUnit = candidate;
        }
    };
    if (gPartyUnitGroup != nullptr) {
        for (LPPLNODE m : gPartyUnitGroup->units) offer(m);
    }
    // Allied units come after the party, and only a smaller distance replaces the choice, so a
    // party member wins a tie.
    for (LPPLNODE a : units) offer(a);
    // Tile 0,0 is taken as no position, so a friend there is not walked to.
    if (friendUnit == nullptr || (friendUnit->col == 0 && friendUnit->row == 0)) return false;
    if (!NearestStandTile(*unit, friendUnit->col, friendUnit->row, reach)) return false;
    if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
    return WalkAround(unit, unit->walkCol, unit->walkRow);
}

// Picks the nearest marked enemy and turns the unit to it. With kind 0 it is only a probe: it
// returns true but leaves enemyTarget null and the action unchanged. Any other kind becomes the
// unit's action. Think uses it both ways, through Probe and Strike.
bool AllyUnitGroup::TryAttack(LPPLNODE unit, uint8_t kind, int32_t reach) {
    if (unit == nullptr || gStageMap == nullptr) return false;
    enemyTarget = nullptr;
    // The marks must be laid before the loop, since MarkedInLine tests them for each candidate.
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, AdjustedReach(unit->type, reach), 0);
    LPENNODE target = nullptr;
    // Also a ceiling: an enemy at a squared distance of 20000 or more is not chosen. In a straight
    // line that is 142 tiles (20164), while 141 (19881) still passes.
    int32_t best = 20000;
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE candidate : gEnemyUnitGroup->units) {
            if (!MarkedInLine(*unit, *candidate)) continue;
            const int32_t d = SquaredDistance(unit->col, unit->row, candidate->col, candidate->row);
            if (d < best) {
                best = d;
                target = candidate;
            }
        }
    }
    if (target == nullptr) {
        NoTarget(*unit);
        return false;
    }
    FaceTile(*unit, target->col, target->row);
    if (kind == 0) return true;
    enemyTarget = target;
    unit->action = static_cast<UnitAction>(kind);
    // Only an ordered attack is prepared here; for another kind just the target and the action are
    // set.
    if (kind == ATTACK_ORDERED) PrepareAttackPlEn(unit, target, ATTACK_ORDERED);
    CameraOnUnit(*unit);
    return true;
}

// Only types 1, 2 and 5 have a special attack here. The skillId is set before the search, so it
// changes even when no enemy is found and the method returns false.
bool AllyUnitGroup::TrySkillAttack(LPPLNODE unit) {
    if (unit == nullptr || gStageMap == nullptr) return false;
    enemyTarget = nullptr;
    switch (unit->type) {
    case 2: skillId = 68; break;
    case 1: skillId = 64; break;
    case 5: skillId = 54; break;
    default: return false;
    }
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, 1, 0);
    LPENNODE target = nullptr;
    // The lowest score wins. An enemy at squared distance 1 with 50 percent HP, 20 percent MP and
    // 40 HP left scores 100 + 500 + 100 + 80 = 780, so close and weakened enemies are preferred.
    int64_t bestScore = INT64_MAX;
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE candidate : gEnemyUnitGroup->units) {
            if (!MarkedInLine(*unit, *candidate)) continue;
            // In 64 bits: a damaged save's HP cannot overflow the score.
            const int64_t score = int64_t{SquaredDistance(unit->col, unit->row, candidate->col, candidate->row)} * 100 +
                                  int64_t{HpPercent(*candidate)} * 10 + int64_t{MpPercent(*candidate)} * 5 +
                                  int64_t{candidate->hp} * 2;
            if (target != nullptr && score > bestScore) continue;  // a later enemy replaces an equal one
            target = candidate;
            bestScore = candidate->facing == unit->shakeDir ? score - 200 : score;
        }
    }
    enemyTarget = target;
    if (target == nullptr) {
        NoTarget(*unit);
        return false;
    }
    return BeginSkillAttack(*unit, skillId, skillSprite, target->col, target->row);
}

void AllyUnitGroup::Think(uint8_t mode) {
    LPPLNODE const unit = current;
    if (unit == nullptr) return;
    // The adapter through which the shared rules of ThinkByAiType act on this group. Each call is
    // bound to the unit taken at the start, except MoveToward and TryHeal, which read current
    // again and so fail once End has cleared it.
    struct Ops {
        AllyUnitGroup& group;
        LPPLNODE unit;
        bool MoveToward(int32_t reach) { return group.MoveToward(reach); }
        bool Strike() { return group.TryAttack(unit, ATTACK_ORDERED, 1); }
        bool Probe(int32_t reach) { return group.TryAttack(unit, 0, reach); }
        bool Cast(int32_t entry) {
            return gMagicEffects != nullptr && gMagicEffects->PickTargetForAlly(unit, entry) != 0;
        }
        bool SkillAttack() { return group.TrySkillAttack(unit); }
        bool Heal(int32_t reach) { return group.TryHeal(reach); }
        void End() { group.current = nullptr; }
        // A null current is the sign that the turn is over, so the rules can notice an End made in
        // an earlier step.
        bool TurnGoesOn() const { return group.current != nullptr; }
    } ops{*this, unit};
    // The two-spells caster walks to its spells' full ranges; AI_BOSS and others end the turn.
    if (!ThinkByAiType(*unit, mode, ops, 0)) current = nullptr;
}
