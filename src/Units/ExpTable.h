#pragma once
// Experience for a counted hit and for a kill, by clamp(enemy level - member level + 2, 0, 7).
#include <cstdint>

constexpr int EXP_ROWS = 8;

struct ExpRow {
    int32_t hit;
    int32_t kill;
};

extern const ExpRow ExpTable[EXP_ROWS];

// The row index for an enemy and a member level.
int ExpIndex(int enemyLevel, int memberLevel);
