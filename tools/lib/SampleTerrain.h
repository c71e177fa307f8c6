#pragma once
// The sample stages' terrain: a layout of one character per tile ('.' ground, '=' road,
// '~' water, 'T' forest, '#' wall), from which both the grids and the picture are made, so
// that what a player sees is what the units walk on.
#include <cstdint>
#include <string_view>

enum class Terrain { Ground, Road, Water, Forest, Wall };

struct SampleStageLayout {
    int32_t stage;
    int32_t cols;
    int32_t rows;
    const char* const* cells;  // rows strings of cols characters
};

extern const SampleStageLayout kSampleStageLayouts[];
extern const int kSampleStageLayoutCount;

Terrain TerrainOfCell(char cell);
// The movement cost on the map grid: ground and road 1, forest 2, water and walls 0 (closed).
uint8_t TerrainCost(Terrain terrain);
// The picture's pixel (RGB 555) at map pixel (x, y) of a tile of that terrain. Each kind has a
// look of its own; the tile's top and left edges are drawn a little darker, a faint grid.
uint16_t TerrainPixel555(Terrain terrain, int32_t x, int32_t y);
// True where a tree crown covers the pixel of a forest tile: the back-map marks it, so a unit
// standing there shows through the leaves.
bool TreeCrownAt(int32_t x, int32_t y);
