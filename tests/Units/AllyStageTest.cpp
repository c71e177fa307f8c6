// The allied units on a sample stage: the stage script sets up stage 1 of the sample tree with
// its escort and hands it to the battle; with the allied phase set by the test, the escort
// takes its turn in the stage frame and the phase ends into the enemies' banner.
#include <gtest/gtest.h>

#include <string>

#include "../Stage/StageTestEnv.h"
#include "Engine/InputState.h"
#include "SampleData.h"
#include "SampleStageRun.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"

namespace {

TEST(AllyStage, TheSampleEscortWalksTowardItsGoalInTheAlliedPhaseWhichThenEnds) {
    stagetest::StageEnv env;
    ASSERT_TRUE(WriteSampleStages(env.root()) && WriteSampleScripts(env.root()) && WriteSampleUnits(env.root()));
    unittest::RunSampleStageOneToArmedBattle();
    ASSERT_EQ(gStageScript->state, SCRIPT_PRE_BATTLE);
    ASSERT_EQ(gAllyUnitGroup->units.Count(), 1u);
    const LPPLNODE escort = gAllyUnitGroup->units.First();
    ASSERT_NE(escort->sprites, nullptr);
    EXPECT_GT(escort->sprites->GetFrameCount(), 0u);  // the sample tree's ch065
    unittest::ClickToStartBattle();
    ASSERT_EQ(gStageScript->state, SCRIPT_BATTLE);

    // The test seam: the allied phase, as the party phase's end would set it.
    const int frames = unittest::RunTurnPhase(PHASE_ALLY);
    const std::string log = env.Trace();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER) << log;
    EXPECT_GT(frames, 10);  // the escort's walk took its frames
    EXPECT_NE(log.find("unit ally 65 1 11"), std::string::npos) << log;
    // Three points of movement on the road: three tiles east, then the turn ends.
    EXPECT_NE(log.find("walk ally 65 4 11"), std::string::npos) << log;
    ASSERT_EQ(gAllyUnitGroup->units.Count(), 1u);
    EXPECT_EQ(escort->col, 4);
    EXPECT_EQ(escort->action, ACTION_IDLE);
    EXPECT_EQ(escort->allyActed, 0);  // cleared by the phase change
    EXPECT_EQ(gStageMap->mapGrid[11][4] / 10 * 10, OCCUPY_ALLY);
    EXPECT_EQ(gStageMap->mapGrid[11][1], 1);
    delete gStageScript;
    gStageScript = nullptr;
}

}  // namespace
