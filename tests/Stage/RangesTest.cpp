// Movement, attack and skill ranges on small hand-made grids: the order of the fills, their
// relaxation, what blocks each fill, the fixed area shapes and the set-ups' side effects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "RangeMapFixture.h"
#include "Stage/AreaShapeTable.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Units/PartyUnitRecord.h"

namespace {

using stagetest::RangeMapTest;
using Picture = std::vector<std::string>;

// On cost-1 ground a budget of n reaches 2n(n+1) tiles besides the start, so 3 gives 24, and the
// used SP equals the distance in columns plus rows.
TEST_F(RangeMapTest, MoveRangeOnOpenGroundIsTheDiamondOfTheBudget) {
    Open(9, 9);
    map.InitMoveTile(4, 4, 3);
    EXPECT_EQ(Reached(), 25);  // 24 tiles and the start
    EXPECT_EQ(Dir(4, 4), DIR_START);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int d = std::abs(c - 4) + std::abs(r - 4);
            EXPECT_EQ(Dir(c, r) != 0, d <= 3) << c << "," << r;
            if (d <= 3) {
                EXPECT_EQ(Used(c, r), d) << c << "," << r;
            }
        }
    }
}

TEST_F(RangeMapTest, DepthFirstOrderDecidesBetweenEqualWays) {
    // Up is searched first: (1,1) is entered leftwards from above the start, and the later
    // way through the left neighbour, just as cheap, does not replace it.
    Open(5, 5);
    // With 2 to spend, (1,1) costs 2 both ways: up then left, or left then up. An equal cost is no
    // improvement, so the L written first stays.
    map.InitMoveTile(2, 2, 2);
    EXPECT_EQ(Directions(), (Picture{"..U..", ".LUR.", "LLSRR", ".LDR.", "..D.."}));

    // Left before right: the top middle tile is entered from the left column's way.
    Load({"111", "101", "111"});
    map.InitMoveTile(1, 2, 4);
    EXPECT_EQ(Directions(), (Picture{"URU", "U.U", "LSR"}));
}

// The start's own cost is not charged: the last tile costs 1 + 2 = 3, so a budget of 3 gets there
// and 2 stops at the middle tile.
TEST_F(RangeMapTest, TerrainCostIsPaidOnEntering) {
    Load({"112"});
    for (auto [sp, reached, used] : {std::tuple{3, true, 3}, {2, false, 0}}) {
        // Fills add to what the direction table holds, so the tile reached with 3 would still show
        // in the run with 2.
        map.ClearDirectionTable();
        map.InitMoveTile(0, 0, sp);
        EXPECT_EQ(Dir(2, 0) != 0, reached) << sp;
        if (reached) {
            EXPECT_EQ(Used(2, 0), used);
        }
        EXPECT_EQ(Used(1, 0), 1);
    }
}

TEST_F(RangeMapTest, CheaperWayFoundLaterWinsAndCarriesItsTilesFurther) {
    // The first search runs up, along the top row and down into (1,1) at cost 3, leaving
    // (3,1) out of reach; the direct step right costs 1 and re-reaches the bottom row.
    Open(4, 2);
    map.InitMoveTile(0, 1, 4);
    // The top row keeps its R steps after the relaxation: entering (2,0) from below would cost 2 +
    // 1 = 3, the same as along the top, and a tie changes nothing.
    EXPECT_EQ(Directions(), (Picture{"URRR", "SRRR"}));
    const int expected[2][4] = {{1, 2, 3, 4}, {0, 1, 2, 3}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Used(c, r), expected[r][c]) << c << "," << r;
}

