// Which script file a stage reads, how it is loaded, and the seek of a loaded game.
#include <gtest/gtest.h>

#include "SampleData.h"
#include "Stage/StageDefTable.h"
#include "ScriptTestEnv.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

using scripttest::ScriptTest;

TEST(ScriptFilePath, NamesTheStageOrItsRouteFile) {
    struct Case {
        int32_t stage, turn, route;
        const char* path;
    };
    const Case cases[] = {
        {7, 0, 0, ".\\Tavrenix\\Script\\script007.sct"},
        {62, 0, 0, ".\\Tavrenix\\Script\\script062.sct"},
        {100, 0, 0, ".\\Tavrenix\\Script\\script100.sct"},
        {25, 5, 2, ".\\Tavrenix\\Script\\script025.sct"},    // route files from turn 6 only
        {25, 8, 2, ".\\Tavrenix\\Script\\script025-2.sct"},
        {62, 6, 1, ".\\Tavrenix\\Script\\script025-1.sct"},  // stage 62 is stage 25's second half
        {26, 8, 2, ".\\Tavrenix\\Script\\script026.sct"},
        // A route number from a save file that is no digit names the missing "-0" file.
        {25, 9, 47, ".\\Tavrenix\\Script\\script025-0.sct"},
        {25, 9, -1, ".\\Tavrenix\\Script\\script025-0.sct"},
        // No stage number outside 0..999 can turn into another path.
        {-1, 0, 0, ""},
        {1000, 0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptFilePath(c.stage, c.turn, c.route), c.path) << c.stage << " turn " << c.turn;
    }
}

TEST_F(ScriptTest, LoadedRouteGameSeeksWithItsTurnLessFive) {
    // Checkpoints 2 and 4: the saved turn 8 counts as turn 3 of the route file, so the seek
    // stops at the battle that runs to turn 4.
    WriteScript("script025-2.sct", "load_map 1\npre_battle\nbattle 2\nsay 0 2 0 0 \"a#\"\nbattle 4\nend\n");
    gRouteChoice = 2;
    StageScript& script = Build(25, 8);
    EXPECT_EQ(script.buffer->name, ".\\Tavrenix\\Script\\script025-2.sct");
    EXPECT_EQ(script.state, SCRIPT_BATTLE);
    EXPECT_EQ(script.checkpointTurn, 4);
    EXPECT_FALSE(TraceHas("fatal script Reading ERROR!!!"));
}

TEST_F(ScriptTest, SeekStopsAtTheBattleOfTheTurn) {
    const std::string text =
        "load_map 1\nsnow 2\nbattle 3\nsay 0 2 0 0 \"x#\"\nwait 20\nbattle 6\ncd_track 9\nbattle 0\nend\n";
    struct Case {
        int32_t turn;
        int32_t checkpoint;
    };
    for (const Case c : {Case{1, 3}, Case{4, 6}, Case{6, 0}}) {
        SCOPED_TRACE(c.turn);
        StageScript& script = Start(text, 1, c.turn);
        EXPECT_EQ(script.state, SCRIPT_BATTLE);
        EXPECT_EQ(script.checkpointTurn, c.checkpoint);
        EXPECT_EQ(gCdTrack, c.turn >= 6 ? 9 : 0);  // the music of the tokens passed over plays
        EXPECT_EQ(gBattleMenu->menuState, MENU_PHASE_BANNER);
        EXPECT_EQ(gStageMap->speedOption, 3);
        gCdTrack = 0;
    }
    // Turn 0 starts at the first token.
    StageScript& fresh = Start(text, 1, 0);
    EXPECT_EQ(fresh.state, SCRIPT_SETUP);
    EXPECT_EQ(fresh.buffer->pos, 0u);
    // Past the last checkpoint there is no battle to resume: fatal.
    Start("battle 3\nbattle 6\nend\n", 1, 7);
    EXPECT_TRUE(TraceHas("fatal script Reading ERROR!!!"));
}

TEST_F(ScriptTest, LoadKeepsOnlyTheBytesTheFileHolds) {
    // The count says 4000 bytes; two tokens are there: they play, and nothing more is read.
    std::vector<uint8_t> file = ScriptFileBytes(AssembleScript("cd_track 7\nwait_actors\n").tokens);
    file[1] = 0x0F;  // 4000 + the real count's low byte
    WriteRawScript("script001.sct", file);
    StageScript& script = Build(1);
    EXPECT_EQ(script.buffer->size, 6u);
    EXPECT_TRUE(TraceHas("script-error .\\Tavrenix\\Script\\script001.sct: declares 3846 token bytes, holds 6"));
    Frames(2);
    EXPECT_EQ(gCdTrack, 7);
    EXPECT_EQ(script.state, SCRIPT_WAIT_ACTORS);

    // A file too short for its count is an empty script; a missing one is fatal.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 0}}) {
        WriteRawScript("script030.sct", bytes);
        StageScript& empty = Build(30);
        EXPECT_EQ(empty.buffer->size, 0u);
        Frames(2);
        EXPECT_EQ(empty.state, SCRIPT_SETUP);
    }
    Build(99);
    EXPECT_TRUE(TraceHas("fatal Script file load failed."));
    EXPECT_EQ(gStageScript->buffer->size, 0u);
    Frames(2);  // the program ends after this frame; until then the empty script waits
}

// Each sample stage's script sets its stage up without a diagnostic and reaches its battle.
TEST_F(ScriptTest, SampleScriptsPlayIntoTheirBattles) {
    ASSERT_TRUE(WriteSampleScripts(tree_->path()));
    for (int32_t stage : {1, 2, 30}) {
        SCOPED_TRACE(stage);
        StartInput("");
        StageScript& script = Build(stage);
        for (int i = 0; i < 600 && script.state != SCRIPT_BATTLE; ++i) Frame(16, i % 4 == 3);
        EXPECT_EQ(script.state, SCRIPT_BATTLE);
        EXPECT_NE(gPartyUnitGroup->units.head->next, gPartyUnitGroup->units.head);
        EXPECT_NE(gEnemyUnitGroup->units.head->next, gEnemyUnitGroup->units.head);
        EXPECT_EQ(gStageMap->cols, StageDefTable[stage].cols);
        EXPECT_FALSE(TraceHas("script-error")) << Trace();
        EXPECT_FALSE(TraceHas("fatal")) << Trace();
    }
}

}  // namespace
