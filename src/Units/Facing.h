#pragma once
// The facing toward a point: up or down when the slope |dy| / |dx| lies above the threshold
// (a point straight above or below counts as above it), else left or right. Units turning
// toward a tile use FACING_SLOPE_TILE; a party member choosing its facing with the cursor
// uses FACING_SLOPE_CHOICE.
#include <cmath>
#include <cstdint>

#include "Stage/GridCodes.h"

inline constexpr double FACING_SLOPE_TILE = 0.8511;
inline constexpr double FACING_SLOPE_CHOICE = 0.7317;

inline uint8_t FacingToward(double fromX, double fromY, double toX, double toY, double threshold) {
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    if (dx == 0 || std::fabs(dy) / std::fabs(dx) > threshold) return dy > 0 ? DIR_DOWN : DIR_UP;
    return dx > 0 ? DIR_RIGHT : DIR_LEFT;
}
