#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Treasure.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"
#include "Platform/Time.h"
#include "Platform/Video.h"
#include "Platform/Window.h"
#include "Shell/AppShell.h"
#include "Shell/GameMode.h"
#include "SampleData.h"
#include "ShellTestEnv.h"
#include "Stage/StageEnd.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Stage/StageView.h"
#include "Story/EndingScene.h"
#include "Story/Market.h"
#include "Platform/Files.h"
#include "Story/SaveFile.h"
#include "Story/SaveLoadScreen.h"
#include "Story/StageScript.h"
#include "Story/TitleMenu.h"
#include "Story/WorldMap.h"
#include "Units/PartyData.h"

namespace {

template <typename T>
void Drop(T*& object) {
    delete object;
    object = nullptr;
}

// The shell running headless (virtual clock from 0, display and mouse open), fed by an
// input script, in a folder holding the sample tree's scene pictures; every scene object
// starts absent.
class GameModeTest : public ShellTest {
protected:
    void SetUp() override {
        oldCwd_ = std::filesystem::current_path();
        ASSERT_TRUE(WriteSamplePictures(dir_.path()));
        std::filesystem::current_path(dir_.path());
        Start("");
    }
    void Start(const std::string& script) {
        ASSERT_NO_FATAL_FAILURE(StartGameShell(script));
        gCdTrack = 0;
        gCdElapsed = 0;
        gAnimPhase = 0.0;
    }
    void TearDown() override {
        Drop(gStageScript);
        Drop(gWorldMap);
        Drop(gMarket);
        Drop(gEndingScene);
        DeleteSaveLoadScreen(gSaveLoadScreen);
        MainWndProc(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
        gGameMode = 0;
        CloseShell();
        std::filesystem::current_path(oldCwd_);
    }

    std::filesystem::path oldCwd_;
};

// Mode 0 is no mode: the frame runs only its prologue.
TEST_F(GameModeTest, FrameDeltaAndAnimationPhase) {
    struct Case {
        uint32_t elapsed;
        double phase;
        uint32_t delta;
        double expected;
    };
    const Case cases[] = {
        {0, 3.5, 0, 3.5},          // two frames within one tick: nothing moves
        {10, 7.0, 10, 7.07},       // 7 phase units a second
        {10, 7.99, 10, 0.0},       // 8.06 becomes 0, not 0.06
        {100000, 1.0, 100000, 0},  // a long pause is seen whole, uncapped
    };
    gGameMode = 0;
    for (const Case& c : cases) {
        // The virtual clock stands at 0: a last tick before it wraps the counter.
        gLastTick = PlatTickCount() - c.elapsed;
        gAnimPhase = c.phase;
        GameFrame();
        EXPECT_EQ(gFrameDelta, c.delta);
        EXPECT_DOUBLE_EQ(gAnimPhase, c.expected) << "phase " << c.phase << " + " << c.elapsed;
    }
}

TEST_F(GameModeTest, CdTrackLoopCounter) {
    struct Case {
        uint8_t track;
        uint32_t length;
        uint32_t elapsed;
        uint32_t delta;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 100, 50, 60, 50},  // no music
        {1, 100, 50, 60, 50},  // track 1 is never looped
        {5, 100, 50, 10, 60},
        {5, 100, 90, 10, 100},       // not yet greater than the length
        {5, 100, 95, 10, 0},         // played again from its start
        {5, 0x80000000u, 0, 10, 0},  // the comparison is signed
        {5, CD_UNKNOWN_LENGTH, 0, 10, 10},
    };
    gGameMode = 0;
    // Without a CD player the loop still counts; nothing is played.
    for (const Case& c : cases) {
        gCdTrack = c.track;
        gCdTrackLength = c.length;
        gCdElapsed = c.elapsed;
        gLastTick = PlatTickCount() - c.delta;
        GameFrame();
        EXPECT_EQ(gCdElapsed, c.expected) << "track " << int(c.track) << " elapsed " << c.elapsed;
    }
}

// The campaign cycle with the scene classes as they stand: clicks start a new game and end
// the stage.
// The title's new game (entry 1, then difficulty 2), stage 1's closed market and its world
// map (two clicks: zoom in, leave), the stage, and on to stage 2's world map.
TEST_F(GameModeTest, NewGameWalksTheCampaignCycle) {
    Start("2 move -200 45\n3 down left\n4 up left\n5 move 210 40\n6 down left\n7 up left\n"
          "10 down left\n11 up left\n12 down left\n13 up left\n");
    gGameMode = MODE_OPENING;
    std::vector<int32_t> modes;
    for (int frame = 1; frame <= 16; ++frame) {
        GameFrame();
        modes.push_back(gGameMode);
        if (frame == 1) {
            EXPECT_NE(gSoundManager, nullptr);
            EXPECT_NE(gCdPlayer, nullptr);
            ASSERT_NE(gTitleMenu, nullptr);
            EXPECT_EQ(gStage, 999);
            EXPECT_EQ(gDifficulty, 2);
            EXPECT_EQ(gCdTrack, 23);
        }
        if (frame == 6) {
            EXPECT_EQ(gStage, 1);
            EXPECT_EQ(gDifficulty, 2);
        }
        if (frame == 7) {
            EXPECT_EQ(gTitleMenu, nullptr);
            EXPECT_NE(gMarket, nullptr);
            EXPECT_EQ(gNextStage, 2);
            EXPECT_EQ(gStageCounter, 1);
        }
        if (frame == 8) {
            EXPECT_EQ(gMarket, nullptr);
            ASSERT_NE(gWorldMap, nullptr);
            EXPECT_EQ(gWorldMap->active, 1);
        }
        if (frame == 12) {
            EXPECT_EQ(gWorldMapX, 858);
            EXPECT_EQ(gWorldMapY, 559);
            EXPECT_EQ(gCdTrack, 0);
        }
        if (frame == 13) {
            EXPECT_EQ(gWorldMap, nullptr);
            ASSERT_NE(gStageScript, nullptr);
            EXPECT_EQ(gStageScript->stage, 1);
            EXPECT_EQ(TreasureList[0], 4);
            // The stage's script reaching its end hands the campaign on to the next stage.
            gStageScript->state = SCRIPT_END;
        }
        if (frame == 14) {
            EXPECT_EQ(gStage, 2);
        }
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{2, 2, 2, 2, 2, 3, 10, 5, 5, 5, 5, 7, 6, 3, 10, 5}));
    EXPECT_EQ(gStageCounter, 2);
    EXPECT_EQ(gNextStage, 3);
}

