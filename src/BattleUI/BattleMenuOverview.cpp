// The whole-map overview: the stage map reduced to fit the screen, a blinking dot per unit, a
// pulsing frame for the part of the map that the screen would show around the cursor, and a
// left click that moves the camera there. A right click or Escape closes it
// (BattleMenuInput.cpp).
#include <algorithm>
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

double gOverviewPhase = 0.0;
double gOverviewBrightness = 0.0;
int32_t gOverviewRising = 1;

namespace {

// The frame pieces of cinfobox.kvb, in the band y 79..89.
constexpr PlatRect kTopEdge = {338, 79, 348, 83};
constexpr PlatRect kBottomEdge = {338, 83, 348, 87};
constexpr PlatRect kLeftEdge = {330, 79, 334, 89};
constexpr PlatRect kRightEdge = {334, 79, 338, 89};
constexpr PlatRect kTopLeft = {290, 79, 300, 89};
constexpr PlatRect kTopRight = {300, 79, 310, 89};
constexpr PlatRect kBottomLeft = {310, 79, 320, 89};
constexpr PlatRect kBottomRight = {320, 79, 330, 89};

// Dots of etc.kvs: a base frame plus the dot phase.
constexpr uint32_t kEnemyDot = 37;
constexpr uint32_t kPartyDot = 45;
constexpr uint32_t kAllyDot = 53;
constexpr double kDotRate = 0.007;        // frames per ms, 8 frames a cycle
constexpr double kBrightnessRate = 0.05;  // per ms, between 5 and 30

// A colour fill, clipped to the part of the canvas inside `clip`.
void Fill(PlatRect r, const PlatRect& clip, uint16_t colour) {
    r.left = std::max({r.left, clip.left, 0});
    r.top = std::max({r.top, clip.top, 0});
    r.right = std::min({r.right, clip.right, 640});
    r.bottom = std::min({r.bottom, clip.bottom, 480});
    if (lpBuffer != nullptr && r.left < r.right && r.top < r.bottom) PlatFill(lpBuffer, &r, colour);
}

}  // namespace

void BattleMenu::OpenOverview() {
    if (gStageMap == nullptr) return;
    const OverviewSize size = FitOverview(gStageMap->pixelWidth, gStageMap->pixelHeight);
    if (size.width <= 0 || size.height <= 0) return;  // no stage loaded: nothing to show
    overviewWidth = size.width;
    overviewHeight = size.height;
    // A tall map is 440 high at the top, a wide one 600 wide at the left; each centred across.
    if (size.height == 440) {
        overviewTop = 20;
        overviewLeft = 320 - overviewWidth / 2;
    } else {
        overviewLeft = 20;
        overviewTop = 240 - overviewHeight / 2;
    }
    overviewScale = static_cast<double>(overviewWidth) / gStageMap->pixelWidth;
    menuState = MENU_OVERVIEW;
}

