// The enemy AI: target scores and their ties, strike tiles of bows and spears, the walk around
// units, the decisions by AI type, confused enemies and the bosses.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestEnv.h"
#include "Story/StageScript.h"
#include "Units/UnitAIRules.h"

namespace enemytest {
namespace {

using AITest = EnemyTest;

std::vector<int8_t> GridCopy() {
    std::vector<int8_t> cells;
    for (int32_t r = 0; r < gStageMap->rows; ++r)
        for (int32_t c = 0; c < gStageMap->cols; ++c) cells.push_back(gStageMap->mapGrid[r][c]);
    return cells;
}

TEST_F(AITest, StrikeTargetTiesGoToTheLaterPartyMemberButNotToAnAlly) {
    LPENNODE unit = Enemy(5, 5, kWalker);
    LPPLNODE earlier = Member(4, 5);  // added first: last in the party list
    LPPLNODE later = Member(6, 5);
    ASSERT_TRUE(gEnemyUnitGroup->TryAttack(unit, 2, 1));
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, earlier);  // scanned after `later`, equal score: replaces it
    EXPECT_EQ(unit->action, ACT_ATTACK);
    EXPECT_EQ(unit->facing, DIR_LEFT);
    EXPECT_EQ(unit->swingNo, 1);
    (void)later;

    ClearStageUnits();
    unit = Enemy(5, 5, kWalker);
    LPPLNODE member = Member(5, 6);
    LPPLNODE ally = Ally(5, 4, 25, 300);
    ASSERT_TRUE(gEnemyUnitGroup->TryAttack(unit, 0, 1));
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, nullptr);  // a probe keeps no target
    EXPECT_EQ(unit->facing, DIR_DOWN);                  // but faces the member: an equal ally loses
    EXPECT_EQ(unit->action, ACT_IDLE);
    ally->hp = 299;  // strictly lower: two points of score
    ASSERT_TRUE(gEnemyUnitGroup->TryAttack(unit, 2, 1));
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, ally);
    // Facing the way the unit was last struck from counts 200 less.
    member->facing = static_cast<uint8_t>(unit->shakeDir);
    ASSERT_TRUE(gEnemyUnitGroup->TryAttack(unit, 2, 1));
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, member);
}

TEST_F(AITest, StrikeTilesOfBowsSpearsAndOccupiedTiles) {
    struct Case {
        const char* name;
        int type;
        int32_t ucol, urow, tcol, trow;
        std::vector<std::pair<int32_t, int32_t>> walls;
        int32_t ring, wcol, wrow;
    };
    const std::vector<Case> cases = {
        {"bow on open ground", kBow, 0, 5, 8, 5, {}, 4, 4, 5},
        {"bow, the outer ring walled", kBow, 0, 5, 8, 5, {{4, 5}, {5, 4}, {5, 6}, {6, 3}, {6, 7}, {7, 2}, {7, 8}, {8, 1}, {8, 9}, {9, 2}, {9, 8}, {10, 3}, {10, 7}, {11, 4}, {11, 6}}, 3, 5, 5},
        {"spear in line only", kSpear, 0, 3, 8, 5, {}, 2, 6, 5},
        {"adjacent", kWalker, 0, 0, 8, 5, {}, 1, 7, 5},
        {"no tile: the target's own", kWalker, 0, 0, 8, 5, {{7, 5}, {9, 5}, {8, 4}, {8, 6}}, 0, 8, 5},
    };
    for (const Case& c : cases) {
        Open(12, 10);
        for (auto [col, row] : c.walls) gStageMap->mapGrid[row][col] = 0;
        ENNODE unit;
        unit.type = static_cast<uint8_t>(c.type);
        unit.col = c.ucol;
        unit.row = c.urow;
        const int32_t ring = unitai::FindStrikeTile(unit, c.tcol, c.trow, unitai::AdjustedReach(c.type, 1), false);
        EXPECT_EQ(ring, c.ring) << c.name;
        EXPECT_EQ(unit.walkCol, c.wcol) << c.name;
        EXPECT_EQ(unit.walkRow, c.wrow) << c.name;
    }
    // A tile another unit holds costs eight times its distance.
    Open(12, 10);
    gStageMap->mapGrid[5][7] = 11;
    ENNODE unit;
    unit.type = kWalker;
    unit.col = 0;
    unit.row = 5;
    unitai::FindStrikeTile(unit, 8, 5, 1, false);
    EXPECT_EQ(unit.walkCol, 8);  // (8, 4): 65 beats (7, 5): 49 x 8
    EXPECT_EQ(unit.walkRow, 4);
}

