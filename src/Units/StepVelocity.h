#pragma once
// The walking velocity of a step in each direction, in map pixels per millisecond.
#include <cstdint>

struct StepVelocity {
    double vx;
    double vy;
};

// Indexed by direction: 0 none, 1 up, 2 down, 3 left, 4 right.
extern const StepVelocity StepVelocityTable[5];

// The row of a direction; directions outside 1 to 4 stand still.
inline const StepVelocity& StepVelocityOf(int direction) {
    return StepVelocityTable[direction >= 1 && direction <= 4 ? direction : 0];
}
