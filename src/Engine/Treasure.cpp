/*
 * Overwrites the one shared treasure list with a stage's table row or with zeros, so taken marks
 * are lost.
 */
#include "Engine/Treasure.h"

#include <algorithm>
#include <iterator>

int32_t TreasureList[TREASURE_VALUES];

void LoadStageTreasure(int32_t stage) {
    if (stage < 0 || stage >= TREASURE_TABLE_ROWS) {
        std::fill(std::begin(TreasureList), std::end(TreasureList), 0);
        return;
    }
    std::copy(std::begin(TreasureTable[stage]), std::end(TreasureTable[stage]), std::begin(TreasureList));
}
