// The save/load screen: its hot areas, the Yes/No protocol with its cancels, and the choices'
// effects (a save written, a load requested), on the sample tree's pictures.
#include <filesystem>

#include "Engine/Display.h"
#include "Engine/Surface.h"
#include "SceneTestEnv.h"
#include "Story/SaveFile.h"
#include "Story/SaveLoadScreen.h"

namespace {

// Drives a SaveLoadScreen one frame at a time with a cursor position and button states, then
// checks its hover, selection, kind and the globals and files it changes. Item numbers run through
// all the tests: 0 is nothing, slot n is item n + 2, and 11 and 12 are Yes and No. The save
// headers and the stage are globals and the save files land in the folder the suite shares, so
// each test starts from cleared headers and removes what it wrote.
class SaveLoadScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (SaveSlotHeader& slot : gSaveSlots) slot = {};
        screen = new SaveLoadScreen;
    }
    void TearDown() override {
        DeleteSaveLoadScreen(screen);
        // The save names are relative to the sample folder, so this must come before the base
        // TearDown changes the working directory back.
        for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) std::filesystem::remove(SaveFileName(slot));
        for (SaveSlotHeader& slot : gSaveSlots) slot = {};
        gStage = 0;
        SceneTest::TearDown();
    }
    // One frame at the cursor with the buttons given.
    void Frame(int32_t x, int32_t y, bool left = false, bool right = false) {
        // Input turns the last frame's buttons into the previous ones, so a new click needs a
        // frame with the button up before it.
        Input(0, 0, left, right);
        screen->cursorX = x;
        screen->cursorY = y;
        screen->Update();
        screen->Draw();
        EndFrame();
    }
    SaveLoadScreen* screen = nullptr;
};

TEST_F(SaveLoadScreenTest, TheHotAreasFollowTheirCellsAndGaps) {
    screen->kind = SAVE_SCREEN_SAVE;
    struct Case {
        int32_t x, y, item;
    };
    // Both edges of a row count: x 180 to 456 and, for slot 0, y 145 to 170. Rows repeat every 31
    // pixels, so y 171 to 175 is a gap, and slot 6 ends at 145 + 186 + 25 = 356.
    const Case rows[] = {
        {180, 145, 2}, {180, 170, 2}, {180, 171, 0}, {456, 145, 2}, {457, 145, 0}, {179, 145, 0},
        {300, 176, 3}, {300, 145 + 31 * 6 + 25, 8}, {300, 145 + 31 * 7, 0}, {300, 144, 0},
    };
    for (const Case& c : rows) {
        Frame(c.x, c.y);
        EXPECT_EQ(screen->hover, c.item) << c.x << "," << c.y;
    }
    Frame(180, 145, true);  // select slot 0
    ASSERT_EQ(screen->selected, 2);
    // With a slot selected, Yes covers x 280 to 330 and No 349 to 399, both y 247 to 263.
    const Case answers[] = {
        {280, 247, 11}, {330, 263, 11}, {331, 250, 0}, {348, 250, 0}, {349, 250, 12}, {399, 250, 12},
        {418, 250, 0},  {280, 264, 0},  {279, 250, 0}, {350, 246, 0},
    };
    for (const Case& c : answers) {
        Frame(c.x, c.y);
        EXPECT_EQ(screen->hover, c.item) << c.x << "," << c.y;
    }
}

TEST_F(SaveLoadScreenTest, ALoadScreenRefusesAnEmptySlotAndConfirmsAUsedOne) {
    gSaveSlots[3] = {4, 21, 5, 0};
    screen->kind = SAVE_SCREEN_LOAD;
    SkipEvents();
    Frame(200, 150, true);  // slot 0 is empty
    EXPECT_EQ(screen->selected, 0);
    EXPECT_EQ(Events("sound 36"), 0);
    // Releases the button over slot 3, so that the next frame is a new press.
    Frame(200, 150 + 31 * 3);
    Frame(200, 150 + 31 * 3, true);
    EXPECT_EQ(screen->selected, 5);
    EXPECT_EQ(Events("sound 36"), 1);
    // The selecting click is used up: Yes under the cursor is not pressed by it.
    Frame(290, 250, true);
    EXPECT_EQ(screen->kind, SAVE_SCREEN_LOAD);
    Frame(290, 250, false);
    Frame(290, 250, true);
    EXPECT_EQ(screen->kind, SAVE_SCREEN_CLOSED);
    EXPECT_EQ(gSaveSlot, 3);
    EXPECT_EQ(gGameMode, MODE_LOAD_GAME);
    EXPECT_EQ(screen->selected, 0);
    EXPECT_EQ(screen->hover, 0);
}

TEST_F(SaveLoadScreenTest, ARightClickOrEscapeCancelsTheChoiceAndIsUsedUp) {
    screen->kind = SAVE_SCREEN_SAVE;
    Frame(200, 150, true);
    ASSERT_EQ(screen->selected, 2);
    Frame(200, 150);
    Frame(200, 150, false, true);
    EXPECT_EQ(screen->selected, 0);
    // Input had set this to 0 for the frame, so the 1 comes from the screen using up the click.
    EXPECT_EQ(gMouseRightPrev, 1u);  // the owner sees no new right click
    EXPECT_EQ(screen->kind, SAVE_SCREEN_SAVE);
    Frame(200, 150);
    Frame(200, 150, true);
    Frame(360, 250);
    Frame(360, 250, true);  // No
    EXPECT_EQ(screen->selected, 0);
    EXPECT_EQ(screen->kind, SAVE_SCREEN_SAVE);
    // File numbers start at 1, so this is slot 0's file.
    EXPECT_FALSE(std::filesystem::exists("MSAVE_01.KVD"));
}

TEST_F(SaveLoadScreenTest, YesInASaveScreenWritesTheSlotAndCloses) {
    gStage = 5;
    screen->kind = SAVE_SCREEN_SAVE;
    Frame(200, 150 + 31);
    Frame(200, 150 + 31, true);
    Frame(290, 250);
    Frame(290, 250, true);
    EXPECT_EQ(screen->kind, SAVE_SCREEN_CLOSED);
    EXPECT_EQ(gSaveSlots[1].stage, 5);
    ASSERT_TRUE(std::filesystem::exists("MSAVE_02.KVD"));
    // A new screen reads the header back; an impossible header shows an empty slot.
    gSaveSlots[1] = {};
    // Slot 2's file is only four zero bytes.
    testsupport::WriteFile("MSAVE_03.KVD", std::string(4, '\0'));
    DeleteSaveLoadScreen(screen);
    screen = new SaveLoadScreen;
    EXPECT_EQ(gSaveSlots[1].stage, 5);
    EXPECT_EQ(gSaveSlots[2].stage, 0);
}

TEST_F(SaveLoadScreenTest, TheScreenDrawsItsPanelTitleAndHighlight) {
    screen->kind = SAVE_SCREEN_LOAD;
    ClearCanvas();
    Frame(200, 150 + 31 * 2);
    // Slot 2's row starts at 145 + 62 = 207, and its highlight is cut from the bar picture at y
    // 50.
    EXPECT_TRUE(CanvasShows(screen->bar->GetSurface(), 0, 50, 276, 25, 180, 145 + 62));
    const VideoSurface* title = screen->title->GetSurface();
    EXPECT_EQ(Pixel(lpBuffer, 76 + 40, 86 + 20), Pixel(title, 177 + 40, 20));  // the load half
}

}  // namespace
