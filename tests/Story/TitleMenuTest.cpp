#include <gtest/gtest.h>

#include "Engine/FatalError.h"
#include "Engine/Surface.h"
#include "SceneTestEnv.h"
#include "Stage/StageEnd.h"
#include "Story/SaveLoadScreen.h"
#include "Story/TitleMenu.h"
#include "Units/PartyData.h"

namespace {

using scenetest::SceneTest;

class TitleMenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        menu_ = new TitleMenu;
        gTitleMenu = menu_;
        gGameMode = MODE_TITLE;
    }
    void TearDown() override {
        DeleteTitleMenu(gTitleMenu);
        DeleteSaveLoadScreen(gSaveLoadScreen);
        SceneTest::TearDown();
    }
    // One title frame with the cursor placed first.
    void FrameAt(int32_t x, int32_t y, bool left = false, bool right = false) {
        menu_->cursorX = x;
        menu_->cursorY = y;
        Input(0, 0, left, right);
        menu_->Frame();
        EndFrame();
    }
    // The highlight strip of entry k (0..3) shows in a block away from any cursor.
    bool StripShown(int32_t k) const {
        return CanvasShows(menu_->sa_revert->GetSurface(), 150, 30 + 25 * k, 10, 25, 176, 277 + 30 * k);
    }
    // The middle of the mark, which has no transparent pixels.
    bool PanelMarkShown(int32_t d) const {
        const TitleMark& m = TitleMarkTable[d - 1];
        return CanvasShows(menu_->sel->GetSurface(), m.source.left + 31, m.source.top + 12, 10, 10, m.drawX + 31,
                           m.drawY + 12);
    }

    TitleMenu* menu_ = nullptr;
};

TEST_F(TitleMenuTest, ConstructionStateAndTheIllustrationChosenOncePerRun) {
    EXPECT_EQ(gStage, 999);
    EXPECT_EQ(gDifficulty, 2);
    EXPECT_EQ(menu_->cursorX, 320);
    EXPECT_EQ(menu_->cursorY, 240);
    ASSERT_GE(gTitlePicture, 0);
    ASSERT_LE(gTitlePicture, 4);
    const std::string name = "sa_" + std::to_string(gTitlePicture) + ".kvb";
    EXPECT_NE(menu_->sa_image->fileName.find(name), std::string::npos);
    const int32_t chosen = gTitlePicture;
    for (int i = 0; i < 3; ++i) {
        DeleteTitleMenu(gTitleMenu);
        menu_ = gTitleMenu = new TitleMenu;
        EXPECT_EQ(gTitlePicture, chosen);
        EXPECT_NE(menu_->sa_image->fileName.find(name), std::string::npos);
    }
    // The background and the illustration fill the screen, opaque.
    FrameAt(320, 240);
    EXPECT_TRUE(CanvasShows(menu_->sa->GetSurface(), 0, 100, 238, 100, 0, 100));
    EXPECT_TRUE(CanvasShows(menu_->sa_image->GetSurface(), 0, 300, 402, 100, 238, 300));
}

TEST_F(TitleMenuTest, EntryHotAreasExcludeTheirBorders) {
    struct Case {
        int32_t x, y;
        int32_t entry;  // -1 none
    };
    const Case cases[] = {{27, 278, 0},  {226, 300, 0}, {26, 290, -1}, {227, 290, -1}, {100, 277, -1}, {100, 301, -1},
                          {100, 307, -1}, {100, 308, 1}, {100, 330, 1}, {100, 338, 2}, {100, 360, 2},  {100, 368, 3},
                          {100, 390, 3}, {100, 391, -1}};
    for (const Case& c : cases) {
        FrameAt(c.x, c.y);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(StripShown(k), k == c.entry) << "cursor " << c.x << "," << c.y << " strip " << k;
    }
}

TEST_F(TitleMenuTest, HoverSoundPlaysTwiceOnEnteringAndResetsInTheGaps) {
    SkipEvents();
    FrameAt(100, 290);
    EXPECT_EQ(Events("sound 37"), 2);  // two copies at once
    SkipEvents();
    FrameAt(120, 295);
    EXPECT_EQ(Events("sound 37"), 0);  // still on an entry
    FrameAt(100, 320);
    EXPECT_EQ(Events("sound 37"), 0);  // from one entry to the next without a gap
    FrameAt(100, 304);
    EXPECT_EQ(menu_->hoverLatch, 0);
    FrameAt(100, 315);
    EXPECT_EQ(Events("sound 37"), 2);
}

TEST_F(TitleMenuTest, CursorStopsShortOfTheRightAndBottomEdges) {
    Input(5000, 5000);
    menu_->Frame();
    EndFrame();
    EXPECT_EQ(menu_->cursorX, 610);
    EXPECT_EQ(menu_->cursorY, 450);
    // Cut to 30 columns: the last screen column shows the background, not a cursor beyond it.
    EXPECT_EQ(Pixel(lpBuffer, 639, 452), Pixel(menu_->sa_image->GetSurface(), 401, 452));
    Input(-9000, -9000);
    menu_->Frame();
    EndFrame();
    EXPECT_EQ(menu_->cursorX, 0);
    EXPECT_EQ(menu_->cursorY, 0);
}

