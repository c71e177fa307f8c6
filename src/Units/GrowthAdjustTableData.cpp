#include "Units/CombatTables.h"

// Columns: difficulty 1, 2, 3, 4.
const int32_t GrowthAdjustTable[2][GROWTH_STATS][DIFFICULTIES] = {
    {
        // level-up
        {5, 3, 0, 0},    // hp and maxHp
        {5, 0, 0, 0},    // mp and maxMp
        {1, 1, 0, 0},    // attack
        {1, -1, -1, -1}, // defence
        {1, 1, 0, 0},    // intelligence
        {1, 0, -1, -1},  // magicResistance
        {1, 1, 1, 1},    // agility
    },
    {
        // catch-up
        {5, 3, 0, 0},
        {5, 0, 0, 0},
        {1, 1, 0, 0},
        {1, 0, 0, -1},
        {1, 1, 0, 0},
        {1, 0, 0, -1},
        {1, 1, 0, 0},
    },
};
