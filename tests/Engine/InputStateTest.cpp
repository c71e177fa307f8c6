#include "Engine/InputState.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A screen's cursor stays in its bounds for any motion, the largest ones included.
TEST(InputState, MovedCursorClampsWithoutOverflow) {
    struct Case {
        int32_t position, delta, want;
    } cases[] = {
        {320, 5, 325}, {320, -400, 0}, {320, 400, 639}, {639, INT32_MAX, 639}, {0, INT32_MIN, 0}, {639, INT32_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MovedCursor(c.position, c.delta, 0, 639), c.want) << c.position << " " << c.delta;
}

}  // namespace
