/*
 * Constant data that the shared motion templates step through.
 */
#include "Units/UnitMotionTables.h"

const StepVelocity StepVelocityTable[5] = {
    {0, 0}, {0, -0.15}, {0, 0.15}, {-0.15, 0}, {0.15, 0},
};

const int32_t WalkFrameTable[2][4] = {
    {0, 1, 0, 2},
    {0, 1, 2, 1},
};

// Running sums go -10, 9, -8 and on to 0.
const int32_t HitShakeTable[HIT_SHAKE_ENTRIES] = {
    20, -10, 40, 19, 60, -17, 80, 15, 100, -13, 120, 11, 140, -9, 160, 7, 180, -5, 200, 3, 220, -1, 0,
};
