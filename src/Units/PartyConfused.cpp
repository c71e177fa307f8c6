// A confused party member's turn: a walk toward the nearest unit of any side, then an attack
// on the nearest unit in reach, whatever its side.
#include "Stage/StageMap.h"
#include "Units/AttackResolution.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/PlayerSideUnits.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"

using namespace unitai;

int32_t PartyUnitGroup::ConfusedMove(LPPLNODE unit) {
    if (unit == nullptr || gStageMap == nullptr) return 0;
    // The turn is had whatever follows, also for a type that cannot strike, so that the end of
    // the phase moves on to the next confused member.
    unit->acted = 1;
    if (!CanMelee(unit->type)) return 0;

    NearestUnit nearest{unit->col, unit->row, 100000};
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE e : gEnemyUnitGroup->units) nearest.Offer(e, true);
    }
    ForEachPlayerSideUnit([&](LPPLNODE a, bool member) {
        if (!member) nearest.Offer(a, true);
    });
    for (LPPLNODE m : units) nearest.Offer(m, !(m->col == unit->col && m->row == unit->row));
    if (!nearest.Found() || (nearest.TargetCol() == 0 && nearest.TargetRow() == 0)) return 0;

    // The approach tile: the first ring, from the reach inward, that offers a tile.
    FindStrikeTile(*unit, nearest.TargetCol(), nearest.TargetRow(), AdjustedReach(unit->type, 1), false);
    if (unit->walkCol == unit->col && unit->walkRow == unit->row) return 0;

    StageMap& map = *gStageMap;
    map.ClearDirectionTable();
    if (IsFlyerType(unit->type)) {
        map.InitRangeTile(unit->col, unit->row, unit->movement);
    } else {
        map.InitMoveTile(unit->col, unit->row, unit->movement);
    }
    int32_t col = 0;
    int32_t row = 0;
    if (!NearestReachedTile(unit->walkCol, unit->walkRow, unit->col, unit->row, false, col, row)) return 0;
    if (col == unit->col && row == unit->row) return 0;

    map.TracePath(col, row);
    unit->walkCol = col;
    unit->walkRow = row;
    const int8_t step = map.PopPathStep();
    if (step < DIR_UP || step > DIR_RIGHT) return 0;
    SetStepVelocity(*unit, step);
    unit->action = IsFlyerType(unit->type) ? ACTION_RISE : ACTION_WALK;
    CentreCameraOn(unit->x, unit->y, combat::SpriteHeight(*unit));
    return 1;
}

int32_t PartyUnitGroup::ConfusedAttack(LPPLNODE unit) {
    enemyTarget = nullptr;
    friendTarget = nullptr;
    if (unit == nullptr || gStageMap == nullptr || !CanMelee(unit->type)) return 0;
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, AdjustedReach(unit->type, 1), 0);
    gStageMap->showRange = 0;

    NearestUnit nearest{unit->col, unit->row, 2000000};
    const auto eligible = [&](const auto* candidate) {
        return Marked(candidate->col, candidate->row) && !OutsideSpearLine(*unit, candidate->col, candidate->row);
    };
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE e : gEnemyUnitGroup->units) nearest.Offer(e, eligible(e));
    }
    ForEachPlayerSideUnit([&](LPPLNODE p, bool) { nearest.Offer(p, eligible(p)); });
    if (!nearest.Found()) {
        unit->action = ACTION_IDLE;
        return 0;
    }

    unit->facing = static_cast<uint8_t>(
        FacingToward(unit->col, unit->row, nearest.TargetCol(), nearest.TargetRow(), FACING_SLOPE_TILE));
    unit->action = ACTION_AI_ATTACK;
    enemyTarget = nearest.enemy;
    friendTarget = nearest.playerSide;
    if (enemyTarget != nullptr) {
        PrepareAttackPlEn(unit, enemyTarget, ATTACK_COMPUTER);
    } else {
        PrepareAttackPlPl(unit, friendTarget, ATTACK_COMPUTER);
    }
    return 1;
}
