/*
 * Checks that LoadStageTreasure copies a stage's row into the global TreasureList and leaves zeros
 * where there is no data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "Engine/Treasure.h"

TEST(Treasure, StageRowsBecomeTheTreasureList) {
    LoadStageTreasure(1);
    const int32_t stage1[] = {4, 2, 13, 23, 9, 9, 5, 8, 14, 2, 6, 7, 1};
    EXPECT_TRUE(std::equal(std::begin(stage1), std::end(stage1), TreasureList));
    // Stage 1 has 13 values; the rest of the list must be 0.
    EXPECT_TRUE(std::all_of(TreasureList + 13, TreasureList + TREASURE_VALUES, [](int32_t v) { return v == 0; }));

    LoadStageTreasure(18);
    const int32_t stage18[] = {2, 14, 9, 143, 9, 11, 204};
    EXPECT_TRUE(std::equal(std::begin(stage18), std::end(stage18), TreasureList));
}

TEST(Treasure, StageOutsideTheTableHasNoTreasure) {
    for (int32_t stage : {-1, 127, 999}) {
        // Fills the list first, so zeros afterwards prove that the second call cleared it.
        LoadStageTreasure(1);
        LoadStageTreasure(stage);
        EXPECT_TRUE(std::all_of(std::begin(TreasureList), std::end(TreasureList), [](int32_t v) { return v == 0; }))
            << "stage " << stage;
    }
}
