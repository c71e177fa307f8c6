#pragma once
// A party member's target choices with the battle cursor (weapon attack, item, special attack,
// spell): the tile under the cursor, and the two ways a choice ends, taken or cancelled.
#include <cstdint>

#include "Units/PartyUnitRecord.h"

struct MapPoint {
    int32_t x;
    int32_t y;
};

struct TilePos {
    int32_t col;
    int32_t row;
};

// The battle cursor in map pixels (the camera truncated), and the tile it points at. (0, 0)
// without a stage map or battle menu.
MapPoint CursorMapPoint();
TilePos CursorTile();

// Taken: the member turns toward the tile (when `turn`), goes into `action` from frame 0 and
// has acted; the range display goes off and the party takes map input again.
void TakeChoice(PLNODE& unit, uint8_t action, TilePos tile, bool turn);
// Cancelled: the member stands idle again with the facing it had before the choice and has not
// acted; the right-button press that cancelled is used up.
void CancelChoice(PLNODE& unit);

// The cancel of a choice: the right button or Escape down (levels, as the choices read them).
bool CancelHeld();
// What the party's update hands to a choice: a left or right click, or Escape held.
bool ClickOrCancel();
