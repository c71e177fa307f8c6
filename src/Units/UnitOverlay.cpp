/*
 * Turns unit state into entries of the draw queue. FrameOnScreen converts a map point to the feet
 * point on screen and rejects sprites outside the view; the overlays take such a screen point as
 * sx, sy. BarCut, StatusIconFrame and UnitBodyDrawMode only compute a value and queue nothing.
 * Bars and icons are skipped while their sprite set is not loaded.
 */
#include "Units/UnitOverlay.h"

#include <algorithm>

#include "BattleUI/BattleEffects.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Units/CombatAccess.h"
#include "Units/PartyUnitGroup.h"
#include "Units/PartyUnitRecord.h"

int32_t BarCut(int32_t value, int32_t maximum) {
    // The share is kept to the bar before it is cut to whole pixels: hit points far above the
    // maximum (a save may hold them) fill the bar without leaving the int range.
    const double share = maximum > 0 ? std::clamp(static_cast<double>(value) / maximum * 24, 0.0, 24.0) : 0;
    // Truncation favours an empty bar: 50 of 100 cuts 12, but 1 of 100 is a share of 0.24 and cuts
    // all 24.
    return 24 - static_cast<int32_t>(share);
}

void QueueUnitBars(int32_t sx, int32_t sy, int32_t hp, int32_t maxHp, int32_t mp, int32_t maxMp,
                   int32_t markerFrame) {
    if (gBattleEffects == nullptr || gBattleEffects->etcSet == nullptr) return;
    Surface* etc = gBattleEffects->etcSet;
    if (markerFrame >= 0) QueueDraw(0, 830, sx, sy - 57, static_cast<uint32_t>(markerFrame), etc);
    QueueDraw(0, 800, sx, sy, 62, etc);
    QueueDrawPart(0, 810, sx, sy, 0, 0, -BarCut(hp, maxHp), 0, 63, etc);
    QueueDrawPart(0, 820, sx, sy, 0, 0, -BarCut(mp, maxMp), 0, 64, etc);
}

void QueueBuffIcons(const PLNODE& unit, int32_t sx, int32_t sy) {
    static constexpr int32_t kBuffIconBase[5] = {66, 69, 72, 75, 78};  // by buff pair
    if (gBattleEffects == nullptr || gBattleEffects->etcSet == nullptr) return;
    const int32_t turn = combat::CurrentTurn();
    for (int pair = BUFF_ATTACK; pair <= BUFF_AGILITY; ++pair) {
        const int32_t expiry = unit.buffs[pair].expiry;
        // For pair 0 with expiry 7 on turn 5, two turns remain and the frame is 66 + 3 - 2 = 67;
        // with one turn left it is 68.
        if (expiry == 0) continue;
        // In 64 bits: a saved expiry far from the turn names no icon (and no frame of the set).
        const int64_t frame = int64_t{kBuffIconBase[pair]} + 3 - (int64_t{expiry} - turn);
        if (frame < 0 || frame > INT32_MAX) continue;
        QueueDraw(0, 800, sx, sy, static_cast<uint32_t>(frame), gBattleEffects->etcSet);
    }
}

int32_t StatusIconFrame(int32_t status, double iconFrame) {
    if (status < 1 || status > 4) return -1;
    // Six frames per status: status 1 starts at 16 and status 4 at 34, so an icon frame of 5.9
    // truncates to 5 and gives 21 or 39.
    const int32_t frame = static_cast<int32_t>(iconFrame) + 10 + 6 * status;
    return frame < 16 || frame > 39 ? -1 : frame;
}

void QueueStatusIcon(int32_t status, double iconFrame, int32_t x, int32_t y) {
    if (gBattleEffects == nullptr || gBattleEffects->emotionSet == nullptr) return;
    const int32_t frame = StatusIconFrame(status, iconFrame);
    if (frame < 0) return;
    QueueDraw(0, y + 50, x, y, static_cast<uint32_t>(frame), gBattleEffects->emotionSet);
}

bool FrameOnScreen(const Surface* set, int32_t n, double x, double y, int32_t& sx, int32_t& sy) {
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (set == nullptr || gStageMap == nullptr || n < 0 || static_cast<uint32_t>(n) >= set->GetFrameCount())
        return false;
    const int32_t offX = set->GetFrameOffsetX(n);
    const int32_t offY = set->GetFrameOffsetY(n);
    // First the image's top left corner, needed for the bounds test; the offsets are added back
    // afterwards. With x 500, offset 30 and camera 200 the corner is 270 and the feet point 300.
    sx = static_cast<int32_t>(x - offX - gStageMap->cameraX);
    sy = static_cast<int32_t>(y - offY - gStageMap->cameraY);
    if (sx >= 640 || sx + set->GetFrameWidth(n) < 0 || sy >= 480 || sy + set->GetFrameHeight(n) < 0) return false;
    sx += offX;
    sy += offY;
    return true;
}

int16_t UnitBodyDrawMode(const StageMap& map, bool casting, bool walking, int32_t col, int32_t row) {
    if (casting) return DRAW_BRIGHTEN;
    const int8_t t = GridCell(map.transeInfo, col, row);
    // A value of 2 makes only a walking unit translucent; 3 or more does so even when it stands
    // still.
    return t > 2 || (t > 1 && walking) ? DRAW_TRANSLUCENT : DRAW_PLAIN;
}

void QueueSkillMark(const StageMap& map, bool skillStarting, int32_t sx, int32_t sy) {
    // The margins let a point left of or above the screen pass, and the clamp then draws it at the
    // edge: sx -100 is queued at 0.
    if (gZoomState == ZOOM_START && skillStarting && sx + 142 >= 0 && sx < 640 && sy + 85 >= 0 && sy < 480) {
        QueueDraw(DRAW_ADDITIVE, 0, std::max(sx, 0), std::max(sy, 0), static_cast<uint32_t>(gSkillMarkFrame),
                  map.stageName);
    }
}

void QueueSkillSprite(double x, double y, double frame) {
    if (gStageMap == nullptr || gPartyUnitGroup == nullptr) return;
    Surface* set = gPartyUnitGroup->skillSprites;
    const int32_t n = static_cast<int32_t>(frame);
    int32_t sx = 0;
    int32_t sy = 0;
    // Also rejects a missing set or a frame number past its end, so sx and sy are valid below.
    if (!FrameOnScreen(set, n, x, y, sx, sy)) return;
    QueueDraw(DRAW_PLAIN, sy + 20, sx, sy, static_cast<uint32_t>(n), set);
}
