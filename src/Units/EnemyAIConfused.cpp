// A confused enemy's walk and strike: the nearest unit of any side is its target.
#include "Stage/StageMap.h"
#include "Units/AttackResolution.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PlayerSideUnits.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"

using namespace unitai;

// Picks a target among all sides, then walks to a tile from which it could be struck. The unit
// itself is left out, and another enemy on its very tile is offered as not eligible.
bool EnemyUnitGroup::ConfusedMove(LPENNODE unit) {
    if (unit == nullptr || gStageMap == nullptr || !CanMelee(unit->type)) return false;
    unit->acted = 1;
    NearestUnit nearest{unit->col, unit->row};
    for (LPENNODE e : units)
        if (e != unit) nearest.Offer(e, !(e->col == unit->col && e->row == unit->row));
    // Allied units before party members here, the reverse of the strike's order.
    ForEachPlayerSideUnit([&](LPPLNODE a, bool member) {
        if (!member) nearest.Offer(a, true);
    });
    ForEachPlayerSideUnit([&](LPPLNODE m, bool member) {
        if (member) nearest.Offer(m, true);
    });
    // A target on tile 0, 0 counts as none.
    if (!nearest.Found() || (nearest.TargetCol() == 0 && nearest.TargetRow() == 0)) return false;

    // Sets walkCol and walkRow, which the lines below compare with the unit's own tile; if they
    // are equal, no walk is needed.
    FindStrikeTile(*unit, nearest.TargetCol(), nearest.TargetRow(), AdjustedReach(unit->type, 1), true);
    if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
    if (!IsFlyerType(unit->type)) return WalkAround(unit, unit->walkCol, unit->walkRow);
    // A flyer with no free tile in reach stays where it is.
    return FlyTowardWalkTarget(unit, false);
}

bool EnemyUnitGroup::ConfusedAttack(LPENNODE unit) {
    // Both targets are cleared before any early return, so a failed try cannot leave one from an
    // earlier strike.
    playerTarget = nullptr;
    enemyTarget = nullptr;
    if (unit == nullptr || gStageMap == nullptr || !CanMelee(unit->type)) return false;
    // The marks limit the choice to tiles within weapon reach, so this must run before the first
    // offer.
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, AdjustedReach(unit->type, 1), 0);
    NearestUnit nearest{unit->col, unit->row};
    const auto marked = [&](auto* candidate) {
        return Marked(candidate->col, candidate->row) && !OutsideSpearLine(*unit, candidate->col, candidate->row);
    };
    for (LPENNODE e : units) nearest.Offer(e, marked(e));
    ForEachPlayerSideUnit([&](LPPLNODE p, bool) { nearest.Offer(p, marked(p)); });
    if (!nearest.Found()) {
        // Without a target the unit is put back to idle, so CheckPhaseEnd is not held up by it.
        unit->action = ACT_IDLE;
        return false;
    }
    unit->facing = static_cast<uint8_t>(FacingToward(unit->col, unit->row, nearest.TargetCol(), nearest.TargetRow(), FACING_SLOPE_TILE));
    unit->action = ACT_CONFUSED_ATTACK;
    enemyTarget = nearest.enemy;
    playerTarget = nearest.playerSide;
    // The struck side decides how the attack is prepared; an enemy target comes first, and the
    // party side is used only without one.
    if (enemyTarget != nullptr) {
        PrepareAttackEnEn(unit, enemyTarget, ATTACK_COMPUTER);
    } else {
        PrepareAttackEnPl(unit, playerTarget, ATTACK_COMPUTER);
    }
    return true;
}