TEST(GameMode, NextStageSkipsStagesWithoutBattle) {
    struct Case {
        int32_t stage;
        int32_t next;
    };
    // The search ends at the table's last row, 126, when no battle follows.
    const Case cases[] = {{0, 1}, {4, 6}, {62, 64}, {94, 97}, {97, 105}, {105, 126}, {126, 126}, {999, 126}};
    for (const Case& c : cases) EXPECT_EQ(FindNextStage(c.stage), c.next) << "from " << c.stage;
}

TEST(GameMode, AlternateCostumeStages) {
    for (int32_t stage : {1, 33, 62, 72}) EXPECT_EQ(AltCostumeFor(stage), 0) << stage;
    for (int32_t stage : {34, 61, 73, 105}) EXPECT_EQ(AltCostumeFor(stage), 1) << stage;
}

TEST_F(GameModeTest, NextStageTakesTheOverride) {
    gStage = 10;
    gStageOverride = 40;
    gGameMode = MODE_NEXT_STAGE;
    GameFrame();
    EXPECT_EQ(gStage, 40);
    EXPECT_EQ(gNextStage, 41);
    EXPECT_EQ(gAltCostume, 1);
    EXPECT_EQ(gGameMode, MODE_MARKET);  // stage 40 has a market
}

// Route movies before a route's final stretch, the ending after it.
TEST_F(GameModeTest, RouteFinaleAndEndings) {
    struct Case {
        int32_t stage;
        uint8_t finalRoute;
        int32_t mode;
        uint8_t finalAfter;
        bool market;
    };
    const Case cases[] = {
        {62, 0, MODE_START_STAGE, 1, false},  // route movie: no market, no world map
        {97, 0, MODE_START_STAGE, 1, false},  // the other route
        {64, 1, MODE_OPENING, 0, false},      // the route's ending
        {64, 0, MODE_MARKET, 0, true},        // an ordinary stage off the route, with a market
        {105, 0, MODE_OPENING, 0, false},     // the ending whatever the route
    };
    for (const Case& c : cases) {
        gStage = c.stage;
        gFinalRoute = c.finalRoute;
        gCdTrack = 23;
        gGameMode = MODE_NEXT_STAGE;
        GameFrame();
        EXPECT_EQ(gGameMode, c.mode) << "stage " << c.stage;
        EXPECT_EQ(gFinalRoute, c.finalAfter) << "stage " << c.stage;
        EXPECT_EQ(gMarket != nullptr, c.market) << "stage " << c.stage;
        if (c.mode != MODE_MARKET) {
            EXPECT_EQ(gCdTrack, 0) << "stage " << c.stage;
        }
        Drop(gMarket);
    }
}

