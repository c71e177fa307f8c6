// Drawing the stage view: the background (live, tinted, flashed or frozen) and the range
// tiles with the area preview.
#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/FrameClock.h"
#include "Engine/Surface.h"
#include "Stage/AreaShapeTable.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int32_t kTileInset = 11;  // the 34 x 26 tile sprite sits 11 pixels inside the tile
constexpr int32_t kTileSpriteWidth = 34;

}  // namespace

// Draws the background from one of two sources. A frozen view comes from tempScreen, needs no
// stage and returns before the range tiles; otherwise the stage picture is cut at the camera, and
// the tiles go on top of it.
void StageMap::Draw() {
    if (lpBuffer == nullptr) return;
    if (frozen != 0) {
        if (tempScreen == nullptr) return;
        const PlatRect source = {shakeX, shakeY, shakeX + CANVAS_WIDTH, shakeY + CANVAS_HEIGHT};
        PlatBltFast(lpBuffer, 0, 0, tempScreen->GetSurface(), &source, false);
        return;
    }
    if (!HasStage()) return;
    const int32_t left = static_cast<int32_t>(cameraX);
    const int32_t top = static_cast<int32_t>(cameraY);
    const PlatRect source = {left, top, left + CANVAS_WIDTH, top + CANVAS_HEIGHT};
    if (flash != 0) {
        // Flash wins over tint for its one frame.
        TintBlt(lpBuffer, 0, 0, picture->GetSurface(), &source, 0, 0xFFFE, 0);
        // Cleared as soon as it is drawn, so a flash lasts one frame, while tint stays until it is
        // reset elsewhere. The background animation is left out in both cases.
        flash = 0;
    } else if (tint != 0) {
        TintBlt(lpBuffer, 0, 0, picture->GetSurface(), &source, 0, 0, 0);
    } else {
        PlatBltFast(lpBuffer, 0, 0, picture->GetSurface(), &source, false);
        if (bgAniKey != 0) DrawBgAnimation();
    }
    // A set rangeType takes precedence; showRange alone draws the tiles as type 3.
    if (rangeType != 0) {
        DrawRangeTiles(rangeType);
    } else if (showRange != 0) {
        DrawRangeTiles(3);
    }
}

void StageMap::DrawRangeTiles(int32_t type) {
    if (gTurnPhase != PHASE_PARTY || !HasStage() || directionTable == nullptr) return;
    // Every grid this pass reads must cover the stage's tiles.
    if (GridCols(directionTable) < cols || GridRows(directionTable) < rows || GridCols(mapGrid) < cols ||
        GridRows(mapGrid) < rows)
        return;

    // The phase gains 7 frames per second, so the ten frames repeat about every 1.4 seconds.
    gTilePhase += static_cast<double>(gFrameDelta) * 0.007;
    while (gTilePhase >= 10) gTilePhase -= 10;  // a long frame must not pick frames past the ten
    const uint32_t phaseFrame = static_cast<uint32_t>(gTilePhase);

    const int32_t viewLeft = static_cast<int32_t>(cameraX);
    const int32_t viewTop = static_cast<int32_t>(cameraY);
    const int32_t c0 = TileOfPixelX(viewLeft);
    const int32_t r0 = TileOfPixelY(viewTop);
    const int32_t c1 = std::min(c0 + 12, cols);
    const int32_t r1 = std::min(r0 + 11, rows);
    const auto inWindow = [&](int32_t c, int32_t r) { return c >= c0 && c < c1 && r >= r0 && r < r1; };

    // The area preview: marks added to the direction cells, all taken off again below.
    bool haveCentre = false;
    int32_t centreCol = 0;
    int32_t centreRow = 0;
    // In cursor mode a missing battle menu means no preview at all; the skill unit is not used in
    // its place.
    if (previewAtCursor == 1) {
        if (gBattleMenu != nullptr) {
            centreCol = TileOfPixelX(viewLeft + gBattleMenu->cursorX);
            centreRow = TileOfPixelY(viewTop + gBattleMenu->cursorY);
            haveCentre = true;
        }
    } else if (skillUnit != nullptr) {
        centreCol = skillUnit->col;
        centreRow = skillUnit->row;
        haveCentre = true;
    }
    const bool anySelected = gPartyUnitGroup != nullptr && gPartyUnitGroup->selected != nullptr;
    // InMap has to come before the two grid reads, which would otherwise index outside the grids
    // when the cursor is beyond the map.
    if (haveCentre && anySelected && InMap(centreCol, centreRow) && directionTable[centreRow][centreCol] != 0 &&
        mapGrid[centreRow][centreCol] != 0 && gPreviewShape >= 0 && gPreviewShape < AREA_SHAPES) {
        const int32_t* shape = AreaShapeTable[gPreviewShape];
        // Offsets come in pairs, row first: with the centre at row 5, column 7, the pair -1, 0
        // marks row 4, column 7. A pair must not occur twice in a shape, because each mark adds
        // DIR_PREVIEW but the loop below subtracts it once.
        for (int i = 0; i + 1 < AREA_SHAPE_VALUES && shape[i] != AREA_SHAPE_END; i += 2) {
            const int32_t r = centreRow + shape[i];
            const int32_t c = centreCol + shape[i + 1];
            // Around a skill unit the centre is the unit's own tile, which stays unmarked; at the
            // cursor the centre is marked too.
            if (previewAtCursor == 0 && r == centreRow && c == centreCol) continue;
            // Marks stay inside the window that the loop below walks, since that loop is what
            // removes them. A cell whose direction was 0 can be marked as well, so the preview may
            // reach beyond the range.
            if (inWindow(c, r)) directionTable[r][c] = static_cast<int8_t>(directionTable[r][c] + DIR_PREVIEW);
        }
    }

    for (int32_t r = std::max(r0, 0); r < r1; ++r) {
        for (int32_t c = std::max(c0, 0); c < c1; ++c) {
            int8_t& d = directionTable[r][c];
            const int8_t m = mapGrid[r][c];
            if (d != 0 && m != 0) {
                const bool drawn = type == 3 || m <= 10 || d == DIR_START || d == DIR_START + DIR_PREVIEW;
                const int32_t left = c * TILE_WIDTH + kTileInset;
                const int32_t top = r * TILE_HEIGHT + kTileInset;
                const bool visible = left + kTileSpriteWidth > cameraX && left < cameraX + CANVAS_WIDTH && top < cameraY + CANVAS_HEIGHT;
                if (drawn && visible && tileSprites != nullptr) {
                    // Each type has its own ten frames, and the preview uses 40 to 49 whatever the
                    // type. At phase 4 a type 1 tile shows frame 14 and a marked one frame 44.
                    const uint32_t frame = d >= DIR_PREVIEW ? phaseFrame + 40 : phaseFrame + static_cast<uint32_t>(type) * 10;
                    const uint32_t mode = GridCell(transeInfo, c, r) >= 3 ? DRAW_TRANSLUCENT : DRAW_PLAIN;
                    tileSprites->DrawFrame(mode, left - viewLeft, top - viewTop, frame);
                }
            }
            // d refers to the grid cell itself, so this restores the table. It stands outside the
            // drawing tests because marks on hidden or undrawn cells must go too, or they would
            // pile up from frame to frame.
            if (d >= DIR_PREVIEW) d = static_cast<int8_t>(d - DIR_PREVIEW);
        }
    }
}