TEST_F(AITest, AnEnemyOnItsStrikeTileStrikesWithoutWalking) {
    LPENNODE unit = Enemy(4, 5, kWalker);
    LPPLNODE member = Member(5, 5);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->Think(1);
    EXPECT_EQ(unit->action, ACT_ATTACK);
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, member);
    EXPECT_EQ(gEnemyUnitGroup->current, unit);
    EXPECT_EQ(unit->aiMemory, 1);
    EXPECT_EQ(unit->acted, 1);
}

TEST_F(AITest, TheWalkGoesAroundUnitsAndLeavesTheGridAsItWas) {
    Load({"1111111111", "1111111111", "1111111111", "1111111111", "1111111111"});
    LPENNODE unit = Enemy(1, 2, kWalker, 4, 100, 6);
    Enemy(2, 2, kWalker);
    Member(7, 2);
    const std::vector<int8_t> before = GridCopy();
    gEnemyUnitGroup->current = unit;
    ASSERT_TRUE(gEnemyUnitGroup->MoveToward(1));
    EXPECT_EQ(GridCopy(), before);
    EXPECT_EQ(unit->walkCol, 6);
    EXPECT_EQ(unit->walkRow, 2);
    EXPECT_EQ(unit->action, ACT_WALK);
    EXPECT_NE(unit->facing, DIR_RIGHT);  // the first step leaves the blocked row
    EXPECT_GE(RunUntil([&] { return unit->action == ACT_IDLE && unit->vx == 0 && unit->vy == 0; }), 0);
    EXPECT_EQ(Cell(1, 2), 1);

    // A walk whose first tile is held starts nothing and changes nothing.
    Load({"101", "111", "101"});
    ClearStageUnits();
    unit = Enemy(1, 0, kWalker);
    Enemy(1, 1, kWalker);
    const std::vector<int8_t> held = GridCopy();
    gEnemyUnitGroup->current = unit;
    EXPECT_FALSE(gEnemyUnitGroup->StartWalk(1, 2));
    EXPECT_EQ(GridCopy(), held);
    EXPECT_EQ(unit->action, ACT_IDLE);
}

TEST_F(AITest, ApproachScoresByDistanceAndHealthAndPassesOverHeldUnits) {
    LPENNODE unit = Enemy(0, 0, kWalker, 3, 100, 3);
    LPPLNODE near = Member(3, 0, 0, 4, 300);
    LPPLNODE far = Member(9, 9, 1, 4, 300);
    gEnemyUnitGroup->current = unit;
    ASSERT_TRUE(gEnemyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->walkCol, 2);
    EXPECT_EQ(unit->walkRow, 0);

    // A frozen unit inside the bounds never replaces the best so far.
    ClearStageUnits();
    unit = Enemy(0, 0, kWalker, 3, 100, 3);
    near = Member(3, 0, 0, 4, 300);
    far = Member(9, 9, 1, 4, 300);  // scanned first
    near->status = STATUS_FREEZE;
    gEnemyUnitGroup->current = unit;
    ASSERT_TRUE(gEnemyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->walkCol, 9);  // toward the far one: (9, 8) and (8, 9) tie, the first row wins
    EXPECT_EQ(unit->walkRow, 8);
    (void)far;
}

TEST_F(AITest, AnApproachThatCannotBeWalkedTriesTheNextBestTargetOnce) {
    Load({"1111101111", "1111101111", "1111101111", "1111101111"});
    LPENNODE unit = Enemy(0, 1, kWalker, 4, 100, 4);
    LPPLNODE walledOff = Member(7, 1, 0, 3, 300);
    walledOff->hp = 1;  // the best score, behind the wall
    LPPLNODE reachable = Member(3, 3, 1, 3, 300);
    gEnemyUnitGroup->current = unit;
    ASSERT_TRUE(gEnemyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->walkCol, 2);  // beside the second-best target
    EXPECT_EQ(unit->walkRow, 3);
    EXPECT_EQ(unit->action, ACT_WALK);
    (void)reachable;

    // With a single party-side unit there is no second try.
    ClearStageUnits();
    unit = Enemy(0, 1, kWalker, 4, 100, 4);
    Member(7, 1);
    gEnemyUnitGroup->current = unit;
    EXPECT_FALSE(gEnemyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->action, ACT_IDLE);
}

