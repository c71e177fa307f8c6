// The opening of a stage: the stage name in six bands, then the victory and defeat
// condition panels sliding in from the right and revealing their texts.
#include <algorithm>

#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageInfoTable.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Stage/StageSequenceFrame.h"
#include "Story/ScriptActors.h"

namespace {

constexpr int32_t kNameBand = 91;
constexpr int32_t kNameBands = 6;
constexpr int32_t kPanelWidth = 280;
constexpr int32_t kTextRow = 25;  // condition id c's text row starts at c x 25 + 75
constexpr int32_t kTextBase = 75;
constexpr int32_t kLastCondition = 45;

// The layout of one panel in the condition picture and on the screen.
struct Panel {
    double startTime;  // tenths of a second
    int32_t slideTop;  // rows slideTop..slideTop+49 slide in
    int32_t headerTop;
    int32_t screenY;
};
constexpr Panel kPanels[2] = {{8, 0, 0, 240}, {12, 50, 50, 370}};

void Draw(Surface* picture, int32_t x, int32_t y, const PlatRect& rect) {
    if (picture != nullptr) picture->DrawRect(x, y, rect, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
}

void DrawTextRows(Surface* picture, int32_t condition, int32_t rows, int32_t y) {
    if (condition < 1 || condition > kLastCondition || rows <= 0) return;
    const int32_t top = condition * kTextRow + kTextBase;
    Draw(picture, 360, y, PlatRect{0, top, kPanelWidth, top + rows});
}

// Slides panel i in, then reveals its one or two text rows; true once the reveal is complete.
bool RunPanel(int32_t i, int32_t first, int32_t second) {
    const Panel& p = kPanels[i];
    // A second opening after the battle start finds no condition picture and draws nothing.
    Surface* picture = gStageMap != nullptr ? gStageMap->conditionPicture : nullptr;
    if (gSequenceTimer > p.startTime && gPanelDoneTime[i] == 0) {
        // The slide counts in frames: from 190 it covers the 280 pixels in 43 frames.
        gPanelSpeed[i] = std::max(gPanelSpeed[i] - 8, 0);
        gPanelOffset[i] += static_cast<int32_t>(gPanelSpeed[i] * 0.115 + 1);
        if (gPanelOffset[i] > kPanelWidth) {
            gPanelOffset[i] = kPanelWidth;
            gPanelDoneTime[i] = gSequenceTimer;
        }
        Draw(picture, CANVAS_WIDTH - gPanelOffset[i], p.screenY, PlatRect{0, p.slideTop, gPanelOffset[i], p.slideTop + 50});
    }
    if (gPanelDoneTime[i] == 0 || gSequenceTimer <= gPanelDoneTime[i]) return false;
    Draw(picture, 360, p.screenY, PlatRect{0, p.headerTop, kPanelWidth, p.headerTop + 40});
    const int32_t limit = second != 0 ? 2 * kTextRow : kTextRow;
    const auto reveal = static_cast<int32_t>((gSequenceTimer - gPanelDoneTime[i]) * 40);
    const int32_t n = std::min(reveal, limit);
    DrawTextRows(picture, first, std::min(n, kTextRow), p.screenY + 40);
    if (n > kTextRow) DrawTextRows(picture, second, n - kTextRow, p.screenY + 40 + kTextRow);
    Draw(picture, 360, p.screenY + 40 + n, PlatRect{0, 40, kPanelWidth, 50});
    return reveal > limit;
}

}  // namespace

void DrawOpening() {
    if (lpLoading != nullptr && lpLoading->GetSurface() != nullptr) {
        static constexpr PlatRect whole = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
        PlatBltFast(lpBuffer, 0, 0, lpLoading->GetSurface(), &whole, false);
    }
    if (gScriptActors != nullptr) gScriptActors->Update();  // the actors keep walking
    gSequenceTimer += gFrameDelta >= 100 ? 1.0 : 0.01 * gFrameDelta;

    if (gSequenceHover == 0) {
        if (gCdPlayer != nullptr) gCdPlayer->Stop();
        if (gSoundManager != nullptr) gSoundManager->Play(S_START);
        gSequenceHover = 1;
        gCdTrack = 0;
    }

    Surface* name = gStageMap != nullptr ? gStageMap->stageName : nullptr;
    if (name != nullptr) {
        const int32_t f = std::min(static_cast<int32_t>(gSequenceTimer), kNameBands - 1);
        name->DrawRect(29, 44, PlatRect{0, kNameBand * f, static_cast<int32_t>(name->GetWidth()), kNameBand * f + kNameBand},
                       BLTFAST_WAIT);
    }

    const StageInfo none{};
    const StageInfo& info = gStage >= 0 && gStage < STAGE_INFO_ROWS ? StageInfoTable[gStage] : none;
    RunPanel(0, info.win1, info.win2);
    if (RunPanel(1, info.lose1, info.lose2)) gSequenceBusy = 0;
}
