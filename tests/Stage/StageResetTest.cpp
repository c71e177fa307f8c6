// The stage-start reset: each subsystem's share of the per-stage globals back to its start
// value, and nothing outside that table.
#include "Stage/StageReset.h"

#include <gtest/gtest.h>

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageEnd.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Units/UnitBusy.h"

namespace {

// The first group gets values unlike its start values, so a global missed by the reset shows up.
// The second group gets recognisable values that must come through unchanged, which catches a
// reset that reaches too far.
TEST(StageReset, ResetsTheStageStartGlobalsAndNothingElse) {
    gStageOverride = 4;
    gFrameDelta = 33;
    gEndCountdown = 2000;
    gStageEndKind = 3;
    gSequenceBusy = 1;
    gPanelOffset[0] = gPanelOffset[1] = 280;
    gPanelSpeed[0] = gPanelSpeed[1] = 190;
    gSequenceLoadOpen = 1;
    gQuakeTimer = 50;
    gTranslucentRate = 0.1;
    gUnitBusy = 1;
    gSpellWaves = SpellWaves{1, 2, 3};
    gPopupGrowth = {5.5, 10, 20, 1};
    // Belongs to the information screen's share of the reset.
    gInfoTimer = 700;
    gScriptBranch = 31;
    // Kept across the reset: the campaign, the options and the running battle state.
    gStage = 12;
    gLastTick = 777;
    gFastScroll = 1;
    gBattleCommand = BCMD_HOLD;
    gTurnPhase = PHASE_ENEMY;
    ResetStageGlobals();
    EXPECT_EQ(gStageOverride, 0);
    EXPECT_EQ(gFrameDelta, 0u);
    EXPECT_EQ(gEndCountdown, 0);
    EXPECT_EQ(gStageEndKind, 0);
    EXPECT_EQ(gSequenceBusy, 0);
    EXPECT_EQ(gPanelOffset[0] + gPanelOffset[1] + gPanelSpeed[0] + gPanelSpeed[1], 0);
    EXPECT_EQ(gSequenceLoadOpen, 0);
    EXPECT_EQ(gQuakeTimer, 0);
    // The start value is negative, not zero; 0.1 above differs from it by sign alone, so clearing
    // to zero would fail too.
    EXPECT_DOUBLE_EQ(gTranslucentRate, -0.1);
    EXPECT_EQ(gUnitBusy, 0);
    EXPECT_EQ(gSpellWaves.sinceLast + gSpellWaves.untilNext + gSpellWaves.count, 0);
    EXPECT_EQ(gPopupGrowth.width, 0.0);
    EXPECT_EQ(gPopupGrowth.opening, 0);
    EXPECT_EQ(gInfoTimer, 0);
    // The default outcome block, the same 30 that a plain victory uses.
    EXPECT_EQ(gScriptBranch, 30);
    EXPECT_EQ(gStage, 12);
    EXPECT_EQ(gLastTick, 777u);
    EXPECT_EQ(gFastScroll, 1);
    EXPECT_EQ(gBattleCommand, BCMD_HOLD);
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY);
    // The reset keeps these five by design, so the test has to put them back itself; otherwise
    // stage 12 and the enemy phase would leak into later tests of the same process.
    gStage = 0;
    gLastTick = 0;
    gFastScroll = 0;
    gBattleCommand = BCMD_NONE;
    gTurnPhase = PHASE_PARTY;
}

}  // namespace
