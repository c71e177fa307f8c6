// The party's map input: who is under the cursor, selecting with the movement range, walking
// orders and the command menu, dropping the selection; and the treasures a member takes.
#include "PartyTestEnv.h"
#include "Units/CharacterTable.h"

namespace {

using partytest::PartyTest;

// Members stand at rest: tile (3, 4) has its feet at (196, 221); frame 0 is 48 pixels tall.
TEST_F(PartyTest, UnitUnderCursorCoversTheFigureFromJustBelowTheFeet) {
    const LPPLNODE u = Add(0, 3, 4);
    struct Case {
        int dx, dy;  // the cursor from the feet
        bool hit;
    };
    const Case cases[] = {
        {0, 0, true},   {0, 2, true},    {0, 3, false},  // 2 px below the feet hits, 3 px does not
        {14, 0, true},  {-14, 0, true},  {15, 0, false}, {-15, 0, false},
        {0, -47, true}, {0, -48, false},  // up to the top of frame 0
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        PointAt(196 + c.dx, 221 + c.dy);
        EXPECT_EQ(group->UnitUnderCursor(0), c.hit ? u : nullptr);
    }
}

TEST_F(PartyTest, NearerAnchorWinsAnOverlapAndTheEarlierMemberATie) {
    const LPPLNODE a = Add(0, 3, 4);  // feet at (196, 221)
    const LPPLNODE b = Add(1, 4, 4);
    b->x = 206;  // as a shake leaves it, its figure over a's
    struct Case {
        int x;
        LPPLNODE winner;
    };
    for (const Case c : {Case{199, a}, Case{203, b}, Case{201, a}, Case{192, a}, Case{220, b}}) {
        SCOPED_TRACE(c.x);
        PointAt(c.x, 215);
        EXPECT_EQ(group->UnitUnderCursor(0), c.winner);
    }
    // Also below the other's feet: only b's figure reaches down there.
    b->y = 226;
    PointAt(201, 225);
    EXPECT_EQ(group->UnitUnderCursor(0), b);

    // Acted members count only for the battle menu's lookup.
    b->y = 221;
    PointAt(201, 215);
    a->acted = 1;
    EXPECT_EQ(group->UnitUnderCursor(0), b);
    EXPECT_EQ(group->UnitUnderCursor(1), a);
}

TEST_F(PartyTest, HeldOrConfusedMembersCannotBeSelected) {
    const LPPLNODE u = Add(0, 3, 4);
    for (UnitStatus status : {STATUS_FREEZE, STATUS_PARALYSIS, STATUS_CONFUSION}) {
        SCOPED_TRACE(static_cast<int>(status));
        u->status = status;
        PointAtTile(3, 4);
        LeftClick();
        group->HandleInput();
        EXPECT_EQ(group->selected, nullptr);
        EXPECT_EQ(gStageMap->rangeType, 0);
        // The unit information still finds it; the party input skips a held winner.
        EXPECT_EQ(group->UnitUnderCursor(1), u);
        EXPECT_EQ(group->UnitUnderCursor(0), status == STATUS_CONFUSION ? u : nullptr);
    }
}

TEST_F(PartyTest, SelectingShowsTheMovementRange) {
    const LPPLNODE walker = Add(0, 3, 4);  // movement 6
    const LPPLNODE flyer = Add(7, 3, 6);   // movement 7, flies
    gStageMap->mapGrid[4][6] = 0;          // a wall the walker goes around
    ENNODE enemy;
    gBattleMenu->clickedAlly = walker;
    gBattleMenu->clickedEnemy = &enemy;
    PointAtTile(3, 4);
    LeftClick();
    group->HandleInput();
    EXPECT_EQ(group->selected, walker);
    EXPECT_EQ(gStageMap->rangeType, 1);
    EXPECT_EQ(gBattleMenu->clickedAlly, nullptr);
    EXPECT_EQ(gBattleMenu->clickedEnemy, nullptr);
    const auto reached = [](int col, int row) { return gStageMap->directionTable[row][col] != DIR_NONE; };
    EXPECT_EQ(gStageMap->directionTable[4][3], DIR_START);
    EXPECT_FALSE(reached(6, 4));  // the wall
    EXPECT_TRUE(reached(7, 4));   // six steps around it
    EXPECT_FALSE(reached(8, 4));
    EXPECT_FALSE(reached(3, 6));  // the flyer's tile
    EXPECT_TRUE(reached(3, 7));   // around the flyer
    EXPECT_TRUE(reached(3, 10) == false && reached(9, 4) == false);

    group->selected = nullptr;
    ASSERT_NE(CharacterTable[7].flyer, 0);
    PointAtTile(3, 6);
    group->HandleInput();
    EXPECT_EQ(group->selected, flyer);
    EXPECT_TRUE(reached(3, 4));  // units and walls are no obstacle in the air
    EXPECT_TRUE(reached(6, 4));
    EXPECT_TRUE(reached(3, 13));
    EXPECT_FALSE(reached(3, 14));  // eight steps
}

TEST_F(PartyTest, ClicksOrderAWalkOpenTheMenuOrDropTheSelection) {
    const LPPLNODE u = Add(0, 3, 4, 3);
    Add(1, 5, 4);
    gStageMap->mapGrid[6][3] = 0;
    PointAtTile(3, 4);
    LeftClick();
    group->HandleInput();
    ASSERT_EQ(group->selected, u);

    // A wall, an occupied tile and a tile outside the range leave it where it is, selected.
    for (const auto& tile : {std::pair{3, 6}, std::pair{5, 4}, std::pair{12, 4}}) {
        PointAtTile(tile.first, tile.second);
        group->HandleInput();
        EXPECT_EQ(u->action, ACTION_IDLE);
        EXPECT_EQ(group->selected, u);
        EXPECT_EQ(gStageMap->rangeType, 1);
    }

    // Its own tile opens its command menu without moving it.
    PointAtTile(3, 4);
    group->HandleInput();
    EXPECT_EQ(gBattleMenu->actingUnit, u);
    EXPECT_EQ(gBattleMenu->menuState, MENU_COMMAND);
    EXPECT_EQ(gStageMap->rangeType, 0);
    EXPECT_EQ(u->action, ACTION_IDLE);

    // A reachable tile: the first step of the traced path, two tiles down.
    gStageMap->rangeType = 1;
    PointAtTile(3, 6 - 0);  // the wall: nothing
    group->HandleInput();
    PointAtTile(4, 6);
    group->HandleInput();
    EXPECT_EQ(u->action, ACTION_WALK);
    EXPECT_EQ(u->walkCol, 4);
    EXPECT_EQ(u->walkRow, 6);
    EXPECT_EQ(u->undoCol, 3);
    EXPECT_EQ(u->undoRow, 4);
    EXPECT_EQ(gStageMap->rangeType, 0);
    const double speed = u->facing == DIR_DOWN ? u->vy : u->vx;
    EXPECT_TRUE(u->facing == DIR_DOWN || u->facing == DIR_RIGHT) << int{u->facing};
    EXPECT_DOUBLE_EQ(speed, 0.15);
    EXPECT_EQ(u->col, 3);  // the update moves it

    // While it walks a right click keeps the selection; once idle it drops it.
    RightClick();
    gMouseLeft = 0;
    group->HandleInput();
    EXPECT_EQ(group->selected, u);
    u->action = ACTION_IDLE;
    group->HandleInput();
    EXPECT_EQ(group->selected, nullptr);
    EXPECT_EQ(gStageMap->rangeType, 0);
}

TEST_F(PartyTest, TypeSevenRisesBeforeItWalks) {
    const LPPLNODE u = Add(7, 3, 4);
    PointAtTile(3, 4);
    LeftClick();
    group->HandleInput();
    PointAtTile(1, 4);
    group->HandleInput();
    EXPECT_EQ(u->action, ACTION_RISE);
    EXPECT_EQ(u->facing, DIR_LEFT);
    EXPECT_DOUBLE_EQ(u->vx, -0.15);
    EXPECT_DOUBLE_EQ(u->vy, 0);
}

TEST_F(PartyTest, TreasuresOnTheTileAreTakenWhenTheyFit) {
    const LPPLNODE u = Add(0, 3, 4);
    gGold = 1200;
    group->bag[3] = 99;
    const int32_t rows[8][3] = {
        {3, 4, 500},  // gold
        {3, 4, 30},   // equipment into the first free carried slot
        {3, 4, 2},    // a consumable
        {3, 4, 3},    // the bag holds 99 of it: it stays
        {3, 4, 250},  // no item has this id: it stays
        {3, 4, -1},   // taken before
        {4, 4, 7},    // another tile
        {3, 4, 300},  // gold again, in the same pickup
    };
    TreasureList[0] = 8;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) TreasureList[1 + 3 * i + k] = rows[i][k];
    const int32_t bagBefore = group->bag[2];