TEST_F(GameModeTest, StartStageLoadsTreasureAndClearsTheStageEnd) {
    gStage = 18;
    gStageBonus = 1;
    gStageOverride = 5;
    gScriptBranch = 31;
    gGameMode = MODE_START_STAGE;
    GameFrame();
    EXPECT_EQ(gGameMode, MODE_STAGE);
    EXPECT_EQ(gStageBonus, 0);
    EXPECT_EQ(gStageOverride, 0);
    EXPECT_EQ(gScriptBranch, 30);
    const int32_t stage18[] = {2, 14, 9, 143, 9, 11, 204};
    EXPECT_TRUE(std::equal(std::begin(stage18), std::end(stage18), TreasureList));
    ASSERT_NE(gStageScript, nullptr);
    EXPECT_EQ(gStageScript->startTurn, 0);
}

TEST_F(GameModeTest, RetryOfStage62RestartsStage25WithThePartyBackup) {
    gStage = 62;
    gGold = 5;
    gGoldBackup = 900;
    gStageOverride = 70;
    gBattleCommand = BCMD_STAGE_SEQUENCE;
    gCdTrack = 9;
    gGameMode = MODE_RETRY_STAGE;
    GameFrame();
    EXPECT_EQ(gGameMode, MODE_STAGE);
    EXPECT_EQ(gStage, 25);
    EXPECT_EQ(gGold, 900);
    EXPECT_EQ(gStageOverride, 0);
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_EQ(gCdTrack, 0);
    ASSERT_NE(gStageScript, nullptr);
    EXPECT_EQ(gStageScript->stage, 25);
}

// The slot's summary gives the stage, turn and route; gFinalRoute is not saved and stays.
TEST_F(GameModeTest, LoadGameResumesTheSlot) {
    gSaveSlots[3] = SaveSlotHeader{17, 5, 9, 2};
    gSaveSlot = 3;
    gFinalRoute = 1;
    gStageCounter = 4;
    gStageOverride = 8;
    gCdTrack = 23;
    gGameMode = MODE_LOAD_GAME;
    GameFrame();
    EXPECT_EQ(gGameMode, MODE_STAGE);
    EXPECT_EQ(gStage, 17);
    EXPECT_EQ(gRouteChoice, 2);
    EXPECT_EQ(gNextStage, 18);
    EXPECT_EQ(gAltCostume, 0);
    EXPECT_EQ(gStageCounter, 4);
    EXPECT_EQ(gStageOverride, 0);
    EXPECT_EQ(gFinalRoute, 1);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_NE(gSaveLoadScreen, nullptr);
    ASSERT_NE(gStageScript, nullptr);
    EXPECT_EQ(gStageScript->startTurn, 5);

    // A slot index outside the seven slots reads an empty summary, never past the table.
    Drop(gStageScript);
    gSaveSlot = 7;
    gGameMode = MODE_LOAD_GAME;
    GameFrame();
    EXPECT_EQ(gStage, 0);
    gSaveSlots[3] = SaveSlotHeader{};
    gSaveSlot = 0;
}

