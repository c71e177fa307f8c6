#pragma once
// What the cells of the stage grids mean.
#include <cstdint>

// Tile geometry in map pixels.
inline constexpr int32_t TILE_WIDTH = 56;
inline constexpr int32_t TILE_HEIGHT = 48;
// A unit at rest stands on its tile's foot point, 28 right of and 29 below its top-left.
inline constexpr int32_t TILE_FOOT_X = 28;
inline constexpr int32_t TILE_FOOT_Y = 29;

inline constexpr int32_t TileCentreX(int32_t col) { return col * TILE_WIDTH + TILE_FOOT_X; }
inline constexpr int32_t TileCentreY(int32_t row) { return row * TILE_HEIGHT + TILE_FOOT_Y; }
// The column and row of a map pixel (for pixels at or right of / below the map's origin).
inline constexpr int32_t TileOfPixelX(int32_t x) { return x / TILE_WIDTH; }
inline constexpr int32_t TileOfPixelY(int32_t y) { return y / TILE_HEIGHT; }

// The map grid: 0 a wall, 1..9 the terrain cost; a unit adds its side's code to its tile.
enum OccupyCode : int8_t {
    OCCUPY_ENEMY = 10,
    OCCUPY_PARTY = 20,
    OCCUPY_ALLY = 30,
};

// The direction table and facings.
enum DirectionCode : int8_t {
    DIR_NONE = 0,
    DIR_UP = 1,
    DIR_DOWN = 2,
    DIR_LEFT = 3,
    DIR_RIGHT = 4,
    DIR_START = 5,
    DIR_MARK = 10,  // added inside an attack or skill area and on a traced path
};

// Added to direction cells of the area preview for the duration of one draw.
inline constexpr int8_t DIR_PREVIEW = 100;
