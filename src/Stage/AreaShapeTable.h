#pragma once
// Fixed area shapes: up to 75 (dy, dx) offsets from a centre tile, row offset first; a
// shape ends before the first pair whose dy is 100.
#include <cstdint>

inline constexpr int AREA_SHAPES = 11;
inline constexpr int AREA_SHAPE_VALUES = 150;
inline constexpr int32_t AREA_SHAPE_END = 100;
extern const int32_t AreaShapeTable[AREA_SHAPES][AREA_SHAPE_VALUES];
