// A new game played in process on the sample tree with scripted clicks: the first two stages
// are ended by hand (their battles need the party's commands), the road's short scenes 3, 4
// and 6 run by themselves, and the campaign reaches the market of stage 7, whose pages open
// through their tabs, and leaves it through the world map into stage 7.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Platform/Time.h"
#include "Platform/Window.h"
#include "SampleData.h"
#include "Shell/AppShell.h"
#include "Shell/GameMode.h"
#include "ShellTestEnv.h"
#include "Story/Market.h"
#include "Story/SaveLoadScreen.h"
#include "Story/StageScript.h"
#include "Story/WorldMap.h"

namespace {

class CampaignTest : public ShellTest {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        made_ = WriteSampleData(tree_->path());
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_);
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(tree_->path());
        // The title's new game, then a click every fourth frame.
        std::string input =
            testsupport::ReadFile(std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/new-game.input");
        for (int frame = 18; frame < 4002; frame += 4)
            input += std::to_string(frame) + " down left\n" + std::to_string(frame + 1) + " up left\n";
        ASSERT_NO_FATAL_FAILURE(StartGameShell(input));
        gGameMode = MODE_OPENING;
    }
    void TearDown() override {
        delete gStageScript;
        gStageScript = nullptr;
        delete gWorldMap;
        gWorldMap = nullptr;
        delete gMarket;
        gMarket = nullptr;
        DeleteSaveLoadScreen(gSaveLoadScreen);
        MainWndProc(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
        gGameMode = 0;
        CloseShell();
        std::filesystem::current_path(oldCwd_);
    }
    // Frames until the mode is reached (the battles of stages 1 and 2 are ended by hand).
    bool RunUntil(int32_t mode, int limit) {
        for (int i = 0; i < limit; ++i) {
            GameFrame();
            if (gGameMode == MODE_STAGE && gStageScript != nullptr) {
                played_.insert(gStageScript->stage);
                if (gStageScript->stage <= 2 && gStageScript->state != SCRIPT_END) gStageScript->state = SCRIPT_END;
            }
            if (gGameMode == mode) return true;
        }
        return false;
    }
    // Places the market's cursor and runs until the next scripted click has been seen.
    void ClickInMarket(int32_t x, int32_t y) {
        for (int i = 0; i < 4 && gGameMode == MODE_MARKET; ++i) {
            gMarket->cursorX = x;
            gMarket->cursorY = y;
            GameFrame();
        }
    }

    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool made_ = false;
    std::filesystem::path oldCwd_;
    std::set<int32_t> played_;
};

TEST_F(CampaignTest, NewGameReachesTheMarketOfStage7AndItsPages) {
    ASSERT_TRUE(RunUntil(MODE_MARKET, 3000));
    EXPECT_EQ(gStage, 7);
    EXPECT_EQ(played_, (std::set<int32_t>{1, 2, 3, 4, 6}));
    ASSERT_NE(gMarket, nullptr);
    EXPECT_EQ(gMarket->page, MARKET_PAGE_WELCOME);
    EXPECT_EQ(gCdTrack, 3);

    struct Tab {
        int32_t x, page;
        const char* picture;
    };
    for (const Tab& tab : {Tab{510, MARKET_PAGE_OUTFIT, "outfit"}, Tab{560, MARKET_PAGE_ITEM, "item"},
                           Tab{450, MARKET_PAGE_STATUS, "status"}}) {
        ClickInMarket(tab.x, 440);
        ASSERT_EQ(gMarket->page, tab.page) << tab.picture;
        ASSERT_NE(gMarket->pagePicture, nullptr);
        EXPECT_NE(gMarket->pagePicture->fileName.find(tab.picture), std::string::npos);
        // The page's picture is on the canvas, beside the background.
        const VideoSurface* page = gMarket->pagePicture->GetSurface();
        const int32_t left = tab.page == MARKET_PAGE_STATUS ? 50 : 4, top = tab.page == MARKET_PAGE_STATUS ? 22 : 5;
        for (int32_t y = 0; y < 3; ++y)
            EXPECT_EQ(reinterpret_cast<const uint16_t*>(lpBuffer->pixels + (top + 1 + y) * lpBuffer->pitch)[left + 2],
                      reinterpret_cast<const uint16_t*>(page->pixels + (1 + y) * page->pitch)[3])
                << tab.picture;
    }
    ClickInMarket(610, 440);
    EXPECT_EQ(gMarket->page, MARKET_PAGE_EXIT);
    ClickInMarket(300, 300);
    EXPECT_EQ(gGameMode, MODE_LEAVE_MARKET);
    ASSERT_TRUE(RunUntil(MODE_WORLD_MAP, 10));
    ASSERT_TRUE(RunUntil(MODE_STAGE, 400));
    ASSERT_NE(gStageScript, nullptr);
    EXPECT_EQ(gStageScript->stage, 7);
    EXPECT_EQ(gWorldMapX, 805);
    EXPECT_EQ(gWorldMapY, 645);
}

}  // namespace
