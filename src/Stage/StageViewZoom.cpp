// The zoom that magnifies an action: 8 frames in, held at twice the size, 8 frames out.
#include <algorithm>

#include "Engine/Display.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"

namespace {

// Stretches the canvas rectangle onto the whole back buffer.
void StretchToBackBuffer(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (lpBuffer == nullptr || lpBackBuffer == nullptr) return;
    const PlatRect source = {std::max(left, 0), std::max(top, 0), std::min(right, CANVAS_WIDTH), std::min(bottom, CANVAS_HEIGHT)};
    const PlatRect whole = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
    PlatBlt(lpBackBuffer, &whole, lpBuffer, &source, false);
}

// The states that draw nothing present the flipping chain's other buffer, which holds the
// frame before last; copying the shown picture back keeps the previous frame on screen.
void KeepShownFrame() {
    if (lpPrimary == nullptr || lpBackBuffer == nullptr) return;
    PlatBltFast(lpBackBuffer, 0, 0, lpPrimary, nullptr, false);
}

int32_t ZoomIndex() { return std::clamp(gZoomIndex, 0, ZOOM_STEPS - 1); }

}  // namespace

void ZoomAt(int32_t x, int32_t y) {
    StageMap* map = gStageMap;
    if (map == nullptr || !map->HasStage()) return;
    SetCameraTarget(x - 320, y - 240);
    // A point near a map edge cannot be centred: the zoom closes in on that side instead.
    gZoomStepX = x + 210 > map->pixelWidth ? 40 : (x < 210 ? 0 : 20);
    gZoomStepY = y + 170 > map->pixelHeight ? 30 : (y < 170 ? 0 : 15);
    gZoomIndex = 0;
    gZoomOriginX = 0;
    gZoomOriginY = 0;
    gZoomState = ZOOM_START;
    gSkillMarkFrame = 0;
}

void StepZoom() {
    switch (gZoomState) {
    case ZOOM_START:
        gSkillMarkFrame = 15;
        if (gStageMap != nullptr) gStageMap->tint = 1;
        gZoomState = ZOOM_IN;
        KeepShownFrame();
        break;
    case ZOOM_IN: {
        const int32_t index = ZoomIndex();
        const int32_t left = gZoomOriginX + gZoomStepX;
        const int32_t top = gZoomOriginY + gZoomStepY;
        const int32_t right = std::min(left + ZoomWidthTable[index], CANVAS_WIDTH);
        const int32_t bottom = std::min(top + ZoomHeightTable[index], CANVAS_HEIGHT);
        gZoomOriginX = left;
        gZoomOriginY = top;
        StretchToBackBuffer(left, top, right, bottom);
        if (index == ZOOM_STEPS - 1) gZoomState = ZOOM_HELD;
        else gZoomIndex = index + 1;
        break;
    }
    case ZOOM_HELD: {
        const int32_t index = ZoomIndex();
        StretchToBackBuffer(gZoomOriginX, gZoomOriginY, gZoomOriginX + ZoomWidthTable[index],
                            gZoomOriginY + ZoomHeightTable[index]);
        break;
    }
    case ZOOM_OUT: {
        if (gStageMap != nullptr) gStageMap->tint = 0;
        const int32_t index = ZoomIndex();
        StretchToBackBuffer(gZoomOriginX, gZoomOriginY, gZoomOriginX + ZoomWidthTable[index],
                            gZoomOriginY + ZoomHeightTable[index]);
        gZoomOriginX -= gZoomStepX;
        gZoomOriginY -= gZoomStepY;
        if (index == 0) gZoomState = ZOOM_FINISH;
        else gZoomIndex = index - 1;
        break;
    }
    case ZOOM_FINISH:
        gZoomState = ZOOM_OFF;
        KeepShownFrame();
        break;
    default:
        break;
    }
}