// Each button starts a new game at its difficulty; the mark follows the choice in that frame,
// and difficulty 4 has none.
TEST_F(TitleMenuTest, DifficultyButtonsStartTheNewGame) {
    const int32_t buttonX[4] = {260, 320, 380, 420};
    for (int32_t d = 1; d <= 4; ++d) {
        DeleteTitleMenu(gTitleMenu);
        menu_ = gTitleMenu = new TitleMenu;
        gGold = 500;
        gStageCounter = 7;
        gGameMode = MODE_TITLE;
        gMouseLeft = 0;  // the last choice's button goes up
        FrameAt(100, 290, true);
        EXPECT_EQ(menu_->difficultyOpen, 1);
        FrameAt(buttonX[d - 1], 303);
        EXPECT_EQ(gDifficulty, 2);
        EXPECT_TRUE(PanelMarkShown(2));
        SkipEvents();
        FrameAt(buttonX[d - 1], 303, true);
        EXPECT_EQ(gGameMode, MODE_NEXT_STAGE) << d;
        EXPECT_EQ(gDifficulty, d);
        EXPECT_EQ(gStage, 1);
        EXPECT_EQ(gGold, 0);
        EXPECT_EQ(gStageCounter, 0);
        EXPECT_EQ(Events("sound 59"), 1);
        for (int32_t m = 1; m <= 3; ++m) EXPECT_EQ(PanelMarkShown(m), m == d) << "choice " << d << " mark " << m;
    }
}

// The latch is shared with the entries: the click's entry left it set, so the first button
// sounds only once the cursor has been off the buttons.
TEST_F(TitleMenuTest, PanelHoverAndCancel) {
    FrameAt(100, 290, true);
    SkipEvents();
    FrameAt(250, 320);
    EXPECT_EQ(Events("sound 37"), 0);
    FrameAt(240, 320);
    FrameAt(250, 320);
    EXPECT_EQ(Events("sound 37"), 1);
    FrameAt(260, 320);
    EXPECT_EQ(Events("sound 37"), 1);  // the same button
    FrameAt(300, 320);                 // between buttons 1 and 2
    FrameAt(310, 320);
    EXPECT_EQ(Events("sound 37"), 2);
    FrameAt(310, 320, false, true);
    EXPECT_EQ(menu_->difficultyOpen, 0);
    EXPECT_EQ(gDifficulty, 2);
    EXPECT_EQ(gGameMode, MODE_TITLE);
}

// A cancel in the frame of a choice keeps the choice.
TEST_F(TitleMenuTest, ChoiceAndCancelInOneFrameKeepTheChoice) {
    FrameAt(100, 290, true);
    FrameAt(380, 320);
    FrameAt(380, 320, true, true);
    EXPECT_EQ(gGameMode, MODE_NEXT_STAGE);
    EXPECT_EQ(gDifficulty, 3);
}

TEST_F(TitleMenuTest, OpeningAndQuitEntriesStopTheMusic) {
    gCdTrack = 23;
    FrameAt(100, 345, true);
    EXPECT_EQ(gGameMode, MODE_OPENING);
    EXPECT_EQ(gCdTrack, 0);
}

// The title owns its load screen: it sets the kind and the cursor every frame, and a right
// click closes the whole screen (the press as it stood before the screen's own update).
TEST_F(TitleMenuTest, LoadEntryOpensTheLoadScreenAndARightClickClosesIt) {
    FrameAt(100, 315, true);
    EXPECT_EQ(menu_->loadOpen, 1);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    FrameAt(200, 160);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    EXPECT_EQ(gSaveLoadScreen->kind, SAVE_SCREEN_LOAD);
    EXPECT_EQ(gSaveLoadScreen->cursorX, 200);
    EXPECT_EQ(gSaveLoadScreen->cursorY, 160);
    FrameAt(200, 160, false, true);
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(menu_->loadOpen, 0);
    // Back on the entries.
    FrameAt(100, 290, true);
    EXPECT_EQ(menu_->difficultyOpen, 1);
}

TEST_F(TitleMenuTest, MissingPictureIsFatal) {
    testsupport::TempDir empty;
    std::filesystem::current_path(empty.path());
    SkipEvents();
    TitleMenu* broken = new TitleMenu;
    EXPECT_EQ(Events("fatal sa Surface Create failed."), 1);
    EXPECT_EQ(Events("fatal sel Surface Create failed."), 1);
    delete broken;
    std::filesystem::current_path(tree_->path());
    gFatalErrorReported = false;
}

}  // namespace
