#include "BattleUI/MagicEffects.h"

// Ring 1 (one step), ring 2 (two steps), ring 3 (three steps), each in the order the waves take.
const AreaOffset AreaOffsetTable[AREA_OFFSET_PAIRS] = {
    {-1, 0}, {0, -1}, {1, 0},  {0, 1},
    {-1, 1}, {-2, 0}, {-1, -1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2},
    {3, 0},  {2, 1},  {1, 2},  {0, 3},  {-1, 2}, {-2, 1}, {-3, 0}, {-2, -1}, {-1, -2}, {0, -3}, {1, -2}, {2, -1},
};