TEST_F(RangeMapTest, CostsAreTheCheapestWaysOnAMaze) {
    const Picture maze = {
        "1131111", "1000091", "1012101", "1910131", "1111011", "2301111",
    };
    Load(maze);
    const int sp = 14;
    map.InitMoveTile(0, 0, sp);

    // Cheapest costs by plain relaxation until nothing changes, as the oracle.
    const int cols = map.cols, rows = map.rows;
    // 1000 stands for unreached and lies far above the budget of 14. Walls keep it, and since tile
    // costs are positive an unreached neighbour cannot lower anything.
    std::vector<int> best(cols * rows, 1000);
    best[0] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const int t = maze[r][c] - '0';
                if (t == 0 || (r == 0 && c == 0)) continue;
                for (auto [dc, dr] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
                    const int pc = c + dc, pr = r + dr;
                    if (pc < 0 || pr < 0 || pc >= cols || pr >= rows) continue;
                    // The cost added is that of the tile being entered, as in the fill. Costs only
                    // fall and stay above 0, so the passes come to an end.
                    if (best[pr * cols + pc] + t < best[r * cols + c]) {
                        best[r * cols + c] = best[pr * cols + pc] + t;
                        changed = true;
                    }
                }
            }
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int b = best[r * cols + c];
            EXPECT_EQ(Dir(c, r) != 0, b <= sp) << c << "," << r;
            if (b <= sp) {
                EXPECT_EQ(Used(c, r), b) << c << "," << r;
            }
        }
    }
}

TEST_F(RangeMapTest, CheapestFillMatchesTheDepthFirstReplay) {
    // A set-up on a table holding only its start takes the direct way to the fill's result;
    // a fill that starts from a cost already spent replays the depth-first search, whose
    // decisions do not depend on that offset. Both must agree on every cell.
    std::mt19937 random(20240601);
    const int8_t cells[] = {0, 1, 1, 1, 1, 2, 3, 9, 11, 21, 31, -3};
    using FloodFn = void (StageMap::*)(int32_t, int32_t, int32_t, int32_t);
    const FloodFn floods[] = {&StageMap::FloodTerrain, &StageMap::FloodPassable, &StageMap::FloodUniform};
    for (int round = 0; round < 400; ++round) {
        Open(2 + static_cast<int32_t>(random() % 8), 2 + static_cast<int32_t>(random() % 8));
        for (int32_t r = 0; r < map.rows; ++r)
            for (int32_t c = 0; c < map.cols; ++c) map.mapGrid[r][c] = cells[random() % std::size(cells)];
        const int32_t x = static_cast<int32_t>(random() % map.cols), y = static_cast<int32_t>(random() % map.rows);
        const int32_t budget = 1 + static_cast<int32_t>(random() % 16);
        for (FloodFn flood : floods) {
            std::vector<int> directions[2], used[2];
            for (int replay = 0; replay < 2; ++replay) {
                // The fills are called directly here, without a set-up, so both runs need the
                // tables emptied and the start written by hand.
                map.ClearDirectionTable();
                for (int32_t r = 0; r < map.rows; ++r)
                    for (int32_t c = 0; c < map.cols; ++c) map.usedSpTable[r][c] = 0;
                map.directionTable[y][x] = DIR_START;
                (map.*flood)(x, y, budget, replay);
                for (int32_t r = 0; r < map.rows; ++r) {
                    for (int32_t c = 0; c < map.cols; ++c) {
                        directions[replay].push_back(Dir(c, r));
                        // The replay starts with 1 already spent, so its costs come out 1 higher
                        // and the 1 is taken off again. The start and unreached cells are recorded
                        // as 0, because they hold no cost to correct.
                        used[replay].push_back(Dir(c, r) != 0 && (c != x || r != y) ? Used(c, r) - replay : 0);
                    }
                }
            }
            ASSERT_EQ(directions[0], directions[1]) << "round " << round;
            ASSERT_EQ(used[0], used[1]) << "round " << round;
        }
    }
}

TEST_F(RangeMapTest, LargeBudgetsFinish) {
    // The largest map and budget: the replay of the relaxations would not end in any time.
    Open(30, 30);
    // The corner (0,0) is the farthest tile, 15 + 15 = 30 steps away, so a budget of 127 covers
    // all 900 tiles.
    map.InitMoveTile(15, 15, 127);
    EXPECT_EQ(Reached(), 900);
    EXPECT_EQ(Used(0, 0), 30);
}

