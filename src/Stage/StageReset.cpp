/*
 * Puts the stage's globals back to their start values and chains that reset with those of engine,
 * units and battle UI.
 */
#include "Stage/StageReset.h"

#include "BattleUI/BattleUiReset.h"
#include "Engine/GameState.h"
#include "Stage/StageEnd.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Stage/StageView.h"
#include "Units/UnitBusy.h"

void ResetStageState() {
    gEndCountdown = 0;
    gStageEndKind = 0;
    gSequenceBusy = 0;
    gPanelOffset[0] = gPanelOffset[1] = 0;
    gPanelSpeed[0] = gPanelSpeed[1] = 0;
    gSequenceLoadOpen = 0;
    gQuakeTimer = 0;
    gTranslucentRate = -0.1;
    // GiveStageRewards pays rewardB only at 31, so 30 starts on rewardA.
    gScriptBranch = 30;
}

void ResetStageGlobals() {
    ResetEngineStageState();
    ResetStageState();
    ResetUnitsStageState();
    ResetBattleUiStageState();
}
