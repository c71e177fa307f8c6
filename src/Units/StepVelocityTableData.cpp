#include "Units/StepVelocity.h"

const StepVelocity StepVelocityTable[5] = {
    {0, 0},      // none
    {0, -0.15},  // up
    {0, 0.15},   // down
    {-0.15, 0},  // left
    {0.15, 0},   // right
};
