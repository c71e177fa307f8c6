#pragma once
// The treasures of the running stage: [0] the count (0..8), then eight {column, row, item}
// triples of which the first count are used. Item: negative = taken, 0..19 a consumable,
// 20..299 an equipment item, 300 and above an amount of gold. Saved with the game.
#include <cstdint>

inline constexpr int32_t TREASURE_VALUES = 25;
inline constexpr int32_t TREASURE_MAX = 8;
inline constexpr int32_t TREASURE_TABLE_ROWS = 127;  // stages 0..126

extern int32_t TreasureList[TREASURE_VALUES];
// The treasures each stage starts with, in the TreasureList layout.
extern const int32_t TreasureTable[TREASURE_TABLE_ROWS][TREASURE_VALUES];

// TreasureList = the stage's TreasureTable row; a stage outside the table has no treasures.
void LoadStageTreasure(int32_t stage);
