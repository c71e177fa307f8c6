// The interpreter's states: skipping, outcome blocks, the pre-battle hand-over, waits, the next
// scene and the end of the stage.
#include <gtest/gtest.h>

#include "Platform/Time.h"
#include "ScriptTestEnv.h"
#include "Story/DialogueBox.h"
#include "Story/ScriptActors.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

namespace {

using scripttest::ScriptTest;

int ActorCount() { return static_cast<int>(gScriptActors->actors.Count()); }

// Each skipping state passes over tokens whose operands and texts hold its own target code;
// only the real token of that code ends the skip, and the token after it is read next.
TEST_F(ScriptTest, SkippingStatesPassOverWholeTokens) {
    struct Case {
        int8_t state;
        const char* text;
        int8_t after;
    };
    const Case cases[] = {
        {SCRIPT_SKIP_TO_BATTLE,
         "wait 26\nbattle 24\nsnow 26\nsay 26 26 26 26 \"\\x1A\\x00\\x18\\x00\"\npre_battle\nbattle 0\n",
         SCRIPT_PRE_BATTLE},
        {SCRIPT_BRANCH_A,
         "wait 30\nbattle 30\nsay 30 30 30 30 \"\\x1E\\x00\"\nadd_party_unit 30 30 30 30\nbranch_a\ncd_track 8\nrun\nend\n",
         SCRIPT_RUN},
        {SCRIPT_BRANCH_B,
         "wait 31\nbattle 31\nsay 31 31 31 31 \"\\x1F\\x00\"\nbranch_a\nrun\nbranch_b\ncd_track 8\nrun\nend\n",
         SCRIPT_RUN},
        {SCRIPT_NEXT_SCENE, "wait 1\nbattle 1\nsay 1 1 1 1 \"\\x01\\x00\"\nsound 1\nload_map 1\ncd_track 8\nrun\nend\n",
         SCRIPT_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        gCdTrack = 0;
        StageScript& script = Start(c.text);
        script.state = c.state;
        ASSERT_TRUE(RunUntil(c.after, 150));  // the fade-in of the block runs first
        EXPECT_EQ(script.busy, 0);
        EXPECT_EQ(gDialogueBox->lineText, nullptr);  // no skipped line was shown
        EXPECT_TRUE(gPartyUnitGroup->units.Empty());
        if (c.after == SCRIPT_RUN) {
            EXPECT_EQ(gCdTrack, 8);
        }
        // The next token read is the one after the target's block: the battle or the end.
        const uint32_t left = script.buffer->size - script.buffer->pos;
        EXPECT_EQ(left, c.after == SCRIPT_PRE_BATTLE ? 4u : 2u);
    }
    EXPECT_FALSE(TraceHas("script-error"));
}

// After a won battle the script runs the block of the branch that the stage-end check chose;
// the other block is read and not acted on, except that its music still plays.
TEST_F(ScriptTest, OutcomeBranchRunsItsOwnBlock) {
    const char* text =
        "load_map 1\nbattle 0\n"
        "branch_a\nadd_party_unit 2 2 0 4\nsay 0 2 0 0 \"A#\"\ncd_track 7\nrun\nend\n"
        "branch_b\nadd_party_unit 3 3 1 4\nsay 0 2 0 0 \"B#\"\ncd_track 9\nrun\nwait 100\nend\n";
    struct Case {
        int8_t branch;
        int type, col, row;
        int track;
    };
    for (const Case c : {Case{SCRIPT_BRANCH_A, 0, 2, 2, 7}, Case{SCRIPT_BRANCH_B, 1, 3, 3, 9}}) {
        SCOPED_TRACE(c.branch);
        StageScript& script = Start(text);
        ASSERT_TRUE(RunUntil(SCRIPT_BATTLE, 5));
        gScriptBranch = c.branch;
        script.state = gScriptBranch;  // as the victory fade hands the stage back
        ASSERT_TRUE(RunUntil(SCRIPT_END, 150));
        LPPLNODE first = gPartyUnitGroup->units.head->next;
        ASSERT_NE(first, gPartyUnitGroup->units.head);
        EXPECT_EQ(first->next, gPartyUnitGroup->units.head);  // one member: the other block's stayed out
        EXPECT_EQ(first->type, c.type);
        EXPECT_EQ(gStageMap->mapGrid[c.row][c.col], 1 + 20);
        EXPECT_EQ(gCdTrack, c.track);
        EXPECT_EQ(script.busy, 0);
    }
    EXPECT_TRUE(TraceHas(" sequence 11\n"));
    EXPECT_TRUE(TraceHas(" sequence 12\n"));
}

TEST_F(ScriptTest, PreBattleArmsOnItsBattleCodeAndStartsOnAClick) {
    StageScript& script = Start(
        "load_map 1\nadd_actor 2 2 5 2\npre_battle\nbattle 4\nsay 0 2 0 0 \"x#\"\npre_battle\nbattle 0\nend\n");
    gGold = 123;
    Frames(2);
    EXPECT_EQ(ActorCount(), 1);
    Frame();
    ASSERT_EQ(script.state, SCRIPT_PRE_BATTLE);
    EXPECT_EQ(gGoldBackup, 123);  // the party as it enters the battle
    EXPECT_EQ(ActorCount(), 0);
    EXPECT_TRUE(TraceHas(" sequence 1\n"));

    // While the opening animates, no token is read, and a click does nothing.
    gSequenceBusy = 1;
    Frame(16, true);
    Frame();
    EXPECT_EQ(script.battleReady, 0);
    gSequenceBusy = 0;
    Frame();
    EXPECT_EQ(script.battleReady, 1);
    Frames(3);
    EXPECT_EQ(script.state, SCRIPT_PRE_BATTLE);
    Frame(16, true);
    EXPECT_EQ(script.state, SCRIPT_BATTLE);
    EXPECT_EQ(script.checkpointTurn, 4);
    EXPECT_EQ(gBattleMenu->menuState, MENU_PHASE_BANNER);
    EXPECT_EQ(gStageMap->speedOption, 3);
    EXPECT_TRUE(TraceHas(" sequence 2\n"));

    // The checkpoint hands the stage back; its line waits for a click; a second pre-battle
    // waits for its own code 23.
    script.state = SCRIPT_RUN;
    // The line opens once the battle start's blinds are over.
    for (int i = 0; i < 150 && gDialogueBox->active == 0; ++i) Frame();
    ASSERT_EQ(gDialogueBox->active, 1);
    Frame(16, true);
    EXPECT_EQ(gDialogueBox->active, 0);
    ASSERT_TRUE(RunUntil(SCRIPT_PRE_BATTLE, 5));
    // The code 23 is read once the opening stands still.
    for (int i = 0; i < 400 && script.battleReady == 0; ++i) Frame();
    EXPECT_EQ(script.battleReady, 1);
    Frame(16, true);
    EXPECT_EQ(script.state, SCRIPT_BATTLE);
    EXPECT_EQ(script.checkpointTurn, 0);
    EXPECT_EQ(script.buffer->size - script.buffer->pos, 2u);  // the end is next
    const std::string trace = Trace();
    EXPECT_LT(trace.find(" script 26\n"), trace.find(" script 23\n"));
}

TEST_F(ScriptTest, WaitRunsOutAndSpaceOrTheRightButtonSpeedsItUp) {
    struct Case {
        const char* input;
        uint32_t right;
        uint32_t atLeast, below;
    };
    const Case cases[] = {
        {"", 0, 1000, 1016},
        {"1 keydown space\n", 0, 334, 350},  // three times the frame time: about a third
        {"", 1, 334, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        StartInput(c.input);
        StageScript& script = Start("wait 1000\nend\n");
        gMouseRight = c.right;
        Frame();
        ASSERT_EQ(script.state, SCRIPT_WAIT);
        uint32_t elapsed = 0;
        while (script.state == SCRIPT_WAIT && elapsed < 2000) {
            Frame();
            elapsed += 16;
            if (script.state == SCRIPT_WAIT) {
                EXPECT_EQ(script.busy, 1);
            }
        }
        EXPECT_EQ(script.state, SCRIPT_RUN);
        EXPECT_EQ(script.busy, 0);
        EXPECT_GE(elapsed, c.atLeast);
        EXPECT_LT(elapsed, c.below);
        gMouseRight = 0;
    }
}

TEST_F(ScriptTest, NextSceneClearsTheActorsAndRunsTheNextMapsBlock) {
    gNextStage = 35;
    StageScript& script = Start(
        "load_map 30\nadd_actor 2 2 5 2\nnext_scene\nsay 0 2 0 0 \"x#\"\nwait 500\n"
        "load_map 1\ncd_track 8\nadd_actor 3 3 6 2\nrun\nend\n",
        30);
    ASSERT_TRUE(RunUntil(SCRIPT_NEXT_SCENE, 5));
    EXPECT_EQ(ActorCount(), 0);
    EXPECT_EQ(gAltCostume, 1);  // the next stage is 35
    gSequenceBusy = 1;          // the fade-out still runs: the skip waits for it
    Frames(3);
    EXPECT_EQ(script.state, SCRIPT_NEXT_SCENE);
    gSequenceBusy = 0;
    ASSERT_TRUE(RunUntil(SCRIPT_RUN, 5));
    EXPECT_EQ(gStageMap->cols, 17);  // stage 1's map
    EXPECT_EQ(gCdTrack, 8);
    ASSERT_EQ(ActorCount(), 1);
    EXPECT_EQ(gScriptActors->actors.head->next->col, 3);
    EXPECT_EQ(gDialogueBox->lineText, nullptr);
    EXPECT_EQ(script.busy, 0);
}

TEST_F(ScriptTest, EndMovesOnOnceTheFadeIsOver) {
    StageScript& script = Start("cd_track 4\nend\n");
    Frames(2);
    ASSERT_EQ(script.state, SCRIPT_END);
    gSequenceBusy = 1;
    Frame();
    EXPECT_EQ(gGameMode, MODE_STAGE);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_EQ(gStage, 2);
    gSequenceBusy = 0;
    Frame();
    EXPECT_EQ(gGameMode, MODE_NEXT_STAGE);
}

// Set-up frames and states 27 to 29 present nothing; the other states draw the stage.
TEST_F(ScriptTest, SetupAndStates27To29DrawNothing) {
    StageScript& script = Start("load_map 1\nwait_actors\nstate28\nend\n");
    const uint32_t start = PlatTickCount();
    Frames(2);
    EXPECT_EQ(PlatTickCount(), start);  // the headless clock moves only with a flip
    Frame();                            // waiting for the actors draws
    EXPECT_GT(PlatTickCount(), start);
    Frame();
    ASSERT_EQ(script.state, 28);
    const uint32_t held = PlatTickCount();
    Frames(3);
    EXPECT_EQ(script.state, 28);
    EXPECT_EQ(PlatTickCount(), held);
    EXPECT_TRUE(TraceHas(" script 25\n"));
    EXPECT_TRUE(TraceHas(" script 28\n"));
}

}  // namespace