    group->PickUpTreasure(u);
    EXPECT_EQ(gGold, 2000);
    EXPECT_EQ(u->items[4], 30);
    EXPECT_EQ(group->bag[2], bagBefore + 1);
    EXPECT_EQ(group->bag[3], 99);
    const int32_t left[8] = {-1, -1, -1, 3, 250, -1, 7, -1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(TreasureList[3 + 3 * i], left[i]) << i;
    ASSERT_EQ(gNoticeLogCount, 4);
    const int expected[4][2] = {{NOTICE_GOLD, 500}, {NOTICE_ITEM, 30}, {NOTICE_ITEM, 2}, {NOTICE_GOLD, 300}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gNoticeLog[i].kind, expected[i][0]) << i;
        EXPECT_EQ(gNoticeLog[i].value, expected[i][1]) << i;
        EXPECT_EQ(gNoticeLog[i].a, -1);
    }

    // Six carried items: the equipment stays, a consumable on the same tile is still taken;
    // a count beyond the eight rows (from a damaged save) reads only the eight.
    for (int s = 4; s < 10; ++s) u->items[s] = 21 + s;
    TreasureList[0] = 40;
    TreasureList[3] = 31;
    TreasureList[6] = 9;
    ClearNoticeLog();
    group->PickUpTreasure(u);
    EXPECT_EQ(TreasureList[3], 31);
    EXPECT_EQ(TreasureList[6], -1);
    EXPECT_EQ(gNoticeLogCount, 1);
}

}  // namespace
