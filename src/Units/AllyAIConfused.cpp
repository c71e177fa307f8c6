// A confused allied unit's walk and strike: the nearest unit of any side is its target, so it
// may strike a party member or a fellow allied unit.
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"
#include "Units/UnitWalkPlanning.h"

using namespace unitai;

namespace {

// A missing group counts as an empty one, so the callers need no null test of their own.
template <class Fn>
void ForEachEnemy(Fn visit) {
    if (gEnemyUnitGroup == nullptr) return;
    for (LPENNODE e : gEnemyUnitGroup->units) visit(e);
}

template <class Fn>
void ForEachMember(Fn visit) {
    if (gPartyUnitGroup == nullptr) return;
    for (LPPLNODE m : gPartyUnitGroup->units) visit(m);
}

}  // namespace

// Walks toward the nearest unit of any side and returns true only when a motion has started. The
// destination passes through walkCol and walkRow, as in MoveToward.
bool AllyUnitGroup::ConfusedMove(LPPLNODE unit) {
    if (unit == nullptr || gStageMap == nullptr || !CanMelee(unit->type)) return false;
    unit->allyActed = 1;
    NearestUnit nearest{unit->col, unit->row};
    ForEachEnemy([&](LPENNODE e) { nearest.Offer(e, true); });
    // The unit must not be its own target, as its distance of 0 would beat all others. An allied
    // unit recorded on the same tile is offered as not eligible for the same reason.
    for (LPPLNODE a : units)
        if (a != unit) nearest.Offer(a, !(a->col == unit->col && a->row == unit->row));
    ForEachMember([&](LPPLNODE m) { nearest.Offer(m, true); });
    if (!nearest.Found() || (nearest.TargetCol() == 0 && nearest.TargetRow() == 0)) return false;

    FindStrikeTile(*unit, nearest.TargetCol(), nearest.TargetRow(), AdjustedReach(unit->type, 1), true);
    if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
    if (!IsFlyerType(unit->type)) return WalkAround(unit, unit->walkCol, unit->walkRow);
    // A flyer with no free tile in reach stays where it is.
    return FlyTowardWalkTarget(*unit, false, combat::SpriteHeight(*unit));
}

// Both targets are cleared before the first check, so a false return leaves none from an earlier
// attack.
bool AllyUnitGroup::ConfusedAttack(LPPLNODE unit) {
    enemyTarget = nullptr;
    friendTarget = nullptr;
    if (unit == nullptr || gStageMap == nullptr || !CanMelee(unit->type)) return false;
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, AdjustedReach(unit->type, 1), 0);
    NearestUnit nearest{unit->col, unit->row};
    // Generic because enemies and player-side units are different record types; it needs the marks
    // laid just above.
    const auto marked = [&](auto* candidate) {
        return Marked(candidate->col, candidate->row) && !OutsideSpearLine(*unit, candidate->col, candidate->row);
    };
    ForEachEnemy([&](LPENNODE e) { nearest.Offer(e, marked(e)); });
    ForEachMember([&](LPPLNODE m) { nearest.Offer(m, marked(m)); });
    for (LPPLNODE a : units) nearest.Offer(a, marked(a));
    // With nobody in reach the unit goes back to idle, so no attack action is left running without
    // a target.
    if (!nearest.Found()) {
        unit->action = ACTION_IDLE;
        return false;
    }
    unit->facing = static_cast<uint8_t>(
        FacingToward(unit->col, unit->row, nearest.TargetCol(), nearest.TargetRow(), FACING_SLOPE_TILE));
    unit->action = ACTION_AI_ATTACK;
    enemyTarget = nearest.enemy;
    // Party members and allied units share one record type, so this one pointer serves both. The
    // enemy pointer decides below which preparation runs.
    friendTarget = nearest.playerSide;
    if (enemyTarget != nullptr) {
        PrepareAttackPlEn(unit, enemyTarget, ATTACK_COMPUTER);
    } else {
        PrepareAttackPlPl(unit, friendTarget, ATTACK_COMPUTER);
    }
    return true;
}
