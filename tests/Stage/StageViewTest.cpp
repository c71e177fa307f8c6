// The stage view: camera commands, quake, hold, spell snapshot, background drawing, range
// tiles with the area preview, and the zoom.
#include <gtest/gtest.h>

#include "BattleUI/MagicEffects.h"
#include "Engine/Surface.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "StageTestEnv.h"
#include "Units/PartyUnitGroup.h"

namespace {

using stagetest::At;
using stagetest::PicturePixel;

// Stage 12: 17 x 20 tiles, 952 x 960 pixels; the camera ranges over 0..312 and 0..480.
class StageViewTest : public testing::TestWithParam<const char*> {
protected:
    StageViewTest() : env_(GetParam()) {}
    void SetUp() override {
        ASSERT_TRUE(WriteStageFiles(env_.root(), 12));
        gStageMap = new StageMap;
        gStageMap->LoadStage(12);
        ASSERT_TRUE(gStageMap->HasStage());
        map = gStageMap;
        gMagicEffects = new MagicEffects;
    }
    void TearDown() override {
        delete gMagicEffects;
        gMagicEffects = nullptr;
        delete gStageMap;
        gStageMap = nullptr;
        delete gBattleMenu;
        gBattleMenu = nullptr;
        delete gPartyUnitGroup;
        gPartyUnitGroup = nullptr;
    }
    // One camera step with the current command.
    void Step(uint32_t dt) {
        gFrameDelta = dt;
        map->UpdateCamera(gBattleCommand);
    }

    stagetest::StageEnv env_;
    StageMap* map = nullptr;
};

// Camera arithmetic does not depend on the pixel format.
class CameraTest : public StageViewTest {};

TEST_P(CameraTest, ScrollingMovesByTimeAndStopsAtTheEdges) {
    struct Case {
        int8_t command;
        double x, y, speed;
        uint32_t dt;
        double wantX, wantY;
    };
    const Case cases[] = {
        {BCMD_SCROLL_RIGHT, 0, 0, 0.5, 40, 20, 0},     {BCMD_SCROLL_RIGHT, 300, 0, 0.5, 40, 312, 0},
        {BCMD_SCROLL_LEFT, 10, 0, 0.5, 40, 0, 0},      {BCMD_SCROLL_DOWN, 0, 470, 0.5, 40, 0, 480},
        {BCMD_SCROLL_UP, 0, 5, 0.5, 40, 0, 0},         {BCMD_SCROLL_RIGHT, 0, 0, 1.5, 40, 60, 0},
        {BCMD_SCROLL_DOWN, 0, 0, 0.5, 400, 0, 200},  // no cap on the frame time
    };
    for (const Case& c : cases) {
        map->cameraX = c.x;
        map->cameraY = c.y;
        map->scrollSpeed = c.speed;
        gBattleCommand = c.command;
        Step(c.dt);
        EXPECT_DOUBLE_EQ(map->cameraX, c.wantX) << int(c.command) << " from " << c.x;
        EXPECT_DOUBLE_EQ(map->cameraY, c.wantY) << int(c.command) << " from " << c.y;
    }
}

TEST_P(CameraTest, GlideLandsExactlyAndEndsWhenBothAxesArrive) {
    map->cameraX = 0;
    map->cameraY = 100;
    SetCameraTarget(60, 400);
    EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE);
    for (int frame = 1; frame <= 20; ++frame) {
        EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE) << frame;
        Step(20);
        EXPECT_DOUBLE_EQ(map->cameraY, 100 + 15 * frame);
        EXPECT_DOUBLE_EQ(map->cameraX, std::min(15 * frame, 60));
    }
    EXPECT_DOUBLE_EQ(map->cameraY, 400);
    EXPECT_EQ(gBattleCommand, BCMD_NONE);

    SetCameraTarget(-50, 9999);
    EXPECT_EQ(map->targetX, 0);
    EXPECT_EQ(map->targetY, 480);
}

