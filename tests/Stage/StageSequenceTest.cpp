// The stage sequences frame by frame at a constant 16 ms: the end countdown, the blinds, the
// victory banner with its rewards and the click guard, the game-over menu and the opening.
#include <gtest/gtest.h>

#include <string>

#include "BattleUI/BattleNotices.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Stage/StageInfoTable.h"
#include "Platform/Window.h"
#include "Stage/StageEnd.h"
#include "Stage/StageSequence.h"
#include "Stage/StageSequenceFrame.h"
#include "StageBattleFixture.h"
#include "Story/SaveLoadScreen.h"
#include "Units/PartyData.h"

namespace {

using stagetest::At;

class StageSequenceTest : public stagetest::StageBattleFixture {
protected:
    void TearDown() override {
        DeleteSaveLoadScreen(gSaveLoadScreen);
        StageBattleFixture::TearDown();
    }
    // One frame of the sequence; a click is a new press in this frame.
    static bool Frame(bool click = false) {
        gMouseLeftPrev = click ? 0 : gMouseLeft;
        gMouseLeft = click ? 1 : 0;
        gMouseRightPrev = gMouseRight;
        gMouseRight = 0;
        return RunStageSequence();
    }
    // Frames until the blinds are over; the frames they took.
    static int RunBlinds(bool click = false) {
        int frames = 0;
        while (gBlindPhase[SEQUENCE_BLINDS - 1] < 8 && frames < 1000) {
            Frame(click && frames % 2 == 0);
            ++frames;
        }
        return frames;
    }
    int Count(const std::string& event) const {
        const std::string trace = env.Trace();
        int n = 0;
        for (size_t at = trace.find(event); at != std::string::npos; at = trace.find(event, at + 1)) ++n;
        return n;
    }
    static void CursorAt(int32_t x, int32_t y) {
        gBattleMenu->cursorX = x;
        gBattleMenu->cursorY = y;
    }
};

TEST_F(StageSequenceTest, CountdownStartsTheOutcomeOneFrameAfterItRunsOut) {
    for (int32_t start : {32, 10}) {
        SCOPED_TRACE(start);
        gBattleCommand = BCMD_STAGE_SEQUENCE;
        gStageEndKind = SEQ_VICTORY;
        gEndCountdown = start;
        int falseFrames = 0;
        while (!Frame()) ++falseFrames;
        // 32: 16, then exactly 0 which becomes -1; 10: -6. The start comes in the frame after.
        EXPECT_EQ(falseFrames, start == 32 ? 2 : 1);
        EXPECT_EQ(gEndCountdown, 0);
        EXPECT_EQ(gSequenceBusy, 1) << "the blinds run in the same frame";
    }
    EXPECT_EQ(Count(" sequence 3\n"), 2);
}

TEST_F(StageSequenceTest, BlindsFoldTheOldPictureIntoTheNewOne) {
    struct Case {
        int8_t kind;
        int32_t ms;
    } cases[] = {{SEQ_VICTORY, 1235}, {SEQ_GAME_OVER, 1670}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Member(50);
        StartStageSequence(c.kind);
        Frame();
        // The last strip still shows the old picture, the first already folds.
        VideoSurface* old = gStageMap->tempScreen->GetSurface();
        EXPECT_EQ(At(lpBuffer, 5, 470), At(old, 5, 470));
        const int frames = 1 + RunBlinds();
        EXPECT_GE(frames * 16, c.ms);
        EXPECT_LT((frames - 1) * 16, c.ms);
        for (auto [x, y] : {std::pair{0, 0}, {320, 240}, {639, 479}})
            EXPECT_EQ(At(lpBuffer, x, y), At(lpLoading->GetSurface(), x, y)) << x << "," << y;
        EXPECT_EQ(gSequenceBusy, 1);
    }
    EXPECT_EQ(lpLoading->GetWidth(), 640u) << "the game-over picture";
}

TEST_F(StageSequenceTest, VictoryIgnoresClicksUntilTheRewardsAndTheNoticeStand) {
    gStage = 1;
    Member(50, 3, 3);
    gBattleMenu->noticeKind = NOTICE_EXP;
    gBattleMenu->noticeTime = 5000;  // a notice of the battle: its time is already past 2000
    StartStageSequence(SEQ_VICTORY);
    RunBlinds(true);
    // Clicks while the banner unrolls, and a new click in the frame it completes.
    int frames = 0;
    while (gSequenceTimer + 2 * 0.96 < 79 && frames < 200) Frame(frames++ % 2 == 0);
    Frame(false);
    EXPECT_EQ(gSequenceBusy, 1);
    Frame(true);
    frames += 2;
    ASSERT_EQ(gSequenceBusy, 0) << "the banner stands";
    EXPECT_NEAR(frames * 16, 79 / 0.06, 16);
    EXPECT_EQ(gRewardsGiven, 0) << "the click in the frame the banner completed did nothing";
    EXPECT_EQ(Count(" sequence 4\n"), 0);

    Frame();
    EXPECT_EQ(gRewardsGiven, 1);
    EXPECT_EQ(gUnitsRemoved, 1);
    EXPECT_TRUE(gPartyUnitGroup->units.Empty());
    EXPECT_EQ(gStageMap->mapGrid[3][3], 1);
    EXPECT_EQ(gBattleMenu->noticeKind, NOTICE_DROPS);
    EXPECT_GE(gSequenceTimer, 100);

    // The drops notice must have stood 2000 ms before a click goes on.
    int waited = 0;
    while (gBattleMenu->noticeTime < 2000 && waited++ < 600) {
        Frame(waited % 2 == 0);
        EXPECT_EQ(Count(" sequence 4\n"), 0);
    }
    Frame(false);
    Frame(true);
    EXPECT_EQ(Count(" sequence 4\n"), 1);
    EXPECT_EQ(gBattleMenu->noticeKind, 0);
    EXPECT_EQ(gStageEndKind, SEQ_VICTORY_FADE);

    // The fade (about 850 ms) hands the stage to the script's outcome block.
    gScriptBranch = 31;
    for (int i = 0; i < 100 && gStageScript->state == SCRIPT_BATTLE; ++i) Frame();
    EXPECT_EQ(gStageScript->state, SCRIPT_BRANCH_B);
}

TEST_F(StageSequenceTest, GameOverMenuHoversAndButtons) {
    Member(50, 3, 3);
    StartStageSequence(SEQ_GAME_OVER);
    CursorAt(400, 400);
    RunBlinds();
    Frame();
    EXPECT_TRUE(gPartyUnitGroup->units.Empty()) << "the units are removed in the menu's first frame";
    EXPECT_EQ(gCdTrack, 5);

    // Entering a button sounds once; leaving for bare ground and coming back does not.
    const std::pair<int32_t, int32_t> walk[] = {{100, 60}, {101, 61}, {400, 400}, {100, 60}, {150, 100}, {175, 60}, {176, 60}};
    const int sounds[] = {1, 1, 1, 1, 2, 2, 2};
    for (size_t i = 0; i < std::size(walk); ++i) {
        CursorAt(walk[i].first, walk[i].second);
        Frame();
        EXPECT_EQ(Count(" sound 37\n"), sounds[i]) << i;
    }
    CursorAt(150, 100);
    Frame();
    EXPECT_EQ(At(lpBuffer, 57 + 1, 84 + 1), At(lpLoadBar->GetSurface(), 171 + 1, 54 + 1)) << "button 2 lit";

    // Load: the box opens; the right button, or its own closing, closes it.
    Frame(true);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    EXPECT_EQ(gSaveLoadScreen->kind, SAVE_SCREEN_LOAD);
    EXPECT_EQ(gSequenceLoadOpen, 1);
    Frame(true);  // clicks go to the box
    gMouseLeftPrev = gMouseLeft = 0;
    gMouseRight = 1;
    gMouseRightPrev = 0;
    RunStageSequence();
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(gSequenceLoadOpen, 0);
    Frame(true);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    gSaveLoadScreen->kind = SAVE_SCREEN_CLOSED;
    Frame();
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(Count(" sound 36\n"), 0) << "the load button makes no click sound";

    // Retry, then a new game.
    gGameMode = MODE_STAGE;
    CursorAt(200, 150);
    Frame(true);
    EXPECT_EQ(gGameMode, MODE_RETRY_STAGE);
    gGold = 500;
    gStage = 7;
    CursorAt(100, 60);
    Frame(true);
    EXPECT_EQ(gGameMode, MODE_NEXT_STAGE);
    EXPECT_EQ(gStage, 1);
    EXPECT_EQ(gGold, 0);
    EXPECT_EQ(Count(" sound 36\n"), 2);

    // Quit posts the destroy message.
    EXPECT_EQ(gFrameDelta, 0u) << "the new game's reset ends the frame's time";
    gFrameDelta = 16;
    StartStageSequence(SEQ_GAME_OVER);
    RunBlinds();
    const auto drain = [] {
        bool destroyed = false;
        PlatMessage message;
        while (PlatPeekMessage(&message)) {
            PlatGetMessage(&message);
            destroyed = destroyed || message.kind == PLAT_MSG_DESTROY;
        }
        return destroyed;
    };
    drain();
    CursorAt(250, 200);
    Frame(true);
    EXPECT_TRUE(drain());
    EXPECT_EQ(gCdTrack, 0);
}

TEST_F(StageSequenceTest, OpeningWithOneVictoryConditionRevealsOneRow) {
    gStage = 10;  // win1 1, win2 0, lose1 21, lose2 0
    ASSERT_EQ(StageInfoTable[10].win2, 0);
    StartStageSequence(SEQ_OPENING);
    RunBlinds();
    int frames = 0;
    while (gSequenceBusy != 0 && frames++ < 400) Frame();
    ASSERT_EQ(gSequenceBusy, 0);
    EXPECT_EQ(Count(" sound 63\n"), 1);
    VideoSurface* panels = gStageMap->conditionPicture->GetSurface();
    VideoSurface* scene = lpLoading->GetSurface();
    Frame();
    EXPECT_EQ(At(lpBuffer, 360 + 100, 240 + 20), At(panels, 100, 20)) << "victory header";
    EXPECT_EQ(At(lpBuffer, 360 + 10, 280 + 10), At(panels, 10, 1 * 25 + 75 + 10)) << "condition 1's row";
    EXPECT_EQ(At(lpBuffer, 360 + 100, 305 + 2), At(panels, 100, 42)) << "the edge 25 rows below the header";
    EXPECT_EQ(At(lpBuffer, 360 + 100, 305 + 14), At(scene, 460, 319));
    EXPECT_EQ(At(lpBuffer, 360 + 100, 370 + 20), At(panels, 100, 70)) << "defeat header";
    EXPECT_EQ(At(lpBuffer, 360 + 10, 410 + 10), At(panels, 10, 21 * 25 + 75 + 10)) << "condition 21's row";
    EXPECT_EQ(At(lpBuffer, 360 + 100, 435 + 2), At(panels, 100, 42));
    VideoSurface* name = gStageMap->stageName->GetSurface();
    EXPECT_EQ(At(lpBuffer, 29 + 20, 44 + 40), At(name, 20, 5 * 91 + 40)) << "the last band of the name";

    // After the battle start the condition picture is gone: a second opening draws no panels.
    StartStageSequence(SEQ_BATTLE_START);
    RunBlinds();
    Frame();
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_EQ(gStageMap->conditionPicture, nullptr);
    StartStageSequence(SEQ_OPENING);
    RunBlinds();
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(At(lpBuffer, 360 + 100, 240 + 20), At(lpLoading->GetSurface(), 460, 260));
}

TEST_F(StageSequenceTest, FadesEndByKind) {
    struct Case {
        int8_t kind;
        int8_t after;  // the sequence running once this one is done
        int8_t command;
    } cases[] = {{SEQ_FADE_OUT, SEQ_FADE_OUT, BCMD_STAGE_SEQUENCE},
                 {SEQ_FADE_OUT_IN, SEQ_FADE_IN, BCMD_STAGE_SEQUENCE},
                 {SEQ_FADE_IN, SEQ_FADE_IN, BCMD_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartStageSequence(c.kind);
        EXPECT_EQ(gSequenceBusy, 1);
        int frames = 0;
        while (gStageEndKind == c.kind && gSequenceBusy != 0 && frames++ < 200) Frame();
        EXPECT_NEAR(frames * 16, 254 / 0.3, 32);
        EXPECT_EQ(gStageEndKind, c.after);
        EXPECT_EQ(gBattleCommand, c.command);
    }
}

}  // namespace
