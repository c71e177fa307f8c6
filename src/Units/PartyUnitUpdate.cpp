// The party's per-frame update: the hand-off of the player's clicks to the map input, each
// member's animation and walk from tile to tile, the action handlers (PartyUnitActions.cpp),
// the busy count and the end of the party's phase with its confused members.
#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/Surface.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/TurnPhase.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/PartyChoice.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitBusy.h"
#include "Units/UnitMotion.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"

namespace {

// Advances the party by one battle frame. Update passes a click to HandleInput, then for each
// member picks an animation rate, moves it, runs its action handler and, if it reached the next
// tile, lets ArriveOnTile continue or end the walk. It counts busy members on the way and calls
// EndPhase when none is busy and no member is selected. EndPhase starts one confused member per
// call, and advances the phase once none is waiting.
constexpr double kWalkSpeed = 1.5;      // times the step velocity
constexpr double kFastWalkSpeed = 5.0;  // while Space or the right button is held

struct FrameRate {
    double perMs;
    bool capped;  // a frame above 100 ms advances by 100 ms worth
};

// skillFrames: the frame count of the special attack's sprite set.
FrameRate RateOf(const PLNODE& unit, int32_t skillFrames) {
    // Rates are frames per millisecond, so 0.01 holds a frame for 100 ms and 0.001 for a full
    // second; dying lingers that long on frames 0 and 4.
    const int32_t f = combat::Trunc(unit.frame);
    switch (unit.action) {
    case ACTION_COUNTER:
    case ACTION_AI_ATTACK:
    case ACTION_CAST_MOTION:
        return {0.01, true};
    case ACTION_ATTACK:
        return {unit.hitIndex == 1 ? 0.01 : 0.014, true};
    case ACTION_WALK:
        return {0.008, true};
    case ACTION_FLOURISH:
        return {f == 0 ? 0.002 : f == 4 ? 0.001 : 0.008, true};
    case ACTION_DYING:
        return {f == 0 || f == 4 ? 0.001 : 0.003, true};
    case ACTION_SKILL:
        if (unit.type == 6) return {0.08, false};
        // Opens with 250 ms and closes with 500 ms, at 100 ms a frame between. Without a sprite
        // set skillFrames is 0 and the last-frame test compares with -1, which does not match.
        return {f == 0 ? 0.004 : f == skillFrames - 1 ? 0.002 : 0.01, true};
    default:
        return {unit.frameRate, false};
    }
}

// Frozen, paralysed and confused members are passed over by the player.
bool OutOfCommand(const PLNODE& unit) {
    return unit.status == STATUS_CONFUSION || combat::IsHeld(unit.status);
}

}  // namespace

int32_t PartyUnitGroup::SkillFrameCount() const { return skillSprites != nullptr ? skillSprites->GetFrameCount() : 0; }

void PartyUnitGroup::Update() {
    const uint32_t dt = gFrameDelta;
    if (ClickOrCancel() && gTurnPhase == PHASE_PARTY && inputReady != 0 && gBattleMenu != nullptr &&
        gBattleMenu->menuState == MENU_IDLE && gBattleCommand != BCMD_STAGE_SEQUENCE)
        HandleInput();

    int32_t busy = 0;
    int32_t total = 0;
    for (LPPLNODE unit : units) {
        // Checked before the rate is chosen, so the dying pace applies at once. The selection is
        // dropped whoever holds it.
        if (unit->hp <= 0) {
            selected = nullptr;
            unit->action = ACTION_DYING;
        }

        unit->prevFrame = unit->frame;
        const FrameRate rate = RateOf(*unit, SkillFrameCount());
        unit->frame += rate.perMs * (rate.capped ? CappedDelta(dt) : static_cast<double>(dt));

        int32_t oldCol = unit->col;
        int32_t oldRow = unit->row;
        const bool stepped =
            MoveAlongVelocity(*unit, UnitSpeedUpHeld() ? kFastWalkSpeed : kWalkSpeed, dt, oldCol, oldRow);
        if (stepped) PlayUnitSound(combat::CharacterOf(unit->type).stepSound);

        const After after = StepAction(unit, dt);
        // The member has been freed by then, so nothing below may touch it and it enters neither
        // count.
        if (after == After::Removed) continue;
        if (after == After::StopUpdate) return;

        StepStatusIcon(*unit, dt);
        if (unit->acted != 0) {
            unit->actedPhase += dt * (unit->frameRate + 0.005);
            if (unit->actedPhase >= 6) unit->actedPhase -= 6;
        }
        if (stepped) ArriveOnTile(unit, oldCol, oldRow);

        ++total;
        // A member that has acted is done once idle again; one that has not is done only if held
        // or confused. Waiting confused members therefore do not block EndPhase, which gives them
        // their turns.
        const bool done = unit->acted != 0 ? unit->action == ACTION_IDLE : OutOfCommand(*unit);
        if (!(gTurnPhase == PHASE_PARTY && done)) ++busy;
    }
    // An empty party also leaves busy at 0; the test on total keeps that from ending the phase.
    if (busy == 0 && total > 0 && selected == nullptr && gBattleCommand != BCMD_HOLD && gUnitBusy == 0) EndPhase();
}

