#include <gtest/gtest.h>

#include <vector>

#include "Engine/Random.h"

// The classic runtime generator: rules tuned on its sequence must see the same numbers.
TEST(Random, FollowsTheClassicSequence) {
    Srand(1);
    const std::vector<int32_t> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int32_t value : expected) EXPECT_EQ(Rand(), value);
}

TEST(Random, StaysInRangeAndRepeatsForASeed) {
    Srand(0xDEADBEEF);
    std::vector<int32_t> first;
    for (int i = 0; i < 10000; ++i) {
        const int32_t value = Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        first.push_back(value);
    }
    Srand(0xDEADBEEF);
    for (int32_t value : first) ASSERT_EQ(Rand(), value);
}
