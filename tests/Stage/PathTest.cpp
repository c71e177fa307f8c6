// Paths: tracing the direction table back from a target, popping the steps, the 32-step
// buffer and the copy into a script actor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "RangeMapFixture.h"

namespace {

using stagetest::RangeMapTest;

// Moves (c, r) one step the way the code walks.
void Walk(int8_t code, int32_t& c, int32_t& r) {
    switch (code) {
    case DIR_UP: --r; break;
    case DIR_DOWN: ++r; break;
    case DIR_LEFT: --c; break;
    case DIR_RIGHT: ++c; break;
    default: FAIL() << "not a step: " << int(code);
    }
}

TEST_F(RangeMapTest, TraceTwoTilesRightAndPopTheSteps) {
    Open(5, 1);
    map.InitMoveTile(0, 0, 3);
    ASSERT_EQ(map.TracePath(2, 0), 1);
    EXPECT_EQ(map.pathLength, 2);
    EXPECT_EQ(map.path[0], DIR_RIGHT);
    EXPECT_EQ(map.path[1], DIR_RIGHT);
    // The walked tiles are marked; the target's own cell is not.
    EXPECT_EQ(Dir(0, 0), DIR_START + DIR_MARK);
    EXPECT_EQ(Dir(1, 0), DIR_RIGHT + DIR_MARK);
    EXPECT_EQ(Dir(2, 0), DIR_RIGHT);
    EXPECT_EQ(Dir(3, 0), DIR_RIGHT);
    EXPECT_EQ(map.PopPathStep(), DIR_RIGHT);
    EXPECT_EQ(map.PopPathStep(), DIR_RIGHT);
    EXPECT_EQ(map.PopPathStep(), 0);
    EXPECT_EQ(map.PopPathStep(), 0);
}

TEST_F(RangeMapTest, UnreachedOrOffMapTargetsGiveNoPath) {
    Open(5, 2);
    map.InitMoveTile(0, 0, 3);
    const auto before = Directions();
    for (auto [c, r] : {std::pair{4, 0}, {-1, 0}, {5, 0}, {0, -1}, {0, 2}, {1000, -1000}}) {
        map.pathLength = 7;  // left over from an earlier walk
        EXPECT_EQ(map.TracePath(c, r), 0) << c << "," << r;
        EXPECT_EQ(map.pathLength, 0);
        EXPECT_EQ(map.PopPathStep(), 0);
        EXPECT_EQ(Directions(), before);
    }
}

TEST_F(RangeMapTest, TargetOnTheStartIsAnEmptyWalk) {
    Open(3, 3);
    map.InitMoveTile(1, 1, 2);
    EXPECT_EQ(map.TracePath(1, 1), 1);
    EXPECT_EQ(map.pathLength, 0);
    EXPECT_EQ(Dir(1, 1), DIR_START);
    EXPECT_EQ(map.PopPathStep(), 0);
}

TEST_F(RangeMapTest, PoppedStepsWalkFromTheStartToTheTargetAroundWalls) {
    Load({
        "1111111",
        "1000001",
        "1011101",
        "1010101",
        "1110101",
        "0000101",
        "1111101",
    });
    map.InitMoveTile(0, 0, 30);
    ASSERT_EQ(map.TracePath(0, 6), 1);
    EXPECT_EQ(map.pathLength, 18);  // down, through the middle and back along the bottom
    EXPECT_EQ(map.pathLength, Used(0, 6));
    int32_t c = 0, r = 0;
    for (int8_t step = map.PopPathStep(); step != 0; step = map.PopPathStep()) {
        Walk(step, c, r);
        ASSERT_TRUE(map.InMap(c, r));
        ASSERT_NE(map.mapGrid[r][c], 0) << "walked into a wall at " << c << "," << r;
    }
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 6);
}

TEST_F(RangeMapTest, WalkLongerThanTheBufferKeepsTheStepsNearestTheTarget) {
    Open(20, 20);
    map.InitRangeTile(0, 0, 38);
    ASSERT_EQ(map.TracePath(19, 19), 1);
    ASSERT_EQ(map.pathLength, 32);
    // Read backwards from the target, the 32 steps end 6 steps from the start, which is
    // neither reached nor marked.
    int32_t c = 19, r = 19;
    int marked = 0;
    for (int i = 0; i < 32; ++i) {
        switch (map.path[i]) {
        case DIR_UP: ++r; break;
        case DIR_DOWN: --r; break;
        case DIR_LEFT: ++c; break;
        case DIR_RIGHT: --c; break;
        default: FAIL() << "step " << i;
        }
        marked += Dir(c, r) > DIR_MARK;
    }
    EXPECT_EQ(c + r, 6);
    EXPECT_EQ(marked, 32);
    EXPECT_EQ(Dir(0, 0), DIR_START);
    EXPECT_EQ(map.pathCut, 1);  // the caller is told the start was not reached
}

TEST_F(RangeMapTest, PathCutOnlyPastThirtyTwoStepsAndAnActorRefusesACutWalk) {
    struct Case {
        int32_t targetCol, targetRow;
        int32_t cut;
    };
    // From (0, 0): 31, 32 and 33 steps away.
    for (const Case& c : {Case{19, 12, 0}, Case{19, 13, 0}, Case{19, 14, 1}}) {
        SCOPED_TRACE(c.targetRow);
        Open(20, 20);
        map.InitRangeTile(0, 0, 38);
        struct {
            int32_t targetCol, targetRow;
            int8_t path[32];
            int32_t pathIndex = -7;
        } actor{c.targetCol, c.targetRow, {}};
        const int8_t first = map.GivePath(&actor);
        EXPECT_EQ(map.pathCut, c.cut);
        if (c.cut != 0) {
            EXPECT_EQ(first, DIR_NONE);
            EXPECT_EQ(actor.pathIndex, -7);  // nothing copied
        } else {
            EXPECT_EQ(actor.pathIndex, c.targetCol + c.targetRow - 1);
            EXPECT_NE(first, DIR_NONE);
        }
    }
}

struct TestActor {
    int32_t targetCol = 0;
    int32_t targetRow = 0;
    int8_t path[32] = {};
    int32_t pathIndex = 99;
};

TEST_F(RangeMapTest, GivePathCopiesTheWalkIntoTheActor) {
    Open(4, 3);
    map.InitMoveTile(0, 0, 5);
    TestActor actor;
    actor.targetCol = 3;
    actor.targetRow = 2;
    const int8_t first = map.GivePath(&actor);
    ASSERT_EQ(actor.pathIndex, 4);
    EXPECT_EQ(first, actor.path[4]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(actor.path[i], map.path[i]) << i;
    int32_t c = 0, r = 0;
    for (int i = actor.pathIndex; i >= 0; --i) Walk(actor.path[i], c, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);

    // Outside the fill, and on the start: 0, the actor's buffer untouched by the former.
    map.ClearDirectionTable();
    map.InitMoveTile(0, 0, 1);
    TestActor far;
    far.targetCol = 3;
    far.targetRow = 2;
    EXPECT_EQ(map.GivePath(&far), 0);
    EXPECT_EQ(far.pathIndex, 99);
    TestActor home;
    EXPECT_EQ(map.GivePath(&home), 0);
    EXPECT_EQ(map.GivePath(static_cast<TestActor*>(nullptr)), 0);
}

}  // namespace