TEST_F(AITest, DecisionsByAiType) {
    // A goal walker walks to its goal and then stands.
    LPENNODE unit = Enemy(1, 1, kWalker, 3, 100, 4, AI_GOAL);
    unit->goalCol = 3;
    unit->goalRow = 1;
    Member(9, 9);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->Think(1);
    EXPECT_EQ(unit->action, ACT_WALK);
    EXPECT_EQ(unit->aiMemory, 100);
    RunUntil([&] { return gEnemyUnitGroup->current == nullptr; });
    EXPECT_EQ(unit->col, 3);
    EXPECT_EQ(unit->action, ACT_IDLE);

    // An ambusher waits while nothing is within 4 tiles.
    ClearStageUnits();
    unit = Enemy(1, 1, kWalker, 3, 100, 4, AI_AMBUSH);
    Member(9, 9);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->Think(1);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
    EXPECT_EQ(unit->action, ACT_IDLE);

    // AI type 10 outside the boss types, and an unknown type, end the turn.
    for (int ai : {int{AI_BOSS}, 11, 0xFF}) {
        ClearStageUnits();
        unit = Enemy(4, 4, kWalker, 3, 100, 4, ai);
        Member(5, 4);
        gEnemyUnitGroup->current = unit;
        gEnemyUnitGroup->Think(1);
        EXPECT_EQ(gEnemyUnitGroup->current, nullptr) << ai;
        EXPECT_EQ(unit->action, ACT_IDLE) << ai;
    }

    // A special attacker with MP for it winds its attack up from where it stands.
    ClearStageUnits();
    ASSERT_TRUE(WriteCharSprites(env.root(), 2));
    unit = Enemy(4, 4, 2, 3, 100, 4, AI_SPECIAL, 0, 0, 500);
    LPPLNODE target = Member(2, 4);  // a spear's reach in line: already in place
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->Think(1);
    EXPECT_EQ(unit->action, ACT_SKILL_START);
    EXPECT_EQ(gEnemyUnitGroup->skillId, 68);
    EXPECT_EQ(gEnemyUnitGroup->skillSprite, 19);
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, target);
    EXPECT_EQ(unit->mp, 500 - MagicTable[68].mpCost);
    EXPECT_EQ(unit->aiMemory, 2);
    EXPECT_EQ(gZoomState, ZOOM_START);
}

TEST_F(AITest, AHealerWalksToAWoundedFriend) {
    LPENNODE healer = Enemy(0, 0, kWalker, 3, 100, 4, AI_HEALER, 27, 0, 100);
    LPENNODE wounded = Enemy(8, 0, kWalker, 3, 100);
    wounded->hp = 30;  // 30 % of its maximum
    gEnemyUnitGroup->current = healer;
    ASSERT_TRUE(gEnemyUnitGroup->TryHeal(MagicTable[27].range));
    EXPECT_EQ(healer->walkCol, 8 - MagicTable[27].range);
    EXPECT_EQ(healer->walkRow, 0);
    EXPECT_EQ(healer->action, ACT_WALK);

    wounded->hp = 40;
    healer->action = ACT_IDLE;
    EXPECT_FALSE(gEnemyUnitGroup->TryHeal(MagicTable[27].range));
}

TEST_F(AITest, ConfusedEnemiesStrikeAnySideAndNoMeleeTypesStandStill) {
    LPENNODE confused = Enemy(4, 4, kWalker);
    LPENNODE other = Enemy(5, 4, kWalker);
    Member(9, 9);
    ASSERT_TRUE(gEnemyUnitGroup->ConfusedAttack(confused));
    EXPECT_EQ(gEnemyUnitGroup->enemyTarget, other);
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, nullptr);
    EXPECT_EQ(confused->action, ACT_CONFUSED_ATTACK);
    EXPECT_EQ(confused->facing, DIR_RIGHT);
    gEnemyUnitGroup->current = confused;
    const std::size_t before = TraceLines("attack").size();
    RunUntil([&] { return confused->action == ACT_IDLE; }, 10);
    EXPECT_EQ(TraceLines("attack").size(), before + 1);

    ClearStageUnits();
    LPENNODE still = Enemy(4, 4, kNoMelee);
    Enemy(5, 4, kWalker);
    EXPECT_FALSE(gEnemyUnitGroup->ConfusedMove(still));
    EXPECT_FALSE(gEnemyUnitGroup->ConfusedAttack(still));
    EXPECT_EQ(still->action, ACT_IDLE);

    // A confused walker heads for the nearest unit of any side.
    ClearStageUnits();
    confused = Enemy(0, 0, kWalker);
    Member(5, 0);
    Enemy(0, 8, kWalker);
    gEnemyUnitGroup->current = confused;
    ASSERT_TRUE(gEnemyUnitGroup->ConfusedMove(confused));
    EXPECT_EQ(confused->walkCol, 4);
    EXPECT_EQ(confused->walkRow, 0);
}

