/*
 * Turns the battle cursor into a map tile and ends a target choice by writing to the member, the
 * stage map and the party group. Both endings share savedFacing: a taken choice stores the facing
 * there, a cancelled one reads it back.
 */
#include "Units/PartyChoice.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/InputState.h"
#include "Stage/StageMap.h"
#include "Units/CombatAccess.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitMotion.h"

MapPoint CursorMapPoint() {
    if (gStageMap == nullptr || gBattleMenu == nullptr) return {0, 0};
    return {combat::Trunc(gStageMap->cameraX) + gBattleMenu->cursorX,
            combat::Trunc(gStageMap->cameraY) + gBattleMenu->cursorY};
}

TilePos CursorTile() {
    const MapPoint p = CursorMapPoint();
    return {p.x / TILE_WIDTH, p.y / TILE_HEIGHT};
}

void TakeChoice(PLNODE& unit, uint8_t action, TilePos tile, bool turn) {
    if (turn) unit.facing = static_cast<uint8_t>(FacingToward(unit.col, unit.row, tile.col, tile.row, FACING_SLOPE_TILE));
    unit.action = static_cast<UnitAction>(action);
    unit.frame = 0;
    unit.acted = 1;
    if (gStageMap != nullptr) gStageMap->showRange = 0;
    if (gPartyUnitGroup != nullptr) gPartyUnitGroup->inputReady = 1;
    // Stored after the turn above, so a later cancel returns to this new facing.
    unit.savedFacing = unit.facing;
}

void CancelChoice(PLNODE& unit) {
    unit.action = ACTION_IDLE;
    unit.acted = 0;
    if (gStageMap != nullptr) gStageMap->showRange = 0;
    unit.facing = unit.savedFacing;
    if (gPartyUnitGroup != nullptr) gPartyUnitGroup->inputReady = 1;
    // Set for an Escape cancel too, not just for the right button.
    gMouseRightPrev = 1;
}

bool CancelHeld() { return gMouseRight != 0 || IsKeyDown(KEY_ESCAPE) != 0; }

// The clicks come from the click helpers, while Escape counts for as long as it is down.
bool ClickOrCancel() { return LeftClicked() || RightClicked() || IsKeyDown(KEY_ESCAPE) != 0; }
