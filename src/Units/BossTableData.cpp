/*
 * Constant frame layouts and area-attack cells, both indexed by boss number.
 */
#include "Units/BossTables.h"

// The ninth value, patternCells, matches the cells before the end mark in BossPatternTable: 3, 7
// and 0.
const BossRecord BossRecordTable[BOSS_COUNT] = {
    {6, 1, 7, 15, 22, 11, 12, 14, 3, 0, 106},
    {6, 3, 9, 6, 15, 4, 3, 4, 7, 67, 110},
    {8, 1, 8, 5, 8, 5, 4, 5, 0, 0, 50},
};

// Facings: 1 up, 2 down, 3 left, 4 right.
const BossPatternCell BossPatternTable[BOSS_COUNT][BOSS_PATTERN_CELLS] = {
    {{1, 0, 4}, {0, 1, 2}, {-1, 0, 3}, {BOSS_PATTERN_END, 0, 0}},
    {{2, 0, 4}, {2, 1, 4}, {1, 1, 2}, {0, 1, 2}, {1, -1, 2}, {-2, 1, 3}, {-2, 0, 3}, {BOSS_PATTERN_END, 0, 0}},
    {{BOSS_PATTERN_END, 0, 0}},
};