TEST_F(AITest, AFlyerApproachesOverUnitsToTheNearestFreeTile) {
    LPENNODE unit = Enemy(0, 5, kFlyer, 4, 100, 5);
    Enemy(1, 5, kWalker);
    Enemy(2, 5, kWalker);
    Member(5, 5);
    Enemy(4, 5, kWalker);  // holds the best strike tile
    gEnemyUnitGroup->current = unit;
    ASSERT_TRUE(gEnemyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->action, ACT_RISE);
    // The strike tile (5, 4) lies 6 steps away: the nearest reached free tile to it is (4, 4).
    EXPECT_EQ(unit->walkCol, 4);
    EXPECT_EQ(unit->walkRow, 4);
    RunUntil([&] { return unit->action == ACT_IDLE && unit->height == 0; });
    EXPECT_EQ(unit->col, 4);
    EXPECT_EQ(unit->row, 4);
    EXPECT_EQ(Cell(4, 4), 11);
}

TEST_F(AITest, BossDecisions) {
    LPENNODE boss = Enemy(5, 5, 40, 2, 1000, 4, AI_BOSS, 4, 6, 900);
    gEnemyUnitGroup->current = boss;
    // The first decision is the first spell.
    ASSERT_TRUE(gEnemyUnitGroup->ChooseBossAction(boss));
    EXPECT_EQ(boss->action, ACT_BOSS_SPELL);
    EXPECT_EQ(boss->height, 1);
    EXPECT_EQ(gMagicEffects->spellId, 4);
    EXPECT_EQ(gMagicEffects->snapshotFilter, MagicTable[4].snapshotFilter);

    // Below a third of its HP: the first spell again; boss 0 never casts its second.
    boss->action = ACT_IDLE;
    boss->hp = 300;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Srand(seed);
        gMagicEffects->spellId = 0;
        boss->action = ACT_IDLE;
        ASSERT_TRUE(gEnemyUnitGroup->ChooseBossAction(boss));
        EXPECT_EQ(gMagicEffects->spellId, 4);
    }
    boss->hp = 1000;
    Member(6, 5);  // in the pattern: a choice of 1 to 3
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Srand(seed);
        gMagicEffects->spellId = 0;
        boss->action = ACT_IDLE;
        ASSERT_TRUE(gEnemyUnitGroup->ChooseBossAction(boss));
        if (boss->action == ACT_BOSS_SPELL) {
            EXPECT_EQ(gMagicEffects->spellId, 4);
        }
    }
    // Below 200 MP: the area attack, whose phase is kept in the facing.
    boss->mp = 150;
    boss->action = ACT_IDLE;
    ASSERT_TRUE(gEnemyUnitGroup->ChooseBossAction(boss));
    EXPECT_EQ(boss->action, ACT_BOSS_AREA);
    EXPECT_EQ(boss->facing, 1);
    EXPECT_EQ(gMagicEffects->quakeFilter, 1);
    EXPECT_EQ(gMagicEffects->quakePattern, 1);

    // Boss 2 rolls again for its area attack; a roll of 0 starts nothing.
    ASSERT_TRUE(WriteCharSprites(env.root(), 105));
    LPENNODE third = Enemy(2, 2, 105, 2, 1000, 4, AI_BOSS, 4, 0, 100);
    third->height = 1;
    int none = 0, spells = 0;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        Srand(seed);
        third->action = ACT_IDLE;
        if (!gEnemyUnitGroup->ChooseBossAction(third)) {
            ++none;
        } else if (third->action == ACT_BOSS_SPELL) {
            ++spells;
        }
        EXPECT_NE(third->action, ACT_BOSS_AREA);
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(spells, 0);
    // A choice of its second spell, which it lacks (one skill), starts nothing either.
}

TEST_F(AITest, ABossAreaAttackStrikesItsPatternAndEndsTheTurn) {
    LPENNODE boss = Enemy(5, 5, 40, 2, 1000, 4, AI_BOSS, 4, 6, 100);
    LPPLNODE right = Member(6, 5, 0, 3, 5000);
    LPPLNODE outside = Member(5, 4, 1, 3, 5000);
    boss->height = 1;
    gEnemyUnitGroup->current = boss;
    ASSERT_TRUE(gEnemyUnitGroup->ChooseBossAction(boss));
    ASSERT_EQ(boss->action, ACT_BOSS_AREA);
    const int32_t hp = right->hp;
    RunUntil([&] { return boss->action == ACT_IDLE; });
    EXPECT_LT(right->hp + (right->action == ACTION_DODGE ? 1 : 0), hp + 1);
    EXPECT_EQ(outside->hp, 5000);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
    EXPECT_EQ(boss->facing, 1);
    EXPECT_EQ(gBattleCommand, BCMD_HOLD);
}

}  // namespace
}  // namespace enemytest
