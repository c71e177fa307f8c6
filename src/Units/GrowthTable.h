#pragma once
// Gains per level of each roster slot, before the difficulty adjustments.
#include <cstdint>

constexpr int GROWTH_ROWS = 15;

struct GrowthRow {
    int32_t hp;  // also max HP
    int32_t mp;  // also max MP
    int32_t attack;
    int32_t defence;
    int32_t intelligence;
    int32_t magicResistance;
    int32_t agility;
};

extern const GrowthRow GrowthTable[GROWTH_ROWS];
