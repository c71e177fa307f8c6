#pragma once
// A unit entering the battle: its tile, its foot point at rest and the tile's occupancy mark,
// the same for the party, enemy and allied groups.
#include <cstdint>

#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"

// Adds the group's occupancy code to the tile; nothing without a map or off its grid.
inline void MarkOccupied(int32_t col, int32_t row, int32_t code) {
    if (gStageMap != nullptr && col >= 0 && row >= 0 && col < GridCols(gStageMap->mapGrid) &&
        row < GridRows(gStageMap->mapGrid))
        gStageMap->mapGrid[row][col] = static_cast<int8_t>(gStageMap->mapGrid[row][col] + code);
}

// Puts the unit at rest on the tile (PLNODE or ENNODE) and marks the tile as occupied.
template <class Node>
void PlaceOnTile(Node& unit, int32_t col, int32_t row, int32_t occupancy) {
    unit.col = col;
    unit.row = row;
    unit.x = TileCentreX(col);
    unit.y = TileCentreY(row);
    MarkOccupied(col, row, occupancy);
}
