/*
 * Moves the stage camera and prepares the filtered copies that can stand in for the live picture.
 * The free functions set gBattleCommand together with the target, hold time or copy it needs, and
 * StageMap::UpdateCamera then advances the given command by one frame. A glide, quake or hold ends
 * itself by writing the next command. The copy lives in tempScreen, frozen selects it for drawing,
 * and shakeX and shakeY say where the view begins inside it.
 */
#include "Stage/StageView.h"

#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/FrameClock.h"
#include "Engine/Surface.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"

int32_t gQuakeStep = 0;
int32_t gQuakeTimer = 0;
double gTilePhase = 0;
int32_t gPreviewShape = 0;
int32_t gZoomState = ZOOM_OFF;
int32_t gZoomStepX = 0;
int32_t gZoomStepY = 0;
int32_t gZoomIndex = 0;
int32_t gZoomOriginX = 0;
int32_t gZoomOriginY = 0;
double gSkillMarkFrame = 0;

namespace {

// Ends of glides, quakes and holds never cut a running stage sequence short.
void SetCommandBelowSequence(int8_t command) {
    // Relies on the numeric order of the commands: BCMD_STAGE_SEQUENCE and those above it are left
    // alone.
    if (gBattleCommand < BCMD_STAGE_SEQUENCE) gBattleCommand = command;
}

// Moves c toward t by step, landing exactly on t.
void GlideAxis(double& c, double t, double step) {
    // From 95 toward 100 with a step of 8 the sum 103 is cut back to 100. This exact landing is
    // what lets the glide compare camera and target with ==.
    if (c < t) {
        c += step;
        if (c >= t) c = t;
    } else if (c > t) {
        c -= step;
        if (c <= t) c = t;
    }
}

template <typename T>
T Clamp(T v, T low, T high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

void StepQuake(StageMap& map, double dt) {
    int32_t row = gMagicEffects != nullptr ? gMagicEffects->quakePattern : 0;
    if (row < 0 || row >= QUAKE_ROWS) row = 0;
    const QuakeStep* pattern = QuakeTable[row];

    gQuakeTimer += static_cast<int32_t>(dt);
    if (gQuakeStep < 0 || gQuakeStep >= QUAKE_STEPS) gQuakeStep = 0;
    // At most one step per frame, however long the frame: a slow frame stretches the pattern.
    const QuakeStep& step = pattern[gQuakeStep];
    if (step.time != 0 && gQuakeTimer > step.time) {
        // Camera and shake move together, so the live background and the filtered copy jump alike
        // when the pattern switches between them.
        map.cameraX += step.dx;
        map.shakeX += step.dx;
        map.cameraY += step.dy;
        map.shakeY += step.dy;
        map.frozen = step.freeze != 0 ? 1 : 0;
        ++gQuakeStep;
        if (gQuakeStep >= QUAKE_STEPS || pattern[gQuakeStep].time == 0) {
            gQuakeTimer = 0;
            gQuakeStep = 0;
            map.frozen = 0;
            SetCommandBelowSequence(BCMD_NONE);
        }
    }
    map.ClampCamera();
    // The copy is up to 20 pixels wider and higher than the canvas, so a larger offset would read
    // past its edge.
    map.shakeX = Clamp(map.shakeX, 0, 20);
    map.shakeY = Clamp(map.shakeY, 0, 20);
}

void StepHold(StageMap& map, double dt, int8_t endCommand) {
    // The hold ends only below zero: 32 ms with 16 ms frames goes to 16, 0 and -16, and endCommand
    // is set in the third frame.
    const int64_t left = static_cast<int64_t>(map.holdMs) - static_cast<int64_t>(dt);
    if (left < 0) {
        map.holdMs = 0;
        SetCommandBelowSequence(endCommand);
    } else {
        map.holdMs = static_cast<int32_t>(left);
    }
}

}  // namespace

void StageMap::UpdateCamera(int8_t command) {
    if (!HasStage()) return;
    const double dt = static_cast<double>(gFrameDelta);
    const double maxX = MaxCameraX();
    const double maxY = MaxCameraY();
    switch (command) {
    case BCMD_SCROLL_RIGHT:
        cameraX += dt * scrollSpeed;
        if (cameraX > maxX) cameraX = maxX;
        break;
    case BCMD_SCROLL_LEFT:
        cameraX -= dt * scrollSpeed;
        if (cameraX < 0) cameraX = 0;
        break;
    case BCMD_SCROLL_DOWN:
        cameraY += dt * scrollSpeed;
        if (cameraY > maxY) cameraY = maxY;
        break;
    case BCMD_SCROLL_UP:
        cameraY -= dt * scrollSpeed;
        if (cameraY < 0) cameraY = 0;
        break;
    case BCMD_CAMERA_GLIDE:
        // Both axes move at the same speed, so the shorter distance is done first and the rest of
        // the glide runs straight.
        GlideAxis(cameraY, targetY, dt * glideSpeed);
        GlideAxis(cameraX, targetX, dt * glideSpeed);
        if (cameraX == targetX && cameraY == targetY) SetCommandBelowSequence(BCMD_NONE);
        break;
    case BCMD_QUAKE:
        StepQuake(*this, dt);
        break;
    case BCMD_SPELL_FREEZE:
        // This command has no end here; it lasts until something else replaces it.
        frozen = 1;
        break;
    case BCMD_HOLD:
        StepHold(*this, dt, BCMD_NONE);
        break;
    case BCMD_HOLD_THEN_GLIDE:
        StepHold(*this, dt, BCMD_CAMERA_GLIDE);
        break;
    default:
        break;
    }
}

double StageMap::MaxCameraX() const { return pixelWidth > CANVAS_WIDTH ? pixelWidth - CANVAS_WIDTH : 0; }
double StageMap::MaxCameraY() const { return pixelHeight > CANVAS_HEIGHT ? pixelHeight - CANVAS_HEIGHT : 0; }

void StageMap::ClampCamera() {
    cameraX = Clamp(cameraX, 0.0, MaxCameraX());
    cameraY = Clamp(cameraY, 0.0, MaxCameraY());
}

void SetCameraTarget(int32_t x, int32_t y) {
    StageMap* map = gStageMap;
    // Without a stage there is no view to glide, and a glide that cannot end would stop
    // the units for good.
    if (map == nullptr || !map->HasStage()) return;
    // The target is kept to what the camera can reach: on a map 800 pixels wide a request for x =
    // 300 becomes 160.
    const int32_t maxX = static_cast<int32_t>(map->MaxCameraX());
    const int32_t maxY = static_cast<int32_t>(map->MaxCameraY());
    if (x < 0) x = 0;
    else if (x > maxX) x = maxX;
    if (y < 0) y = 0;
    else if (y > maxY) y = maxY;
    map->targetX = x;
    map->targetY = y;
    // A glide asked for during a plain hold is queued behind it instead of cutting it short.
    gBattleCommand = gBattleCommand == BCMD_HOLD ? BCMD_HOLD_THEN_GLIDE : BCMD_CAMERA_GLIDE;
    map->frozen = 0;
}

void HoldBattle(int32_t milliseconds) {
    if (gStageMap == nullptr) return;
    gStageMap->holdMs = milliseconds;
    gStageMap->frozen = 0;
    // BCMD_QUAKE and the commands above it keep running, although the hold time has already been
    // replaced.
    if (gBattleCommand < BCMD_QUAKE) gBattleCommand = BCMD_HOLD;
}

void StartQuake() {
    StageMap* map = gStageMap;
    if (map == nullptr || !map->HasStage() || map->tempScreen == nullptr) return;
    SetCommandBelowSequence(BCMD_QUAKE);
    map->shakeX = 10;
    map->shakeY = 10;
    int32_t left = static_cast<int32_t>(map->cameraX) - 10;
    int32_t top = static_cast<int32_t>(map->cameraY) - 10;
    // The copy normally starts 10 pixels before the view. With the camera at 4 it can only start
    // at map column 0, so the view begins 4 pixels into it.
    if (left < 0) {
        map->shakeX = static_cast<int32_t>(map->cameraX);
        left = 0;
    }
    if (top < 0) {
        map->shakeY = static_cast<int32_t>(map->cameraY);
        top = 0;
    }
    int32_t right = left + 660;
    int32_t bottom = top + 500;
    if (right > map->pixelWidth) right = map->pixelWidth;
    if (bottom > map->pixelHeight) bottom = map->pixelHeight;
    const uint32_t mode = gMagicEffects != nullptr ? static_cast<uint32_t>(gMagicEffects->quakeFilter) : 0;
    ColorFilterBlt(mode, PlatRect{left, top, right, bottom}, map->tempScreen->GetSurface(), map->picture->GetSurface());
}

void TakeSpellSnapshot() {
    // The snapshot waits for the glide: the frame tries again until the camera has arrived.
    if (gBattleCommand == BCMD_CAMERA_GLIDE) return;
    SetCommandBelowSequence(BCMD_SPELL_FREEZE);
    gSpellSnapshotPending = 0;
    StageMap* map = gStageMap;
    if (map == nullptr || map->tempScreen == nullptr || lpBuffer == nullptr) return;
    // This copy is the canvas itself with no margin, so any offset left from a quake would shift
    // the picture.
    map->shakeX = 0;
    map->shakeY = 0;
    const uint32_t mode = gMagicEffects != nullptr ? static_cast<uint32_t>(gMagicEffects->snapshotFilter) : 0;
    ColorFilterBlt(mode, PlatRect{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT}, map->tempScreen->GetSurface(), lpBuffer);
}
