#pragma once
// The fixed motion tables of the computer-controlled units (enemies and allied units): walking
// velocity by facing, the walk cycle and the shake of a hit reaction.
#include <cstdint>

struct StepVelocity {
    double vx;  // pixels per ms before the group's speed factor
    double vy;
};

// Indexed by facing 1 up, 2 down, 3 left, 4 right; row 0 (no direction) stands still.
extern const StepVelocity StepVelocityTable[5];

// The frame values of the walk cycle (drawn as value + 3): [0] normal types, [1] large types.
extern const int32_t WalkFrameTable[2][4];

// Pairs of (ms since the reaction began, pixels along the attacker's facing), ended by a
// time of 0; the offsets sum to 0.
inline constexpr int HIT_SHAKE_ENTRIES = 23;
extern const int32_t HitShakeTable[HIT_SHAKE_ENTRIES];