TEST_F(RangeMapTest, PruneClearsOnlyWhatWasReachedThroughTheTile) {
    Open(3, 3);
    // Read as a tree, (1,1) was entered from the start, (1,0), (2,1) and (1,2) from (1,1), and
    // (2,0) and (2,2) from those. The rest of the left column hangs on the start directly and must
    // survive.
    const int8_t table[3][3] = {
        {DIR_UP, DIR_UP, DIR_RIGHT},
        {DIR_START, DIR_RIGHT, DIR_RIGHT},
        {DIR_DOWN, DIR_DOWN, DIR_RIGHT},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            map.directionTable[r][c] = table[r][c];
            map.usedSpTable[r][c] = 7;
        }
    // The tile itself keeps its step, and what lies behind it is cleared. The used SP is left
    // alone, which the 7 in each cell shows.
    map.PruneDirectionTree(1, 1);
    EXPECT_EQ(Directions(), (Picture{"U..", "SR.", "D.."}));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Used(c, r), 7);
}

TEST_F(RangeMapTest, WhatBlocksEachFill) {
    // From a party member's tile along a corridor: can the fill pass the middle tile?
    struct Case {
        char middle;
        bool terrain, passable, uniform;
    } cases[] = {
        {'0', false, false, true},  // wall
        {'E', false, true, true},   // enemy
        {'P', false, true, true},   // a unit of the mover's own side blocks as well
        {'A', false, true, true},   // allied unit
        {'9', false, true, true},   // too dear for the budget; the others ignore the cost
        {'-', false, true, true},   // a damaged cell
        {'1', true, true, true},
    };
    for (const Case& c : cases) {
        // The corridor is one tile high, so there is no way round the middle. The mover's own tile
        // is occupied as well, yet a start does not block its fill.
        Load({std::string("P") + c.middle + "1"});
        map.InitMoveTile(0, 0, 5);
        EXPECT_EQ(Dir(2, 0) != 0, c.terrain) << c.middle;
        map.ClearDirectionTable();
        map.InitReachTile(0, 0, 5);
        EXPECT_EQ(Dir(2, 0) != 0, c.passable) << c.middle;
        map.ClearDirectionTable();
        map.InitRangeTile(0, 0, 5);
        EXPECT_EQ(Dir(2, 0) != 0, c.uniform) << c.middle;
    }
}

TEST_F(RangeMapTest, BudgetsAreClampedToTheSignedCostCells) {
    // Costs of 9 a tile: the 15th tile would cost 135, past what a used SP cell holds.
    Load({std::string(20, '9')});
    // The 200 is cut to 127, the most a signed byte holds. Fourteen tiles cost 126 and fit; a
    // fifteenth would make 135, which such a byte would hold as -121.
    map.InitMoveTile(0, 0, 200);
    for (int c = 1; c <= 14; ++c) EXPECT_EQ(Used(c, 0), 9 * c) << c;
    for (int c = 15; c < 20; ++c) EXPECT_EQ(Dir(c, 0), 0) << c;
}

TEST_F(RangeMapTest, ReachDefaultsToSeventeenOnlyInItsMainForm) {
    Load({std::string(20, '1')});
    // A budget of 0 becomes 17 here, so tile 17 is reached and 18 is not. InitReachTileExact takes
    // the 0 as it is and leaves just the start.
    map.InitReachTile(0, 0, 0);
    EXPECT_NE(Dir(17, 0), 0);
    EXPECT_EQ(Dir(18, 0), 0);
    map.ClearDirectionTable();
    map.InitReachTileExact(0, 0, 0);
    EXPECT_EQ(Reached(), 1);
    EXPECT_EQ(Dir(0, 0), DIR_START);
}

TEST_F(RangeMapTest, SetUpsThatAddKeepTheOtherFill) {
    Open(7, 1);
    // Nothing is cleared in between, so both starts stay in the table. A caller that wants a fresh
    // range has to call ClearDirectionTable first.
    map.InitRangeTile(0, 0, 1);
    map.InitRangeTile(6, 0, 1);
    EXPECT_EQ(Directions(), (Picture{"SR...LS"}));
}

