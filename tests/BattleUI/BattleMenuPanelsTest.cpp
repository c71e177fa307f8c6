// The whole-map overview, the unit panels and list, the small digits and the system boxes over
// stage 1's battle.
#include <gtest/gtest.h>

#include <cstring>

#include "BattleMenuTestEnv.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/ConditionTextTable.h"
#include "Engine/Johab.h"
#include "Hardware/CdPlayer.h"
#include "Platform/Audio.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"

namespace menutest {
namespace {

class PanelsTest : public BattleMenuTest {
protected:
    // Draws one frame of the menu layer on its own, with the left button pressed when asked.
    void DrawMenu(bool press = false) {
        gMouseLeftPrev = 0;
        gMouseLeft = press ? 0x80 : 0;
        menu().Draw();
        gMouseLeft = 0;
    }
    static PlatRect Face(int type) { return {(type % 10) * 56, (type / 10) * 56, (type % 10) * 56 + 56, (type / 10) * 56 + 56}; }
    // Members of types 0, 1, 2, 4, ... on the first row, after the script's one.
    void AddMembers(int count) {
        const int types[] = {0, 1, 2, 4, 5, 6, 7, 8};
        for (int i = 0; i < count; ++i) gPartyUnitGroup->AddUnit(1 + i, 2, types[i], 2);
    }
    LPPLNODE Member(int k) {
        int i = 0;
        for (PLNODE* u : gPartyUnitGroup->units)
            if (++i == k) return u;
        return nullptr;
    }
};

TEST_F(PanelsTest, OpenOverviewFitsTheMapAndCentresIt) {
    struct Case {
        int32_t w, h, left, top, width, height;
    };
    const int32_t w0 = gStageMap->pixelWidth, h0 = gStageMap->pixelHeight;
    for (const Case& c : {Case{2000, 1000, 20, 90, 600, 300}, Case{1120, 960, 64, 20, 513, 440},
                          Case{13636, 10000, 21, 20, 599, 440}, Case{13637, 10000, 20, 21, 600, 439}}) {
        SCOPED_TRACE(c.w);
        gStageMap->pixelWidth = c.w;
        gStageMap->pixelHeight = c.h;
        menu().menuState = MENU_IDLE;
        menu().OpenOverview();
        EXPECT_EQ(menu().menuState, MENU_OVERVIEW);
        EXPECT_EQ(menu().overviewLeft, c.left);
        EXPECT_EQ(menu().overviewTop, c.top);
        EXPECT_EQ(menu().overviewWidth, c.width);
        EXPECT_EQ(menu().overviewHeight, c.height);
        EXPECT_DOUBLE_EQ(menu().overviewScale, static_cast<double>(c.width) / c.w);
    }
    gStageMap->pixelWidth = gStageMap->pixelHeight = 0;
    menu().menuState = MENU_IDLE;
    menu().OpenOverview();
    EXPECT_EQ(menu().menuState, MENU_IDLE);  // no stage: nothing to show
    gStageMap->pixelWidth = w0;
    gStageMap->pixelHeight = h0;
}

TEST_F(PanelsTest, OverviewClicksAtTheCornersMoveTheCameraWithinTheMap) {
    const int32_t W = gStageMap->pixelWidth, H = gStageMap->pixelHeight;
    ASSERT_GT(W, 640);
    menu().OpenOverview();
    const double s = menu().overviewScale;
    PutCursor(0, 0);
    gStageMap->cameraX = gStageMap->cameraY = 100;
    DrawMenu(true);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_DOUBLE_EQ(gStageMap->cameraX, 0.0);
    EXPECT_DOUBLE_EQ(gStageMap->cameraY, 0.0);

    menu().OpenOverview();
    PutCursor(639, 479);
    DrawMenu(true);
    EXPECT_LE(gStageMap->cameraX, W - 640.0);
    EXPECT_GE(gStageMap->cameraX, W - 640.0 - 2 / s);
    EXPECT_LE(gStageMap->cameraY, std::max(0, H - 480) + 0.0);

    // Without a press the overview stays and the camera too.
    menu().OpenOverview();
    gStageMap->cameraX = 50;
    DrawMenu(false);
    EXPECT_EQ(menu().menuState, MENU_OVERVIEW);
    EXPECT_DOUBLE_EQ(gStageMap->cameraX, 50.0);
}

TEST_F(PanelsTest, OverviewShadesEverySecondLineAndPulsesTheBorder) {
    menu().OpenOverview();
    const int L = menu().overviewLeft, T = menu().overviewTop;
    const int vw = static_cast<int>(640 * menu().overviewScale), vh = static_cast<int>(480 * menu().overviewScale);
    PutCursor(L + menu().overviewWidth / 2, T + menu().overviewHeight / 2);
    gOverviewBrightness = 10.0;
    gOverviewRising = 1;
    gFrameDelta = 16;
    DrawMenu();
    EXPECT_DOUBLE_EQ(gOverviewBrightness, 10.8);
    int vx = menu().cursorX - vw / 2, vy = menu().cursorY - vh / 2;
    vx -= vx % 2;
    vy -= vy % 2;
    VideoSurface* ov = gStageMap->overview;
    ASSERT_NE(ov, nullptr);
    // The border: the brightness as a raw pixel value.
    EXPECT_EQ(Pixel(lpBuffer, vx + vw / 2, vy), 10);
    EXPECT_EQ(Pixel(lpBuffer, vx, vy + vh / 2 + 1), 10);
    // Above the view every second row is black, the rows between show the map.
    EXPECT_EQ(Pixel(lpBuffer, vx + 5, vy - 2), 0);
    EXPECT_EQ(Pixel(lpBuffer, vx + 5, vy - 1), Pixel(ov, vx + 5 - L, vy - 1 - T));
    // Below, the first shaded row is one past the view.
    EXPECT_EQ(Pixel(lpBuffer, vx + 5, vy + vh + 1), 0);
    EXPECT_EQ(Pixel(lpBuffer, vx + 5, vy + vh + 2), Pixel(ov, vx + 5 - L, vy + vh + 2 - T));
    // Inside the view the map shows unshaded.
    EXPECT_EQ(Pixel(lpBuffer, vx + 5, vy + 5), Pixel(ov, vx + 5 - L, vy + 5 - T));

    // The brightness turns above 30 and again below 5.
    gOverviewBrightness = 29.5;
    DrawMenu();
    EXPECT_EQ(gOverviewRising, 0);
    gOverviewBrightness = 5.5;
    DrawMenu();
    EXPECT_EQ(gOverviewRising, 1);
}

TEST_F(PanelsTest, OverviewDotsBlinkOnlyForMembersStillToAct) {
    Surface* etc = gBattleEffects->etcSet;
    ASSERT_NE(etc, nullptr);
    menu().OpenOverview();
    PutCursor(639, 479);  // the view away from the dot
    const double s = menu().overviewScale;
    const int dx = static_cast<int>(member_->x * s) + menu().overviewLeft;
    const int dy = static_cast<int>(member_->y * s) + menu().overviewTop;
    auto dotAt = [&](double phase) {
        gOverviewPhase = phase;
        gFrameDelta = 0;
        DrawMenu();
        return Pixel(lpBuffer, dx - etc->GetFrameOffsetX(45) + 2, dy - etc->GetFrameOffsetY(45) + 2);
    };
    member_->acted = 0;
    EXPECT_NE(dotAt(0.0), dotAt(3.0));
    member_->acted = 1;
    EXPECT_EQ(dotAt(0.0), dotAt(3.0));
}

TEST(BarWidth, ClampedToTheStripAndNoneWithoutMaximum) {
    const int32_t cases[][3] = {{50, 100, 50}, {1, 3, 33}, {150, 100, 100}, {-5, 100, 0}, {5, 0, 0}, {5, -1, 0}, {0, 7, 0}};
    for (const auto& c : cases) EXPECT_EQ(BarWidth(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST_F(PanelsTest, SmallNumbersAlignAndLargeValuesShowTheGlyph) {
    Surface* card = menu().unitCardPicture;
    auto digit = [](int d) { return PlatRect{100 + 9 * d, 79, 109 + 9 * d, 89}; };
    PlatFill(lpBuffer, nullptr, 0x1111);
    menu().DrawSmallNumber(200, 100, 7, 1);
    EXPECT_TRUE(ShowsBlock(221, 100, card, digit(7)));
    menu().DrawSmallNumber(200, 150, 7, 0);
    EXPECT_TRUE(ShowsBlock(200, 150, card, digit(7)));
    menu().DrawSmallNumber(300, 100, 9999, 1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsBlock(300 + 7 * i, 100, card, digit(9)));
    menu().DrawSmallNumber(400, 100, 10000, 1);
    EXPECT_TRUE(ShowsBlock(400, 100, card, {348, 79, 370, 89}));
    EXPECT_FALSE(ShowsBlock(421, 100, card, digit(0)));
}

TEST_F(PanelsTest, HoverCardKeepsAwayFromTheCursorAndPicksItsStrip) {
    Surface* card = menu().unitCardPicture;
    const PlatRect party = {112, 89, 168, 96}, ally = {0, 89, 56, 96}, enemy = {56, 89, 112, 96};
    menu().hoveredAlly = member_;
    for (int cursor : {100, 500}) {
        PutCursor(cursor, 100);
        DrawMenu();
        const int x = cursor < 320 ? 425 : 20;
        EXPECT_TRUE(ShowsBlock(x + 3, 380 + 12, menu().facePicture, Face(member_->type))) << cursor;
        EXPECT_TRUE(ShowsBlock(x + 3, 380 + 68, card, party)) << cursor;
    }
    // An allied unit of a type the party has shows the party strip, another type the ally strip.
    PutCursor(500, 100);
    gAllyUnitGroup->AddUnit(5, 5, member_->type, 2, 3, 30, 10, 4, 10, 10, 10, 10, 10, 0, 0, 0, 0, 84, 84);
    gAllyUnitGroup->AddUnit(6, 5, 40, 2, 3, 30, 10, 4, 10, 10, 10, 10, 10, 0, 0, 0, 0, 84, 84);
    LPPLNODE other = gAllyUnitGroup->units.First();
    LPPLNODE same = other->next;
    menu().hoveredAlly = same;
    DrawMenu();
    EXPECT_TRUE(ShowsBlock(23, 448, card, party));
    menu().hoveredAlly = other;
    DrawMenu();
    EXPECT_TRUE(ShowsBlock(23, 448, card, ally));
    menu().hoveredAlly = nullptr;
    gEnemyUnitGroup->AddUnit(7, 5, 40, 2, 3, 30, 10, 4, 10, 10, 10, 10, 10, 0, 0, 0, 0, 84, 84);
    menu().hoveredEnemy = gEnemyUnitGroup->units.First();
    DrawMenu();
    EXPECT_TRUE(ShowsBlock(23, 448, card, enemy));
    // A clicked enemy opens its panel in the quarter away from it instead.
    menu().clickedEnemy = menu().hoveredEnemy;
    gStageMap->cameraX = gStageMap->cameraY = 0;
    DrawMenu();
    const int px = 20 + (menu().clickedEnemy->x < 320 ? 330 : 0), py = 20 + (menu().clickedEnemy->y < 240 ? 180 : 0);
    EXPECT_TRUE(ShowsBlock(px + 23, py + 45, menu().facePicture, Face(40)));
    menu().clickedEnemy = menu().hoveredEnemy = nullptr;
}

TEST_F(PanelsTest, UnitListGapFifthCardAndClippedNinth) {
    AddMembers(8);  // nine members in all
    menu().menuState = MENU_UNIT_LIST;
    // A click in the gap between two cards does nothing.
    PutCursor(126 + 50, 70 + 87 + 82);
    DrawMenu(true);
    EXPECT_EQ(menu().menuState, MENU_UNIT_LIST);
    EXPECT_EQ(gBattleCommand, BCMD_NONE);

    // Every card is drawn; the ninth reaches past the bottom and is cut there.
    PutCursor(600, 10);
    PlatFill(lpBuffer, nullptr, 0x2222);
    DrawMenu();
    EXPECT_TRUE(ShowsBlock(324 + 3, 70 + 12, menu().facePicture, Face(Member(5)->type)));
    EXPECT_NE(Pixel(lpBuffer, 324 + 2, 418 + 2), 0x2222);
    EXPECT_NE(Pixel(lpBuffer, 324 + 2, 479), 0x2222);

    // The fifth card, first of the right column, centres the camera on the fifth member.
    LPPLNODE fifth = Member(5);
    PutCursor(324 + 20, 70 + 20);
    gStageMap->targetX = gStageMap->targetY = -1;
    DrawMenu(true);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE);
    const int h = fifth->sprites != nullptr ? fifth->sprites->GetFrameHeight(0) : 0;
    EXPECT_EQ(gStageMap->targetX, std::clamp(static_cast<int>(fifth->x) - 320, 0, gStageMap->pixelWidth - 640));
    EXPECT_EQ(gStageMap->targetY,
              std::clamp(static_cast<int>(fifth->y) - 240 - h / 2, 0, std::max(0, gStageMap->pixelHeight - 480)));
}

TEST_F(PanelsTest, QuitAndRestartBoxesHoverTheirButtonsAndAct) {
    struct Case {
        int8_t state;
        int32_t mode;
        void (BattleMenu::*run)();
        Surface* picture;
    };
    for (const Case& c : {Case{MENU_QUIT, MODE_QUIT_TO_TITLE, &BattleMenu::RunQuitBox, menu().quitPicture},
                          Case{MENU_RESTART, MODE_RETRY_STAGE, &BattleMenu::RunRestartBox, menu().restartPicture}}) {
        SCOPED_TRACE(int(c.state));
        auto run = [&](bool press) {
            gMouseLeftPrev = 0;
            gMouseLeft = press ? 0x80 : 0;
            (menu().*c.run)();
            gMouseLeft = 0;
        };
        menu().menuState = c.state;
        gBoxHover = 0;
        // The 18-px gap between the buttons hovers nothing.
        PutCursor(280 + 60, 250);
        run(false);
        EXPECT_EQ(gBoxHover, 0);
        const int points = CountSound(S_POINT);
        PutCursor(280 + 75, 250);
        run(false);
        run(false);
        EXPECT_EQ(gBoxHover, 2);
        EXPECT_EQ(CountSound(S_POINT), points + 1);
        EXPECT_TRUE(ShowsBlock(350, 247, c.picture, {187, 16, 237, 32}));
        run(true);
        EXPECT_EQ(menu().menuState, MENU_IDLE);
        EXPECT_EQ(gGameMode, MODE_STAGE);
        menu().menuState = c.state;
        PutCursor(290, 250);
        run(false);
        EXPECT_TRUE(ShowsBlock(280, 247, c.picture, {187, 0, 237, 16}));
        run(true);
        EXPECT_EQ(gGameMode, c.mode);
        gGameMode = MODE_STAGE;
    }
    menu().menuState = MENU_IDLE;
}

TEST_F(PanelsTest, OptionsSlidersActWhileHeldAndTheFastButton) {
    gCdPlayer = new CdPlayer;
    gMusicOn = 1;
    gCdTrack = 5;
    menu().menuState = MENU_OPTIONS;
    auto drag = [&](int x, int y) {
        PlatAdvanceVirtualClock(1000);  // earlier clicks have ended
        PlatAudioAdvance();
        PutCursor(x, y);
        gMouseLeftPrev = 0x80;  // held, no fresh press
        gMouseLeft = 0x80;
        menu().Draw();
        gMouseLeft = gMouseLeftPrev = 0;
    };
    // Music to the far left stops the CD; back to the right plays the current track, now 0.
    drag(306, 210);
    EXPECT_EQ(gMusicOn, 0u);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_EQ(gCdPlayer->GetVolume(), 512u);
    drag(305 + 100, 210);
    EXPECT_EQ(gMusicOn, 1u);
    EXPECT_EQ(gCdElapsed, 0u);
    EXPECT_EQ(gCdPlayer->GetVolume(), 100u * 512);
    EXPECT_NE(Trace().find("cd stop"), std::string::npos);

    // The sound level clicks on every change and not while it stays.
    const int clicks = CountSound(S_CLICK);
    drag(305 + 60, 230);
    EXPECT_EQ(gSoundManager->GetWaveVolume() >> 16, 60u * 512);
    EXPECT_EQ(gSoundOn, 1u);
    drag(305 + 60, 230);
    drag(305 + 61, 230);
    EXPECT_EQ(CountSound(S_CLICK), clicks + 2);
    drag(305 + 1, 230);
    EXPECT_EQ(gSoundOn, 0u);
    // Without a device the level moves but effects stay off.
    PlatSoundDevice* device = gSoundManager->dsound;
    gSoundManager->dsound = nullptr;
    drag(305 + 90, 230);
    EXPECT_EQ(gSoundOn, 0u);
    EXPECT_EQ(gSoundManager->GetWaveVolume() >> 16, 90u * 512);
    gSoundManager->dsound = device;
    drag(305 + 90, 230);
    EXPECT_EQ(gSoundOn, 1u);

    // The fast and slow buttons act on a press, at once.
    PutCursor(300, 250);
    DrawMenu(true);
    EXPECT_EQ(gFastScroll, 1);
    EXPECT_DOUBLE_EQ(gStageMap->scrollSpeed, 1.5);
    PutCursor(500, 400);
    DrawMenu();
    EXPECT_TRUE(ShowsBlock(289, 241, menu().optionsPicture, {85, 105, 148, 122}));
    PutCursor(380, 250);
    DrawMenu(true);
    EXPECT_EQ(gFastScroll, 0);
    EXPECT_DOUBLE_EQ(gStageMap->scrollSpeed, 0.5);
    menu().menuState = MENU_IDLE;
    delete gCdPlayer;
    gCdPlayer = nullptr;
}

TEST_F(PanelsTest, ConditionsShowTheStageLinesAndTheTableIsComplete) {
    EXPECT_STREQ(ConditionTextTable[0], "");
    for (int id = 1; id < CONDITION_TEXT_COUNT; ++id) EXPECT_GT(std::strlen(ConditionTextTable[id]), 0u) << id;
    EXPECT_STREQ(ConditionTextTable[21], JOHAB("아군의 전멸"));
    menu().menuState = MENU_CONDITIONS;
    PlatFill(lpBuffer, nullptr, 0);
    DrawMenu();
    EXPECT_TRUE(ShowsBlock(188, 145, menu().conditionPicture, {1, 0, 264, 15}));
    menu().menuState = MENU_IDLE;
}

TEST_F(PanelsTest, EscapeInTheSaveBoxClosesItEvenWithAChoicePending) {
    Key(KEY_F1, true);
    Frame();
    Key(KEY_F1, false);
    ASSERT_EQ(menu().menuState, MENU_SAVE);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    TapKey(KEY_ESCAPE);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_EQ(gSaveLoadScreen, nullptr);
}

}  // namespace
}  // namespace menutest
