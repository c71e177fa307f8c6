// The enemy AI: the decision of a turn by AiType, the approach to a target or the goal tile,
// walking around units, healing a friend, the weapon strike and the special attack.
#include <climits>
#include <cstdint>

#include "BattleUI/MagicEffects.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Units/AttackResolution.h"
#include "Units/CharSpriteCache.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PlayerSideUnits.h"
#include "Units/UnitAIActions.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitAIThink.h"
#include "Units/UnitMotion.h"
#include "Units/UnitWalkPlanning.h"

using namespace unitai;

namespace {

// Scores in 64 bits: a damaged save's HP cannot overflow them.
int64_t StrikeScore(const ENNODE& unit, const PLNODE& target) {
    // Lower is better. At squared distance 1, with 50 percent HP, 20 percent MP and 40 HP, the
    // score is 100 + 500 + 100 + 80 = 780, so a weak unit can win over a nearer healthy one.
    return int64_t{SquaredDistance(unit.col, unit.row, target.col, target.row)} * 100 + int64_t{HpPercent(target)} * 10 +
           int64_t{MpPercent(target)} * 5 + int64_t{target.hp} * 2;
}

void CameraOnUnit(const ENNODE& unit) { CentreCameraOn(unit.x, unit.y, CharSpriteHeight(unit.type)); }

// The best party-side target on the marked tiles by the strike score: a later party member
// replaces an equal one, an allied unit must be strictly lower; a candidate facing the way the
// unit was last struck from is stored 200 lower. `taken` runs for every new best.
template <class Fn>
LPPLNODE BestMarkedTarget(const ENNODE& unit, Fn taken) {
    LPPLNODE best = nullptr;
    int64_t bestScore = INT64_MAX;
    ForEachPlayerSideUnit([&](LPPLNODE candidate, bool member) {
        if (!Marked(candidate->col, candidate->row) || OutsideSpearLine(unit, candidate->col, candidate->row)) return;
        const int64_t score = StrikeScore(unit, *candidate);
        // The null test lets the first candidate in whatever its score; from then on the tie rule
        // depends on the side.
        if (best != nullptr && (member ? score > bestScore : score >= bestScore)) return;
        best = candidate;
        // The 200 comes off only after the candidate has won on its full score. It does not help
        // it win, but makes it harder to displace: a 780 stored as 580 falls only to a later
        // member at 580 or less, or an ally below 580.
        bestScore = candidate->facing == unit.shakeDir ? score - 200 : score;
        taken(candidate);
    });
    return best;
}

}  // namespace

LPPLNODE EnemyUnitGroup::PlayerSideUnitAt(int32_t col, int32_t row) const {
    LPPLNODE found = nullptr;  // party members are visited first
    ForEachPlayerSideUnit([&](LPPLNODE unit, bool) {
        if (found == nullptr && unit->col == col && unit->row == row) found = unit;
    });
    return found;
}

// The walk starts of the shared planning, with the camera height of the type's cached set.
bool EnemyUnitGroup::FlyTowardWalkTarget(LPENNODE unit, bool ownTileAllowed) {
    return unitai::FlyTowardWalkTarget(*unit, ownTileAllowed, CharSpriteHeight(unit->type));
}

bool EnemyUnitGroup::StartWalk(int32_t col, int32_t row) { return current != nullptr && WalkAround(current, col, row); }

bool EnemyUnitGroup::WalkAround(LPENNODE unit, int32_t col, int32_t row) {
    return WalkAroundUnits(*unit, col, row, 0, CharSpriteHeight(unit->type));
}