TEST_F(RangeMapTest, AttackRangeByCharacterType) {
    Open(9, 9);
    struct Case {
        int16_t type;
        // A range of n without its centre has 2n(n+1) tiles, so 1, 2 and 4 give 4, 12 and 40,
        // while shape 4 has 8. Type 7 uses the shape when plain is 0 and n when it is 1.
        int32_t n, plain, reached;
    } cases[] = {
        {7, 1, 0, 8},  {2, 3, 0, 8},  {91, 1, 0, 8},  // shape 4, whatever the range
        {6, 1, 0, 40}, {92, 9, 0, 40},                 // range 4
        {7, 2, 1, 12}, {3, 1, 0, 4},  {3, 2, 0, 12},   // the range given
    };
    for (const Case& c : cases) {
        // This cell is 8 steps from the unit, outside each range tried here, so it would raise the
        // count if InitAttackTile did not clear the table itself.
        map.directionTable[0][0] = DIR_RIGHT;  // left over from an earlier fill
        map.InitAttackTile(4, 4, c.type, c.n, c.plain);
        EXPECT_EQ(Reached(), c.reached) << c.type << " " << c.n << " " << c.plain;
        EXPECT_EQ(Dir(4, 4), 0) << "a unit never attacks its own tile";
    }
}

TEST_F(RangeMapTest, AreaShapesAreClippedAtTheMapCorner) {
    Open(13, 13);
    gTurnPhase = PHASE_ENEMY;
    // Shape 4 runs two tiles along each axis. In the corner two of its four arms fall off the map,
    // leaving (1,0), (2,0), (0,1) and (0,2).
    map.InitAttackTile(0, 0, 7, 1, 0);
    EXPECT_EQ(Directions(), (Picture{".xx..........", "x............", "x............", ".............", ".............",
                                     ".............", ".............", ".............", ".............", ".............",
                                     ".............", ".............", "............."}));
    EXPECT_EQ(map.showRange, 0) << "shown in the party phase only";

    gTurnPhase = PHASE_PARTY;
    PLNODE unit;
    // Skill 53 marks four crosses of 5 tiles, each centred 5 tiles out on an axis. From the corner
    // two are off the map and the others lose one tile each: 4 + 4 = 8. The count also needs the
    // attack's marks to be gone.
    map.InitSkillAttackTile(&unit, 53);
    EXPECT_EQ(Reached(), 8);
    for (auto [c, r] : {std::pair{4, 0}, {5, 0}, {6, 0}, {5, 1}, {0, 4}, {0, 5}, {0, 6}, {1, 5}})
        EXPECT_EQ(Dir(c, r), DIR_MARK) << c << "," << r;
    EXPECT_EQ(map.showRange, 1);
}

TEST_F(RangeMapTest, SkillAreasAndTheirPreviews) {
    Open(13, 13);
    struct Case {
        int8_t skill;
        int ownTile, marked, preview, atCursor;
    } cases[] = {
        {66, 25, 4, 1, 0},  // the unit's tile stays a target
        {71, 15, 10, 2, 0},
        {53, 0, 20, 1, 1},
        {54, 0, 4, 0, 1},
        {56, 0, 16, 0, 1},
        {63, 0, 12, 0, 1},
        {67, 0, 60, 0, 1},
        {55, 5, 0, 7, 1},  // no area: nothing marked, preview unchanged
        {-3, 5, 0, 7, 1},
    };
    // The skills with no area come after skill 67, whose 60 marks would still be counted if the
    // set-up did not clear the table for them too.
    for (const Case& c : cases) {
        PLNODE unit;
        unit.col = 6;
        unit.row = 6;
        // Both are preset to values that a skill with no area must leave as they are. Skills 66
        // and 71 turn the cursor flag off; the others in the table end with it at 1.
        gPreviewShape = 7;
        map.previewAtCursor = 1;
        map.InitSkillAttackTile(&unit, c.skill);
        EXPECT_EQ(map.skillUnit, &unit);
        EXPECT_EQ(Dir(6, 6), c.ownTile) << int(c.skill);
        int marked = 0;
        for (int r = 0; r < 13; ++r)
            for (int col = 0; col < 13; ++col) marked += Dir(col, r) == DIR_MARK;
        EXPECT_EQ(marked, c.marked) << int(c.skill);
        EXPECT_EQ(gPreviewShape, c.preview) << int(c.skill);
        EXPECT_EQ(map.previewAtCursor, c.atCursor) << int(c.skill);
    }
}