void BattleMenu::DrawOverview() {
    if (gStageMap == nullptr || lpBuffer == nullptr) return;
    StageMap& map = *gStageMap;
    const int32_t L = overviewLeft;
    const int32_t T = overviewTop;
    const int32_t R = L + overviewWidth;
    const int32_t B = T + overviewHeight;
    const double s = overviewScale;
    const PlatRect canvas = {0, 0, 640, 480};

    if (map.overview != nullptr) PlatBltFast(lpBuffer, L, T, map.overview, nullptr, false);
    VideoSurface* pieces = unitCardPicture->GetSurface();
    auto stretch = [&](const PlatRect& source, PlatRect target) {
        if (pieces != nullptr && target.left < target.right && target.top < target.bottom)
            PlatBlt(lpBuffer, &target, pieces, &source, false);
    };
    stretch(kTopEdge, {L + 4, T - 4, R - 4, T});
    stretch(kBottomEdge, {L + 4, B, R - 4, B + 4});
    stretch(kLeftEdge, {L - 4, T + 4, L, B - 4});
    stretch(kRightEdge, {R, T + 4, R + 4, B - 4});

    gOverviewPhase += gFrameDelta * kDotRate;
    if (gOverviewPhase >= 8.0) gOverviewPhase -= 8.0;
    const auto phase = static_cast<uint32_t>(gOverviewPhase);
    Surface* dots = gBattleEffects != nullptr ? gBattleEffects->etcSet : nullptr;
    auto dot = [&](double x, double y, uint32_t frame) {
        if (dots != nullptr)
            dots->DrawFrame(DRAW_PLAIN, static_cast<int32_t>(x * s) + L, static_cast<int32_t>(y * s) + T, frame);
    };
    // Members still to act blink; those that have acted show a still dot.
    if (gPartyUnitGroup != nullptr)
        for (const PLNODE* u : gPartyUnitGroup->units) dot(u->x, u->y, u->acted != 0 ? kPartyDot : kPartyDot + phase);
    if (gAllyUnitGroup != nullptr)
        for (const PLNODE* u : gAllyUnitGroup->units) dot(u->x, u->y, kAllyDot + phase);
    if (gEnemyUnitGroup != nullptr)
        for (const ENNODE* u : gEnemyUnitGroup->units) dot(u->x, u->y, kEnemyDot + phase);

    if (gOverviewRising != 0) {
        gOverviewBrightness += gFrameDelta * kBrightnessRate;
        if (gOverviewBrightness > 30.0) gOverviewRising = 0;
    } else {
        gOverviewBrightness -= gFrameDelta * kBrightnessRate;
        if (gOverviewBrightness < 5.0) gOverviewRising = 1;
    }

    // The view: the screen's share of the map around the cursor, kept inside the overview.
    const auto vw = static_cast<int32_t>(640 * s);
    const auto vh = static_cast<int32_t>(480 * s);
    int32_t vx = cursorX - vw / 2;
    int32_t vy = cursorY - vh / 2;
    if (vx < L) vx = L;
    else if (vx + vw > R) vx = R - vw;
    if (vy < T) vy = T;
    else if (vy + vh > B) vy = B - vh;
    if (vx % 2 != 0) --vx;
    if (vy % 2 != 0) --vy;

    if (LeftClicked() && s > 0) {
        // The camera jumps; the rest of this frame is still drawn.
        const double maxX = std::max(0, map.pixelWidth - 640);
        const double maxY = std::max(0, map.pixelHeight - 480);
        map.cameraX = std::clamp((vx - L) / s, 0.0, maxX);
        map.cameraY = std::clamp((vy - T) / s, 0.0, maxY);
        menuState = MENU_IDLE;
    }

    // Every second line outside the view is shaded, each reaching 2 px further to each side.
    const PlatRect inside = {L, T, R, B};
    for (int32_t i = 1; vy - 2 * i >= T; ++i) Fill({vx - 2 * i, vy - 2 * i, vx + vw + 2 * i, vy - 2 * i + 1}, inside, 0);
    for (int32_t i = 1, row = vy + vh + 1; row < B; ++i, row += 2)
        Fill({vx - 2 * i, row, vx + vw + 2 * i, row + 1}, inside, 0);
    for (int32_t i = 1; vx - 2 * i >= L; ++i) Fill({vx - 2 * i, vy - 2 * i, vx - 2 * i + 1, vy + vh + 2 * i}, inside, 0);
    for (int32_t i = 1, column = vx + vw + 1; column < R; ++i, column += 2)
        Fill({column, vy - 2 * i, column + 1, vy + vh + 2 * i}, inside, 0);

    // The border pulses: its colour is the brightness taken as a raw pixel value.
    const auto border = static_cast<uint16_t>(static_cast<int32_t>(gOverviewBrightness));
    Fill({vx, vy, vx + vw, vy + 2}, canvas, border);
    Fill({vx, vy + vh - 2, vx + vw, vy + vh}, canvas, border);
    Fill({vx, vy, vx + 2, vy + vh}, canvas, border);
    Fill({vx + vw - 2, vy, vx + vw, vy + vh}, canvas, border);

    unitCardPicture->DrawRect(L - 6, T - 6, kTopLeft, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    unitCardPicture->DrawRect(R - 4, T - 6, kTopRight, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    unitCardPicture->DrawRect(L - 6, B - 4, kBottomLeft, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    unitCardPicture->DrawRect(R - 4, B - 4, kBottomRight, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
}