TEST_P(CameraTest, CommandWritersRespectTheStageSequence) {
    // A hold then a target: the hold finishes first, then the glide starts.
    HoldBattle(1000);
    EXPECT_EQ(gBattleCommand, BCMD_HOLD);
    SetCameraTarget(200, 200);
    EXPECT_EQ(gBattleCommand, BCMD_HOLD_THEN_GLIDE);
    Step(600);
    EXPECT_EQ(map->holdMs, 400);
    EXPECT_EQ(gBattleCommand, BCMD_HOLD_THEN_GLIDE);
    Step(500);
    EXPECT_EQ(map->holdMs, 0);
    EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE);

    // HoldBattle only below BCMD_QUAKE; it still sets the countdown and thaws.
    gBattleCommand = BCMD_QUAKE;
    map->frozen = 1;
    HoldBattle(500);
    EXPECT_EQ(gBattleCommand, BCMD_QUAKE);
    EXPECT_EQ(map->holdMs, 500);
    EXPECT_EQ(map->frozen, 0);

    // SetCameraTarget writes whatever the value; nothing else overwrites 21.
    gBattleCommand = BCMD_STAGE_SEQUENCE;
    HoldBattle(100);
    StartQuake();
    TakeSpellSnapshot();
    EXPECT_EQ(gBattleCommand, BCMD_STAGE_SEQUENCE);
    map->cameraX = map->targetX;
    map->cameraY = map->targetY;
    for (int8_t ending : {BCMD_CAMERA_GLIDE, BCMD_HOLD, BCMD_HOLD_THEN_GLIDE}) {
        map->holdMs = 0;
        map->UpdateCamera(ending);
        EXPECT_EQ(gBattleCommand, BCMD_STAGE_SEQUENCE) << int(ending);
    }
    gQuakeTimer = 5000;
    gQuakeStep = 6;  // the last step of row 0
    map->UpdateCamera(BCMD_QUAKE);
    EXPECT_EQ(gQuakeStep, 0);
    EXPECT_EQ(gBattleCommand, BCMD_STAGE_SEQUENCE);
    SetCameraTarget(0, 0);
    EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE);
}

TEST_P(CameraTest, QuakeStepsOncePerFrameAndReturnsToItsStart) {
    gMagicEffects->quakePattern = 2;
    gMagicEffects->quakeFilter = 0;  // a plain copy
    map->cameraX = 300;
    map->cameraY = 200;
    StartQuake();
    EXPECT_EQ(gBattleCommand, BCMD_QUAKE);
    EXPECT_EQ(map->shakeX, 10);
    EXPECT_EQ(map->shakeY, 10);
    // The work surface holds picture (290, 190)-(950, 690).
    VideoSurface* work = map->tempScreen->GetSurface();
    EXPECT_EQ(At(work, 0, 0), PicturePixel(*map, 290, 190));
    EXPECT_EQ(At(work, 659, 499), PicturePixel(*map, 949, 689));

    Step(20);
    EXPECT_DOUBLE_EQ(map->cameraX, 300);
    Step(15);  // 35 ms: past the first step's 30
    EXPECT_DOUBLE_EQ(map->cameraX, 292);
    EXPECT_DOUBLE_EQ(map->cameraY, 193);
    EXPECT_EQ(map->shakeX, 2);
    EXPECT_EQ(map->shakeY, 3);
    EXPECT_EQ(map->frozen, 1);

    Step(200);  // a long frame still applies one step
    EXPECT_EQ(gQuakeStep, 2);
    EXPECT_DOUBLE_EQ(map->cameraX, 300);
    for (int i = 0; i < 10 && gBattleCommand == BCMD_QUAKE; ++i) Step(30);
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_DOUBLE_EQ(map->cameraX, 300);
    EXPECT_DOUBLE_EQ(map->cameraY, 200);
    EXPECT_EQ(map->shakeX, 10);
    EXPECT_EQ(map->shakeY, 10);
    EXPECT_EQ(map->frozen, 0);
    EXPECT_EQ(gQuakeTimer, 0);
}

TEST_P(CameraTest, QuakeNearTheMapCornerShiftsTheCopy) {
    map->cameraX = 4;
    map->cameraY = 0;
    StartQuake();
    EXPECT_EQ(map->shakeX, 4);
    EXPECT_EQ(map->shakeY, 0);
    EXPECT_EQ(At(map->tempScreen->GetSurface(), 0, 0), PicturePixel(*map, 0, 0));
    // Shown at the shake offset, the copy is exactly the view.
    map->frozen = 1;
    map->Draw();
    EXPECT_EQ(At(lpBuffer, 0, 0), PicturePixel(*map, 4, 0));
    EXPECT_EQ(At(lpBuffer, 639, 479), PicturePixel(*map, 643, 479));
}

TEST_P(CameraTest, SnapshotWaitsForTheGlideThenFreezesTheCanvas) {
    gSpellSnapshotPending = 1;
    gBattleCommand = BCMD_CAMERA_GLIDE;
    TakeSpellSnapshot();
    EXPECT_EQ(gSpellSnapshotPending, 1);
    EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE);

    gBattleCommand = BCMD_NONE;
    map->shakeX = 7;
    At(lpBuffer, 0, 0) = 0x1234;
    At(lpBuffer, 639, 479) = 0x4321;
    TakeSpellSnapshot();
    EXPECT_EQ(gSpellSnapshotPending, 0);
    EXPECT_EQ(gBattleCommand, BCMD_SPELL_FREEZE);
    EXPECT_EQ(map->shakeX, 0);
    Step(16);
    EXPECT_EQ(map->frozen, 1);
    At(lpBuffer, 0, 0) = 0;
    map->Draw();
    EXPECT_EQ(At(lpBuffer, 0, 0), 0x1234);
    EXPECT_EQ(At(lpBuffer, 639, 479), 0x4321);
}