// Starts a walk and returns true, or returns false when none began. A reach of 100 or more means
// the goal tile; a smaller one picks the party-side unit with the lowest score and walks to a tile
// to strike it from. If that walk fails, one more target may be tried, so the loop runs at most
// twice.
bool EnemyUnitGroup::MoveToward(int32_t reach) {
    LPENNODE const unit = current;
    if (unit == nullptr || gStageMap == nullptr) return false;
    unit->acted = 1;
    unit->aiMemory = reach;
    const bool flying = IsFlyerType(unit->type);
    int32_t searchReach = reach;
    if (reach >= 100) {
        unit->walkCol = unit->goalCol;
        unit->walkRow = unit->goalRow;
        if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
        // A walker either sets off for its goal or fails here. Only a flyer that found no way goes
        // on to the target search, with searchReach 0 so that it heads for the target's own tile.
        if (!flying) return WalkAround(unit, unit->walkCol, unit->walkRow);
        if (FlyTowardWalkTarget(unit, true)) return true;
        searchReach = 0;
    }

    // Scores must lie above this bound. On the second pass it is the first target's score, which
    // shuts out that target and its equals: with scores 900 and 1200 the first pass takes 900 and
    // the second 1200.
    int64_t lowerBound = 0;
    bool earlierTry = false;
    for (;;) {
        LPPLNODE target = nullptr;
        int64_t bestScore = INT64_MAX;
        int32_t scored = 0;
        ForEachPlayerSideUnit([&](LPPLNODE candidate, bool) {
            ++scored;
            const int64_t score = int64_t{Manhattan(unit->col, unit->row, candidate->col, candidate->row)} * 200 +
                                  int64_t{HpPercent(*candidate)} * 10 + int64_t{MpPercent(*candidate)} * 5 +
                                  candidate->hp;
            if (score <= lowerBound || score >= bestScore) return;
            // A held unit can be the first pick but cannot displace one already chosen, so the
            // visiting order matters: held at 500 after a free unit at 700 leaves the 700 in
            // place.
            if (target != nullptr && combat::IsHeld(candidate->status)) return;
            target = candidate;
            bestScore = score;
        });
        if (target == nullptr) return false;

        // Kept from the strike tile search for a walker's second try. If it is below 1, that try
        // aims at the target's own tile instead.
        int32_t ring = 0;
        if (searchReach >= 1) {
            ring = FindStrikeTile(*unit, target->col, target->row, AdjustedReach(unit->type, searchReach), false);
        } else {
            unit->walkCol = target->col;
            unit->walkRow = target->row;
        }
        // Already on the chosen tile, so there is nothing to walk.
        if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;

        if (!flying) {
            if (WalkAround(unit, unit->walkCol, unit->walkRow)) return true;
            const bool freeNeighbour = FreeCell(unit->col, unit->row - 1) || FreeCell(unit->col, unit->row + 1) ||
                                       FreeCell(unit->col - 1, unit->row) || FreeCell(unit->col + 1, unit->row);
            // A second target is worth trying only if another unit was scored and one of the four
            // neighbouring tiles is free; a walker that is boxed in could not set off for anyone.
            if (earlierTry || scored < 2 || !freeNeighbour) return false;
            searchReach = ring;
        } else {
            // Flyers need no free neighbour, so only an earlier failure stops them from trying a
            // second target.
            if (FlyTowardWalkTarget(unit, true)) return true;
            if (earlierTry) return false;
        }
        lowerBound = bestScore;
        earlierTry = true;
    }
}

// Walks the healer toward the nearest friend that is low on HP and casts nothing itself. The unit
// itself is in the list too and can be the one found. False means that no walk began, which
// includes already standing on the right tile.
bool EnemyUnitGroup::TryHeal(int32_t reach) {
    LPENNODE const unit = current;
    if (unit == nullptr || gStageMap == nullptr || !HasHealingSpell(*unit)) return false;
    unit->acted = 1;
    LPENNODE friendUnit = nullptr;
    int32_t best = INT_MAX;
    for (LPENNODE candidate : units) {
        // Whole percent, rounded down: 65 of 200 gives 32 and qualifies, 66 gives 33 and does not.
        // The 64-bit product cannot overflow, but maxHp must not be zero.
        if (static_cast<int64_t>(candidate->hp) * 100 / candidate->maxHp >= 33) continue;
        const int32_t d = SquaredDistance(unit->col, unit->row, candidate->col, candidate->row);
        if (d < best) {
            best = d;
            friendUnit = candidate;
        }
    }
    if (friendUnit == nullptr || (friendUnit->col == 0 && friendUnit->row == 0)) return false;

    if (!NearestStandTile(*unit, friendUnit->col, friendUnit->row, reach)) return false;
    if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
    return WalkAround(unit, unit->walkCol, unit->walkRow);
}

