#pragma once
// The byte grids of a stage: one heap block holding a row-pointer table followed by the
// cells, so a cell reads grid[row][column]. The block also records its own size, which the
// stage code uses to keep every access inside the grid.
#include <cstdint>

using ByteGrid = int8_t**;

// A zero-filled grid of rows x cols cells; null when the size is not positive or memory fails.
ByteGrid AllocGrid(int32_t cols, int32_t rows);
// Frees a grid made by AllocGrid; null is allowed.
void FreeGrid(ByteGrid grid);
// The size the grid was made with; 0 for null.
int32_t GridCols(ByteGrid grid);
int32_t GridRows(ByteGrid grid);
// The cell, or 0 when (column, row) lies outside the grid or the grid is null.
int8_t GridCell(ByteGrid grid, int32_t column, int32_t row);

// The per-pixel scenery mask of the stage picture, [y][x]; null while no back-map is loaded.
// The stage map that loaded it owns it.
extern ByteGrid gBackMap;