TEST_P(CameraTest, NothingMovesWithoutAStage) {
    StageMap empty;
    gStageMap = &empty;
    gBattleCommand = BCMD_NONE;
    SetCameraTarget(100, 100);
    ZoomAt(100, 100);
    empty.UpdateCamera(BCMD_SCROLL_RIGHT);
    empty.Draw();
    empty.DrawRangeTiles(3);
    StartQuake();
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_EQ(gZoomState, ZOOM_OFF);
    EXPECT_DOUBLE_EQ(empty.cameraX, 0);
    gStageMap = map;
}

INSTANTIATE_TEST_SUITE_P(Rgb565, CameraTest, testing::Values("565"));

// Drawing is checked in all three formats.
class ViewDrawTest : public StageViewTest {
protected:
    // The colour of frame f of the range tiles as loaded.
    uint16_t TileColor(uint32_t frame) const {
        return At(map->tileSprites->GetSurface(), static_cast<int>(frame) * kTileFrameWidth + 5, 5);
    }
    // The pixel inside the sprite of tile (c, r) on the screen (camera at 0, 0).
    static uint16_t TilePixel(int c, int r) { return At(lpBuffer, c * 56 + 16, r * 48 + 16); }
    void SetCell(int c, int r, int8_t direction, int8_t map8 = 1) {
        map->directionTable[r][c] = direction;
        map->mapGrid[r][c] = map8;
    }
};

TEST_P(ViewDrawTest, BackgroundLiveFlashedThenTinted) {
    map->cameraX = 100.7;
    map->cameraY = 33;
    map->Draw();
    EXPECT_EQ(At(lpBuffer, 0, 0), PicturePixel(*map, 100, 33));
    EXPECT_EQ(At(lpBuffer, 639, 479), PicturePixel(*map, 739, 512));

    map->flash = 1;
    map->tint = 1;
    map->Draw();
    EXPECT_EQ(map->flash, 0);
    // The tinting blit knows the two RGB layouts only; on BGR 565 it leaves the canvas.
    const bool rgb = gPixelFormat.redShift != 0;
    const uint16_t before = PicturePixel(*map, 110, 43);
    EXPECT_EQ(At(lpBuffer, 10, 10) | 1, rgb ? 0xFFFF : before | 1);
    map->Draw();  // the tint shows from the next frame on
    EXPECT_EQ(map->tint, 1);
    if (rgb) {
        EXPECT_EQ(At(lpBuffer, 10, 10), static_cast<uint16_t>((before & gPixelFormat.halfMask) >> 1));
    }
}

TEST_P(ViewDrawTest, MovementRangeLeavesOutOccupiedTilesButTheStart) {
    SetCell(2, 2, DIR_START);
    SetCell(3, 2, DIR_RIGHT, 1 + OCCUPY_PARTY);
    SetCell(1, 2, DIR_LEFT);
    SetCell(2, 3, DIR_DOWN, 1 + OCCUPY_ENEMY);
    map->rangeType = 1;
    gFrameDelta = 0;
    gTilePhase = 0;
    map->Draw();
    EXPECT_EQ(TilePixel(2, 2), TileColor(10));
    EXPECT_EQ(TilePixel(1, 2), TileColor(10));
    EXPECT_EQ(TilePixel(3, 2), PicturePixel(*map, 3 * 56 + 16, 2 * 48 + 16));
    EXPECT_EQ(TilePixel(2, 3), PicturePixel(*map, 2 * 56 + 16, 3 * 48 + 16));

    // Type 3 (showRange) draws occupied tiles too; the animation runs at 7 frames a second.
    map->rangeType = 0;
    map->showRange = 1;
    gFrameDelta = 500;
    map->Draw();
    EXPECT_EQ(TilePixel(3, 2), TileColor(33));
    EXPECT_EQ(TilePixel(2, 3), TileColor(33));

    // Nothing outside the party's phase.
    gTurnPhase = PHASE_ENEMY;
    map->Draw();
    EXPECT_EQ(TilePixel(2, 2), PicturePixel(*map, 2 * 56 + 16, 2 * 48 + 16));
}

