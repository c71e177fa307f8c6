// The enemies on a sample stage: the stage script sets up stage 1 of the sample tree and hands
// it to the battle; with the enemy phase set by the test, the enemies take their turns in the
// stage frame and the phase ends.
#include <gtest/gtest.h>

#include <string>

#include "../Stage/StageTestEnv.h"
#include "Engine/InputState.h"
#include "SampleData.h"
#include "SampleStageRun.h"
#include "Story/StageScript.h"
#include "Units/EnemyUnitGroup.h"

namespace {

TEST(EnemyStage, TheSampleStagesEnemiesActInTheirPhaseAndEndIt) {
    stagetest::StageEnv env;
    ASSERT_TRUE(WriteSampleStages(env.root()) && WriteSampleScripts(env.root()) && WriteSampleUnits(env.root()));
    unittest::RunSampleStageOneToArmedBattle();
    ASSERT_EQ(gStageScript->state, SCRIPT_PRE_BATTLE);
    ASSERT_EQ(gEnemyUnitGroup->units.Count(), 3u);
    unittest::ClickToStartBattle();
    ASSERT_EQ(gStageScript->state, SCRIPT_BATTLE);

    // The test seam: the enemy phase, as the allied phase's end would set it.
    unittest::RunTurnPhase(PHASE_ENEMY);
    const std::string log = env.Trace();
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER) << log;
    // The three enemies walked toward the party, the newest first, then the new turn began.
    const std::size_t third = log.find("walk enemy 21 ");
    const std::size_t second = log.find("walk enemy 20 ");
    const std::size_t first = log.find("walk enemy 23 ");
    ASSERT_NE(third, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_LT(third, second);
    EXPECT_LT(second, first);
    EXPECT_NE(log.find("unit enemy 20 12 10"), std::string::npos);
    EXPECT_NE(log.find("phase 4 2", first), std::string::npos) << log;
    for (LPENNODE unit : gEnemyUnitGroup->units) {
        EXPECT_LT(unit->col, 12);
        EXPECT_EQ(unit->action, ACT_IDLE);
    }
    delete gStageScript;
    gStageScript = nullptr;
}

}  // namespace