TEST_F(RangeMapTest, NullSkillUnitIsFatalAndChangesNothing) {
    Open(5, 5);
    // This fill gives the table something to lose: a null unit has to be refused before the old
    // range is cleared.
    map.InitRangeTile(2, 2, 1);
    const Picture before = Directions();
    map.InitSkillAttackTile(nullptr, 66);
    EXPECT_TRUE(env.TraceHas("fatal InitSkillAttackTile()..LPPLNODE pl == NULL"));
    EXPECT_EQ(Directions(), before);
    EXPECT_EQ(map.skillUnit, nullptr);
}

TEST_F(RangeMapTest, AdjacentAndMagicRangesKeepTheUsersTile) {
    Open(5, 5);
    const Picture cross = {".....", "..U..", ".LSR.", "..D..", "....."};
    gTurnPhase = PHASE_ENEMY;
    // The phase is the enemy's throughout, so showRange follows the argument alone. The step at
    // (0,0) and the preview 4 are leftovers the set-up must remove.
    for (int show : {0, 1}) {
        map.showRange = 0;
        map.directionTable[0][0] = DIR_UP;
        gPreviewShape = 4;
        map.InitAdjacentTile(2, 2, show);
        EXPECT_EQ(Directions(), cross);
        EXPECT_EQ(map.showRange, show);
        EXPECT_EQ(gPreviewShape, 0);
    }
    for (uint8_t phase : {PHASE_ENEMY, PHASE_PARTY}) {
        gTurnPhase = phase;
        map.showRange = 0;
        // With a last argument of 0, showRange follows the phase instead. The 1 is the range,
        // which gives the cross, and the 3 becomes the preview shape.
        map.InitMagicTile(2, 2, 1, 3, 0);
        EXPECT_EQ(Directions(), cross);
        EXPECT_EQ(map.showRange, phase == PHASE_PARTY ? 1 : 0);
        EXPECT_EQ(gPreviewShape, 3);
    }
}

TEST_F(RangeMapTest, EverySetUpButMagicAndSkillsResetsTheAreaPreview) {
    // After a spell preview of area 3 a movement range must preview one tile, not 25.
    Open(5, 5);
    PLNODE unit;
    const std::pair<const char*, std::function<void()>> setUps[] = {
        {"move", [&] { map.InitMoveTile(2, 2, 2); }},
        {"range", [&] { map.InitRangeTile(2, 2, 1); }},
        {"reach", [&] { map.InitReachTile(2, 2, 1); }},
        {"reach exact", [&] { map.InitReachTileExact(2, 2, 1); }},
        {"attack", [&] { map.InitAttackTile(2, 2, 3, 1, 0); }},
        {"adjacent", [&] { map.InitAdjacentTile(2, 2, 0); }},
        {"off the map", [&] { map.InitMoveTile(9, 9, 2); }},
    };
    for (const auto& [name, setUp] : setUps) {
        // The 3 is put back each time because the set-up before has reset it to 0. A start off the
        // map is in the list too, so the reset must not depend on a fill taking place.
        map.InitMagicTile(2, 2, 1, 3, 0);
        ASSERT_EQ(gPreviewShape, 3);
        map.ClearDirectionTable();
        setUp();
        EXPECT_EQ(gPreviewShape, 0) << name;
    }
}

TEST_F(RangeMapTest, StartsOffTheMapOrWithoutGridsFillNothing) {
    Open(4, 3);
    PLNODE unit;
    // The table is not cleared between calls, so a stray cell from one of them shows in the count.
    // From (-1,0) the attack shape and the area of skill 67 would overlap the map, so clipping
    // alone is not enough: a start outside must fill nothing.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-100, 200}}) {
        map.InitMoveTile(x, y, 3);
        map.InitRangeTile(x, y, 3);
        map.InitReachTile(x, y, 3);
        map.InitAttackTile(x, y, 7, 1, 0);
        map.InitAdjacentTile(x, y, 1);
        map.InitMagicTile(x, y, 2, 1, 0);
        map.FloodUniform(x, y, 3, 0);
        map.PruneDirectionTree(x, y);
        unit.col = x;
        unit.row = y;
        map.InitSkillAttackTile(&unit, 67);
        EXPECT_EQ(Reached(), 0) << x << "," << y;
    }
    StageMap empty;  // no stage loaded: no grids at all
    empty.InitMoveTile(0, 0, 3);
    empty.InitAttackTile(0, 0, 7, 1, 0);
    empty.ClearDirectionTable();
    empty.ClearShapeTiles(0, 0);
    EXPECT_EQ(empty.TracePath(0, 0), 0);
}