TEST_P(ViewDrawTest, AreaPreviewMarksOnlyForOneDraw) {
    gBattleMenu = new BattleMenu;
    gPartyUnitGroup = new PartyUnitGroup;
    PLNODE member;
    member.col = 2;
    member.row = 2;
    gPartyUnitGroup->selected = &member;
    SetCell(2, 2, DIR_START);
    SetCell(1, 2, DIR_LEFT);
    SetCell(3, 2, DIR_RIGHT, 1 + OCCUPY_ENEMY);
    SetCell(2, 1, DIR_UP, 0);  // a wall: no tile, no mark kept
    SetCell(2, 3, 0);          // outside the fill: the area still shows there
    SetCell(4, 2, DIR_RIGHT);  // in range, outside the shape
    gPreviewShape = 1;
    map->rangeType = 1;
    gBattleMenu->cursorX = 2 * 56 + 20;
    gBattleMenu->cursorY = 2 * 48 + 20;
    map->Draw();
    EXPECT_EQ(TilePixel(2, 2), TileColor(40));
    EXPECT_EQ(TilePixel(1, 2), TileColor(40));
    EXPECT_EQ(TilePixel(3, 2), PicturePixel(*map, 3 * 56 + 16, 2 * 48 + 16));  // occupied, type 1
    EXPECT_EQ(TilePixel(2, 1), PicturePixel(*map, 2 * 56 + 16, 1 * 48 + 16));
    EXPECT_EQ(TilePixel(2, 3), TileColor(40));
    EXPECT_EQ(TilePixel(4, 2), TileColor(10));
    const int8_t expected[][3] = {{2, 2, DIR_START}, {1, 2, DIR_LEFT}, {3, 2, DIR_RIGHT}, {2, 1, DIR_UP}, {2, 3, 0}};
    for (const auto& e : expected) EXPECT_EQ(map->directionTable[e[1]][e[0]], e[2]) << int(e[0]) << "," << int(e[1]);

    // Centred on the skill unit, its own tile keeps its range frame.
    map->previewAtCursor = 0;
    map->skillUnit = &member;
    map->Draw();
    EXPECT_EQ(TilePixel(2, 2), TileColor(10));
    EXPECT_EQ(TilePixel(1, 2), TileColor(40));

    // Without a selected member there is no preview.
    gPartyUnitGroup->selected = nullptr;
    map->Draw();
    EXPECT_EQ(TilePixel(1, 2), TileColor(10));
}

TEST_P(ViewDrawTest, ZoomStretchesTheCanvasAndDimsTheBackground) {
    ZoomAt(600, 500);
    EXPECT_EQ(gBattleCommand, BCMD_CAMERA_GLIDE);
    EXPECT_EQ(map->targetX, 280);
    EXPECT_EQ(map->targetY, 260);
    EXPECT_EQ(gZoomState, ZOOM_START);
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 480; ++y) At(lpBuffer, x, y) = static_cast<uint16_t>(x + y * 3);

    // The start shows the previous frame again: the shown picture goes to the back buffer.
    At(lpPrimary, 5, 5) = 0x0ABC;
    StepZoom();
    EXPECT_EQ(map->tint, 1);
    EXPECT_EQ(gZoomState, ZOOM_IN);
    EXPECT_EQ(At(lpBackBuffer, 5, 5), 0x0ABC);

    for (int i = 0; i < 8; ++i) StepZoom();
    EXPECT_EQ(gZoomState, ZOOM_HELD);
    EXPECT_EQ(gZoomOriginX, 160);
    EXPECT_EQ(gZoomOriginY, 120);
    // Held at 320 x 240 around the middle, twice the size.
    StepZoom();
    EXPECT_EQ(At(lpBackBuffer, 0, 0), At(lpBuffer, 160, 120));
    EXPECT_EQ(At(lpBackBuffer, 639, 479), At(lpBuffer, 479, 359));
    EXPECT_EQ(map->tint, 1);

    gZoomState = ZOOM_OUT;
    for (int i = 0; i < 8; ++i) StepZoom();
    EXPECT_EQ(map->tint, 0);
    EXPECT_EQ(gZoomState, ZOOM_FINISH);
    EXPECT_EQ(gZoomOriginX, 0);
    EXPECT_EQ(gZoomOriginY, 0);
    StepZoom();
    EXPECT_EQ(gZoomState, ZOOM_OFF);
}

INSTANTIATE_TEST_SUITE_P(Formats, ViewDrawTest, testing::ValuesIn(stagetest::kFormats), stagetest::FormatName);

TEST_P(CameraTest, ZoomStepsCloseInOnTheNearEdge) {
    struct Case {
        int32_t x, y, stepX, stepY;
    };
    // The map is 952 x 960.
    const Case cases[] = {
        {600, 500, 20, 15}, {209, 500, 0, 15}, {210, 500, 20, 15}, {743, 500, 40, 15},
        {742, 500, 20, 15}, {600, 169, 20, 0}, {600, 791, 20, 30}, {100, 900, 0, 30},
    };
    for (const Case& c : cases) {
        ZoomAt(c.x, c.y);
        EXPECT_EQ(gZoomStepX, c.stepX) << c.x << "," << c.y;
        EXPECT_EQ(gZoomStepY, c.stepY) << c.x << "," << c.y;
        EXPECT_EQ(gZoomIndex, 0);
    }
}

}  // namespace