// A damaged save is refused before the running stage is left: the stage script stays, the
// mode goes back to it, and the failure is reported.
TEST_F(GameModeTest, ADamagedSaveLeavesTheRunningStage) {
    SaveData save;
    save.header = {17, 5, 9, 0};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeSave(save, bytes));
    bytes.resize(bytes.size() - 1);  // cut inside the last block
    ASSERT_TRUE(PlatReplaceFile("MSAVE_02.KVD", bytes));
    gStageScript = new StageScript(12, 0);
    StageScript* running = gStageScript;
    gStage = 12;
    gSaveSlot = 1;
    gFatalErrorReported = false;
    gGameMode = MODE_LOAD_GAME;
    GameFrame();
    EXPECT_TRUE(gFatalErrorReported);
    EXPECT_EQ(gStageScript, running);
    EXPECT_EQ(gStage, 12);
    EXPECT_EQ(gGameMode, MODE_STAGE);
    gFatalErrorReported = false;
    gSaveSlot = 0;
    std::filesystem::remove("MSAVE_02.KVD");
}

TEST_F(GameModeTest, QuitToTitleAndTheEndingScenes) {
    gStageScript = new StageScript(12, 0);
    gTitleMenu = new TitleMenu;
    gGameMode = MODE_QUIT_TO_TITLE;
    GameFrame();
    EXPECT_EQ(gGameMode, MODE_TITLE);
    EXPECT_EQ(gStageScript, nullptr);
    EXPECT_NE(gTitleMenu, nullptr);
    EXPECT_EQ(gCdTrack, 23);

    // A finished ending hands over to a new title menu; the scene stays for the machine to delete.
    DeleteTitleMenu(gTitleMenu);
    gEndingScene = new EndingScene(1);
    gEndingScene->state = 0;
    gGameMode = MODE_ENDING;
    GameFrame();
    EXPECT_NE(gEndingScene, nullptr);
    EXPECT_NE(gTitleMenu, nullptr);
    EXPECT_EQ(gCdTrack, 13);
    EXPECT_EQ(gGameMode, MODE_TITLE);

    Drop(gEndingScene);
    gEndingScene = new EndingScene(3);
    gStage = 30;
    gStageOverride = 3;
    gGameMode = MODE_AFTER_ENDING;
    GameFrame();
    EXPECT_EQ(gEndingScene, nullptr);
    EXPECT_EQ(gGameMode, MODE_STAGE);
    EXPECT_EQ(gStageOverride, 0);
    ASSERT_NE(gStageScript, nullptr);
    EXPECT_EQ(gStageScript->stage, 30);
}

// A running mode whose scene object is missing does nothing that frame, and shows nothing.
TEST_F(GameModeTest, RunningModeWithoutItsSceneDoesNothing) {
    for (int32_t mode : {MODE_TITLE, MODE_WORLD_MAP, MODE_STAGE, MODE_MARKET, MODE_ENDING}) {
        gGameMode = mode;
        const uint32_t before = PlatTickCount();
        GameFrame();
        EXPECT_EQ(gGameMode, mode);
        EXPECT_EQ(PlatTickCount(), before) << "mode " << mode << " flipped";
    }
    // With its scene it runs and presents: a flip advances the virtual clock.
    gMarket = new Market(3);
    gGameMode = MODE_MARKET;
    const uint32_t before = PlatTickCount();
    GameFrame();
    EXPECT_EQ(PlatTickCount(), before + 16);
}

TEST_F(GameModeTest, LostPrimaryIsRestoredBeforeTheModeStep) {
    gGameMode = 0;
    PlatLoseDisplay();
    ASSERT_TRUE(PlatIsSurfaceLost(lpPrimary));
    GameFrame();
    EXPECT_FALSE(PlatIsSurfaceLost(lpPrimary));
    EXPECT_FALSE(PlatIsSurfaceLost(lpBuffer));
}

}  // namespace
