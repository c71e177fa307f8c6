// The battle menu's drawing over whole stage frames: the growing popup, the hover sound, the
// phase banner with its turn digits and the cursor cut at the screen edge; and its pictures.
#include <gtest/gtest.h>

#include "BattleMenuTestEnv.h"

namespace menutest {
namespace {

TEST_F(BattleMenuTest, PopupGrowsFromTheCursorAndHighlightsOnlyWhenOpen) {
    struct Case {
        int x, y;
        bool left, up;  // the directions it grows in
    };
    for (const Case& c : {Case{100, 100, false, false}, Case{600, 400, true, true}, Case{574, 321, false, true},
                          Case{575, 320, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PutCursor(c.x, c.y);
        menu().OpenSystemMenu();
        const int before = CountSound(S_POINT);
        // The cursor rests on the first row while the popup grows.
        PutCursor(menu().popupX + 20, menu().popupY + 11 + 8);
        for (int frame = 1; frame <= 7; ++frame) {
            Frame();
            const int expected = std::min(static_cast<int>(frame * 16 * 0.6), 66);
            const PlatRect& r = menu().destRect;
            EXPECT_EQ(r.right - r.left, expected) << frame;
            EXPECT_EQ(r.bottom - r.top, std::min(static_cast<int>(148 * (frame * 16 * 0.6) / 66.0), 148)) << frame;
            EXPECT_EQ(c.left ? r.right : r.left, c.x);
            EXPECT_EQ(c.up ? r.bottom : r.top, c.y);
            EXPECT_EQ(gPopupGrowth.opening, frame < 7 ? 1 : 0) << frame;
            if (frame == 3) {
                EXPECT_EQ(expected, 28);  // 48 ms
            }
            // No row while it grows; the frame that draws it whole already highlights.
            EXPECT_EQ(gLastPopupRow, frame < 7 ? 0 : CODE_END_TURN) << frame;
            EXPECT_EQ(CountSound(S_POINT), before + (frame < 7 ? 0 : 1)) << frame;
        }
        Click(1);
    }
}

TEST_F(BattleMenuTest, PopupFrameStretchesItsWholeAreaAndNothingWithoutArea) {
    gPopupGrowth = {0.0, 200, 100, 1};
    gFrameDelta = 55;
    menu().DrawPopupFrame(CODE_SYSTEM_BASE);
    EXPECT_EQ(menu().destRect.right - menu().destRect.left, 33);
    EXPECT_EQ(menu().destRect.bottom - menu().destRect.top, 74);
    EXPECT_EQ(menu().sourceRect.top, 0);
    EXPECT_EQ(menu().sourceRect.bottom, 148);
    // Half the width shows every second column of the popup: its frame at both ends.
    VideoSurface* popup = menu().popupPicture->GetSurface();
    EXPECT_EQ(Pixel(lpBuffer, 200 + 16, 100 + 37), Pixel(popup, 33, 75));
    EXPECT_EQ(Pixel(lpBuffer, 200, 100 + 37), Pixel(popup, 1, 75));

    // The command popup grows upwards below its limit.
    gPopupGrowth = {0.0, 200, 400, 1};
    menu().DrawPopupFrame(CODE_COMMAND_BASE);
    EXPECT_EQ(menu().destRect.bottom, 400);
    EXPECT_EQ(menu().destRect.top, 400 - 52);
    EXPECT_EQ(menu().sourceRect.top, 149);

    // No width yet: nothing is drawn.
    PlatFill(lpBuffer, nullptr, 0x1234);
    gPopupGrowth = {0.0, 200, 100, 1};
    gFrameDelta = 0;
    menu().DrawPopupFrame(CODE_SYSTEM_BASE);
    for (int y = 98; y < 104; ++y)
        for (int x = 198; x < 204; ++x) EXPECT_EQ(Pixel(lpBuffer, x, y), 0x1234) << x << "," << y;
}

TEST_F(BattleMenuTest, HoverSoundOncePerNewRow) {
    PutCursor(100, 100);
    menu().OpenSystemMenu();
    Frames(7);
    const int start = CountSound(S_POINT);
    auto row = [](int r) { return 100 + 11 + 21 * r + 8; };
    PutCursor(110, row(0));
    Frames(3);
    EXPECT_EQ(CountSound(S_POINT), start + 1);
    // Straight onto the next row: the sound comes one frame after the change.
    PutCursor(110, row(1));
    Frame();
    EXPECT_EQ(CountSound(S_POINT), start + 1);
    EXPECT_EQ(gLastPopupRow, 0);
    Frame();
    EXPECT_EQ(CountSound(S_POINT), start + 2);
    Frames(3);
    EXPECT_EQ(CountSound(S_POINT), start + 2);
    // Off the popup and back onto the same row sounds again.
    PutCursor(400, 400);
    Frame();
    PutCursor(110, row(1));
    Frame();
    EXPECT_EQ(CountSound(S_POINT), start + 3);
    EXPECT_EQ(gLastPopupRow, CODE_CONDITIONS);
    // The lit row is drawn in place of the plain one, left of the cursor.
    EXPECT_TRUE(ShowsBlock(100, row(1) - 8, menu().popupPicture, {66, 32, 76, 53}));
}

TEST_F(BattleMenuTest, PhaseBannerWithTurnDigits) {
    struct Case {
        uint8_t phase;
        int32_t turn;
        int tens, ones;  // -1: no digits
    };
    const PlatRect newTurn = {0, 0, 40, 38};  // left of the digits drawn over it
    const PlatRect enemy = {136, 0, 250, 38};
    for (const Case& c : {Case{PHASE_PARTY_BANNER, 7, 0, 7}, Case{PHASE_PARTY_BANNER, 123, 2, 3},
                          Case{PHASE_ENEMY_BANNER, 7, -1, -1}}) {
        SCOPED_TRACE(c.turn);
        gTurnPhase = c.phase;
        menu().turn = c.turn;
        menu().menuState = MENU_PHASE_BANNER;
        PutCursor(20, 20);
        // Not yet at 1000 ms: the stage shows through.
        gBannerTime = 900;
        Frame();
        EXPECT_FALSE(ShowsBlock(263, 221, menu().bannerPicture, c.phase == PHASE_ENEMY_BANNER ? enemy : newTurn));
        gBannerTime = 1000;
        Frame();
        EXPECT_TRUE(ShowsBlock(263, 221, menu().bannerPicture, c.phase == PHASE_ENEMY_BANNER ? enemy : newTurn));
        if (c.tens >= 0) {
            EXPECT_TRUE(ShowsBlock(303, 221, menu().bannerPicture, {250 + 10 * c.tens, 0, 260 + 10 * c.tens, 38}));
            EXPECT_TRUE(ShowsBlock(313, 221, menu().bannerPicture, {250 + 10 * c.ones, 0, 260 + 10 * c.ones, 38}));
        }
        // Not over a camera glide.
        PlatFill(lpBuffer, nullptr, 0);
        gBattleCommand = BCMD_CAMERA_GLIDE;
        menu().Draw();
        gBattleCommand = BCMD_NONE;
        EXPECT_FALSE(ShowsBlock(263, 221, menu().bannerPicture, c.phase == PHASE_ENEMY_BANNER ? enemy : newTurn));
    }
    gTurnPhase = PHASE_PARTY;
    menu().menuState = MENU_IDLE;
}

TEST_F(BattleMenuTest, CursorShapesAndTheCutAtTheScreenEdge) {
    struct Case {
        int x, y;
        int32_t shape;
        int drawX, drawY;
    };
    for (const Case& c : {Case{300, 200, CURSOR_ARROW, 300, 200}, Case{639, 200, CURSOR_RIGHT, 609, 200},
                          Case{300, 479, CURSOR_DOWN, 300, 449}, Case{620, 460, CURSOR_ARROW, 620, 460}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PutCursor(c.x, c.y);
        gStageMap->cameraX = gStageMap->cameraY = 200;
        Frame();
        EXPECT_EQ(menu().cursorShape, c.shape);
        const int w = std::min(32, 640 - c.drawX);
        const int h = std::min(36, 480 - c.drawY);
        EXPECT_TRUE(ShowsBlock(c.drawX, c.drawY, menu().cursorPicture, {32 * c.shape, 0, 32 * c.shape + w, h}));
    }
    // The menus choose their own shapes.
    PutCursor(300, 200);
    menu().OpenSystemMenu();
    Frame();
    EXPECT_EQ(menu().cursorShape, CURSOR_MENU);
    menu().menuState = MENU_IDLE;
    gStageScript->state = SCRIPT_PRE_BATTLE;
    gStageScript->battleReady = 0;
    menu().Draw();
    EXPECT_EQ(menu().cursorShape, CURSOR_WAIT);
    gStageScript->state = SCRIPT_BATTLE;
}

TEST_F(BattleMenuTest, SmallNumbers) {
    struct Case {
        int32_t value;
        uint8_t right;
        int firstX;  // where the first digit lands
    };
    for (const Case& c : {Case{7, 1, 21}, Case{7, 0, 0}, Case{42, 1, 14}, Case{9999, 1, 0}}) {
        SCOPED_TRACE(c.value);
        PlatFill(lpBuffer, nullptr, 0);
        menu().DrawSmallNumber(100, 100, c.value, c.right);
        const int first = std::to_string(c.value)[0] - '0';
        EXPECT_TRUE(ShowsBlock(100 + c.firstX, 100, menu().unitCardPicture, {100 + 9 * first, 79, 109 + 9 * first, 89}));
        if (c.firstX > 0) {
            EXPECT_EQ(Pixel(lpBuffer, 100 + c.firstX - 1, 105), 0);
        }
    }
    PlatFill(lpBuffer, nullptr, 0);
    menu().DrawSmallNumber(100, 100, 10000, 1);
    EXPECT_TRUE(ShowsBlock(100, 100, menu().unitCardPicture, {348, 79, 370, 89}));
}

// The pictures as the constructor loads them: the face sheet patched from the alternate art
// from stage 25 on, and a missing picture reported by name.
TEST_F(BattleMenuTest, FaceSheetTakesTwoCellsFromTheAlternateArt) {
    Surface alternate(".\\Common\\Spr\\cinfo1.kvb", 0);
    Surface plain(".\\Common\\Spr\\cinfo0.kvb", 0);
    ASSERT_NE(Pixel(alternate.GetSurface(), 4, 4), Pixel(plain.GetSurface(), 4, 4));
    struct Case {
        int32_t stage, alt;
        bool type2Alt, type3Alt, type11Alt;
    };
    for (const Case& c : {Case{24, 0, false, false, false}, Case{25, 0, true, false, true}, Case{3, 1, true, true, true}}) {
        SCOPED_TRACE(c.stage);
        gStage = c.stage;
        gAltCostume = c.alt;
        BattleMenu fresh;
        VideoSurface* faces = fresh.facePicture->GetSurface();
        ASSERT_NE(faces, nullptr);
        // Inside each cell the panel colour tells the sheet it came from.
        auto fromAlt = [&](int type) {
            const int x = (type % 10) * 56 + 4;
            const int y = (type / 10) * 56 + 4;
            return Pixel(faces, x, y) == Pixel(alternate.GetSurface(), x, y);
        };
        EXPECT_EQ(fromAlt(2), c.type2Alt);
        EXPECT_EQ(fromAlt(3), c.type3Alt);
        EXPECT_EQ(fromAlt(11), c.type11Alt);
    }
    gStage = 1;
    gAltCostume = 0;
}

TEST_F(BattleMenuTest, MissingPictureIsReportedAndLoadingGoesOn) {
    const auto path = tree_->path() / "Common/Spr/tmenu.kvb";
    const std::string saved = testsupport::ReadFile(path);
    std::filesystem::remove(path);
    {
        BattleMenu fresh;
        EXPECT_EQ(fresh.itemStrips->GetSurface(), nullptr);
        EXPECT_NE(fresh.noticePicture->GetSurface(), nullptr);  // loaded after it
    }
    testsupport::WriteFile(path, saved);
    EXPECT_NE(Trace().find("fatal popup Surface Create failed."), std::string::npos);
}

}  // namespace
}  // namespace menutest