void PartyUnitGroup::ArriveOnTile(LPPLNODE unit, int32_t oldCol, int32_t oldRow) {
    // Snaps to the tile centre so overshoot does not add up along the path: column 3 gives x = 3 *
    // 56 + 28 = 196.
    unit->x = TileCentreX(unit->col);
    unit->y = TileCentreY(unit->row);
    MarkOccupied(unit->col, unit->row, OCCUPY_PARTY);
    MarkOccupied(oldCol, oldRow, -OCCUPY_PARTY);
    if (unit->col == unit->walkCol && unit->row == unit->walkRow) {
        EndWalk(unit);
        return;
    }
    const int8_t step = gStageMap != nullptr ? gStageMap->PopPathStep() : int8_t{DIR_NONE};
    // A path that runs out before the destination ends the walk here, as at the destination.
    if (step < DIR_UP || step > DIR_RIGHT) {
        EndWalk(unit);
        return;
    }
    unit->action = ACTION_WALK;
    SetStepVelocity(*unit, step);
}

void PartyUnitGroup::EndWalk(LPPLNODE unit) {
    unit->action = ACTION_IDLE;
    unit->walkCol = unit->walkRow = 0;
    unit->vx = unit->vy = 0;
    TraceUnit("walk", *unit);
    if (combat::CharacterOf(unit->type).flyer != 0) {
        unit->action = ACTION_LAND;
    } else {
        AfterMove(unit);
    }
}

void PartyUnitGroup::AfterMove(LPPLNODE unit) {
    if (unit->status == STATUS_CONFUSION) {
        // With no attack started, clearing the selection lets Update reach EndPhase again.
        if (ConfusedAttack(unit) == 0) selected = nullptr;
    } else if (gBattleMenu != nullptr) {
        gBattleMenu->OpenCommandMenu(unit);
    }
}

void PartyUnitGroup::CloseAction(LPPLNODE unit) {
    PickUpTreasure(unit);
    CheckStageEnd();
    // Poison comes last, so the stage-end check has already run before it takes effect.
    PoisonTickPl(unit);
}

void PartyUnitGroup::EndPhase() {
    LPPLNODE next = nullptr;
    for (LPPLNODE unit : units) {
        if (unit->status == STATUS_CONFUSION && unit->acted == 0) {
            next = unit;
            break;
        }
    }
    if (next == nullptr || gTurnPhase != PHASE_PARTY) {
        if (gBattleMenu != nullptr) gBattleMenu->AdvancePhase();
        return;
    }
    selected = next;
    // A walk that starts skips the attack here; AfterMove tries it once the move is over.
    if (ConfusedMove(next) == 0 && ConfusedAttack(next) == 0) selected = nullptr;
    // Confused members keep their own flag, so a second one still at 0 can be found by the next
    // call.
    for (LPPLNODE unit : units)
        if (unit->status != STATUS_CONFUSION) unit->acted = 1;
    if (gBattleMenu != nullptr) gBattleMenu->menuState = MENU_IDLE;
}