TEST_F(RangeMapTest, ClearShapeTilesClearsShapeFive) {
    Open(13, 13);
    // A full table makes the cleared cells countable as 169 less what is left. A diamond of radius
    // 5 has 61 tiles and shape 5 lacks two of them, which gives 59.
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c) map.directionTable[r][c] = DIR_LEFT;
    map.ClearShapeTiles(6, 6);
    EXPECT_EQ(13 * 13 - Reached(), 59);
    EXPECT_EQ(Dir(1, 6), DIR_LEFT);  // (0, -5) is not in the shape
    EXPECT_EQ(Dir(9, 7), DIR_LEFT);  // nor (1, 3)
    EXPECT_EQ(Dir(6, 6), 0);
    map.ClearShapeTiles(12, 0);  // clipped at the corner
    EXPECT_EQ(Dir(12, 0), 0);
}

TEST(AreaShapeTable, ShapesHoldTheirCells) {
    const auto within = [](int lo, int hi) {
        return [=](int dy, int dx) { return std::abs(dy) + std::abs(dx) >= lo && std::abs(dy) + std::abs(dx) <= hi; };
    };
    const auto axes = [](int lo, int hi) {
        return [=](int dy, int dx) {
            const int d = std::abs(dy) + std::abs(dx);
            return (dy == 0 || dx == 0) && d >= lo && d <= hi;
        };
    };
    // The entries follow the table's order, with the row offset first. The loop below runs to
    // AREA_SHAPES, so a shape added to the table needs its entry here.
    struct Shape {
        int cells;
        std::function<bool(int, int)> holds;
    } shapes[] = {
        {1, within(0, 0)},
        {5, within(0, 1)},
        {13, within(0, 2)},
        {25, within(0, 3)},
        {8, axes(1, 2)},
        {59, [](int dy, int dx) { return std::abs(dy) + std::abs(dx) <= 5 && !(dy == 0 && dx == -5) && !(dy == 1 && dx == 3); }},
        {20, [](int dy, int dx) {
             const int a = std::abs(dy), b = std::abs(dx);
             return (b == 0 && a >= 4 && a <= 6) || (a == 0 && b >= 4 && b <= 6) || (a == 5 && b == 1) || (a == 1 && b == 5);
         }},
        {16, axes(1, 4)},
        {12, axes(1, 3)},
        {60, within(1, 5)},
        {10, [](int dy, int dx) {
             static const std::set<std::pair<int, int>> cells = {{0, -2}, {1, -1}, {2, -1}, {2, 0}, {1, 1},
                                                                 {0, 2},  {-1, 1}, {-2, 0}, {-1, -1}, {-1, 0}};
             return cells.count({dy, dx}) == 1;
         }},
    };
    for (int s = 0; s < AREA_SHAPES; ++s) {
        std::set<std::pair<int, int>> seen;
        int i = 0;
        // The end mark is looked for in the row-offset place of a pair, and i + 1 keeps the pair
        // inside a row that is full and has no mark.
        for (; i + 1 < AREA_SHAPE_VALUES && AreaShapeTable[s][i] != AREA_SHAPE_END; i += 2) {
            const int dy = AreaShapeTable[s][i], dx = AreaShapeTable[s][i + 1];
            EXPECT_TRUE(shapes[s].holds(dy, dx)) << "shape " << s << ": " << dy << "," << dx;
            EXPECT_TRUE(seen.insert({dy, dx}).second) << "shape " << s << " repeats " << dy << "," << dx;
        }
        // Each pair fits the rule, none repeats and the count equals the number of cells the rule
        // allows, so together the checks prove the shape complete: for shape 9, 2 * 5 * 6 = 60.
        EXPECT_EQ(i / 2, shapes[s].cells) << "shape " << s;
    }
}

}  // namespace