// Kind 0 only probes: the unit turns to the target it finds, but its action stays and playerTarget
// ends null. Any other kind becomes the unit's action, with playerTarget left set for the strike.
bool EnemyUnitGroup::TryAttack(LPENNODE unit, uint8_t kind, int32_t reach) {
    if (unit == nullptr || gStageMap == nullptr) return false;
    playerTarget = nullptr;
    // The marks must be laid before the search, which considers only units on marked tiles.
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, AdjustedReach(unit->type, reach), 0);
    LPPLNODE const target = BestMarkedTarget(*unit, [&](LPPLNODE candidate) {
        // Runs for each new best, in a probe too; the last run is for the target that is finally
        // returned.
        PrepareAttackEnPl(unit, candidate, ATTACK_ORDERED);
        playerTarget = candidate;
    });
    if (target == nullptr) {
        NoTarget(*unit);
        return false;
    }
    FaceTile(*unit, target->col, target->row);
    if (kind == 0) {
        playerTarget = nullptr;
        return true;
    }
    // The kind's number is used directly as the action, so the attack kinds passed here must match
    // UnitAction values.
    unit->action = static_cast<UnitAction>(kind);
    if (kind == ATTACK_ORDERED) PrepareAttackEnPl(unit, target, ATTACK_ORDERED);
    CameraOnUnit(*unit);
    return true;
}

// Uses the same target choice as the weapon strike, but reach 1 goes in without AdjustedReach and
// no weapon attack is prepared. On success playerTarget and skillId stay set for the special
// attack.
bool EnemyUnitGroup::TrySkillAttack(LPENNODE unit) {
    if (unit == nullptr || gStageMap == nullptr) return false;
    playerTarget = nullptr;
    switch (unit->type) {
    case 2: skillId = 68; break;
    case 1: skillId = 64; break;
    case 5: skillId = 54; break;
    // Other types have no special attack; they leave with playerTarget cleared and the map marks
    // untouched.
    default: return false;
    }
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, 1, 0);
    playerTarget = BestMarkedTarget(*unit, [](LPPLNODE) {});
    if (playerTarget == nullptr) {
        NoTarget(*unit);
        return false;
    }
    return BeginSkillAttack(*unit, skillId, skillSprite, playerTarget->col, playerTarget->row);
}

// Hands the shared decision code a set of operations bound to this group and unit. A null current
// is what ends the turn, whether through End, through an operation, or here when the decision
// reports false.
void EnemyUnitGroup::Think(uint8_t mode) {
    LPENNODE const unit = current;
    if (unit == nullptr) return;
    struct Ops {
        EnemyUnitGroup& group;
        LPENNODE unit;
        bool MoveToward(int32_t reach) { return group.MoveToward(reach); }
        bool Strike() { return group.TryAttack(unit, ATTACK_ORDERED, 1); }
        bool Probe(int32_t reach) { return group.TryAttack(unit, 0, reach); }
        bool Cast(int32_t entry) {
            return gMagicEffects != nullptr && gMagicEffects->PickTargetForEnemy(unit, entry) != 0;
        }
        bool SkillAttack() { return group.TrySkillAttack(unit); }
        bool Heal(int32_t reach) { return group.TryHeal(reach); }
        void End() { group.current = nullptr; }
        // Reads the group's current and not the unit held in Ops, so a turn ended inside an
        // operation is noticed.
        bool TurnGoesOn() const { return group.current != nullptr; }
    } ops{*this, unit};
    if (unit->aiType == AI_BOSS) {
        // Only the boss types know the boss choice; any other type ends its turn.
        if (!IsBossType(unit->type) || !ChooseBossAction(unit)) current = nullptr;
        return;
    }
    // The two-spells caster stops a tile short of its spells' ranges.
    if (!ThinkByAiType(*unit, mode, ops, 1)) current = nullptr;
}
