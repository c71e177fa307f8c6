// The allied AI: its own target rules and tie-breaks, the escort's longer way to its goal, the
// two-spells caster's full range, flyers and confused allies.
#include <gtest/gtest.h>

#include "AllyTestEnv.h"
#include "Units/UnitAIRules.h"

namespace allytest {
namespace {

using AllyAITest = AllyTest;

TEST_F(AllyAITest, TheApproachTakesTheNearestEnemyByTilesWhateverItsHealth) {
    LPPLNODE unit = AddAlly(2, 5, kWalker, AI_APPROACH, 4);
    Enemy(9, 5, kWalker, 3, 1);     // far and nearly dead
    Enemy(6, 5, kWalker, 3, 5000);  // nearer, full health
    gAllyUnitGroup->current = unit;
    ASSERT_TRUE(gAllyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->walkCol, 5);
    EXPECT_EQ(unit->walkRow, 5);
    EXPECT_EQ(unit->allyActed, 1);
    EXPECT_EQ(unit->aiMemory, 1);

    // Two enemies at the same distance: the one earlier in the list (the newer) is taken.
    ClearStageUnits();
    Open(12, 10);
    unit = AddAlly(5, 5, kWalker, AI_APPROACH, 4);
    Enemy(5, 1, kWalker);
    Enemy(5, 9, kWalker);  // newer
    gAllyUnitGroup->current = unit;
    ASSERT_TRUE(gAllyUnitGroup->MoveToward(1));
    EXPECT_EQ(unit->walkCol, 5);
    EXPECT_EQ(unit->walkRow, 8);
}

TEST_F(AllyAITest, WeaponTargetsTheNearestMarkedEnemyAndTheSpecialAttackPrefersTheLaterOnATie) {
    LPPLNODE unit = AddAlly(5, 5, kWalker);
    LPENNODE older = Enemy(4, 5, kWalker, 3, 100);
    LPENNODE newer = Enemy(6, 5, kWalker, 3, 100);  // the same squared distance, first in the list
    gAllyUnitGroup->current = unit;
    ASSERT_TRUE(gAllyUnitGroup->TryAttack(unit, 2, 1));
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, newer);  // the first met keeps a tie
    EXPECT_EQ(unit->action, ACTION_ATTACK);
    EXPECT_EQ(unit->facing, DIR_RIGHT);
    EXPECT_EQ(unit->hitIndex, 1);
    // A probe finds the target but keeps none.
    unit->action = ACTION_IDLE;
    ASSERT_TRUE(gAllyUnitGroup->TryAttack(unit, 0, 1));
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, nullptr);
    EXPECT_EQ(unit->action, ACTION_IDLE);

    // The special attack of type 1 (skill 64): equal scores go to the later enemy in the list.
    ClearStageUnits();
    Open(12, 10);
    LPPLNODE skilled = AddAlly(5, 5, 1, AI_SPECIAL, 4, 0, 0, 300, 200);
    skilled->shakeDir = 2;  // no enemy faces that way: no bonus
    older = Enemy(4, 5, kWalker, 3, 100);
    Enemy(6, 5, kWalker, 3, 100);
    gAllyUnitGroup->current = skilled;
    ASSERT_TRUE(gAllyUnitGroup->TrySkillAttack(skilled));
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, older);
    EXPECT_EQ(gAllyUnitGroup->skillId, 64);
    EXPECT_EQ(gAllyUnitGroup->skillSprite, 15);
    EXPECT_EQ(skilled->action, ACTION_SKILL_START);
    EXPECT_EQ(skilled->mp, 200 - unitai::SkillCost(64));
}

TEST_F(AllyAITest, AnEscortFindsAGoalThirtyStepsAwayWhereOthersSeeSeventeen) {
    const std::vector<std::string> snake = {
        "111111111111", "000000000001", "111111111111", "100000000000", "111111111111",
        "111111111111", "111111111111", "111111111111", "111111111111", "111111111111",
    };
    for (const int ai : {int{AI_GOAL}, int{AI_GOAL_ATTACK}}) {
        SCOPED_TRACE(ai);
        ClearStageUnits();
        Load(snake);
        // 26 steps along the snake to a goal 4 rows below.
        LPPLNODE unit = AddAlly(0, 0, kEscort, ai, 3, 0, 4);
        gAllyUnitGroup->current = unit;
        const bool walks = gAllyUnitGroup->MoveToward(100);
        EXPECT_EQ(walks, ai == AI_GOAL);
        if (walks) {
            EXPECT_EQ(unit->action, ACTION_WALK);
            EXPECT_EQ(unit->facing, DIR_RIGHT);
            EXPECT_EQ(gStageMap->pathLength, 25);  // the first of the 26 steps is taken
        }
    }
}

TEST_F(AllyAITest, ARangeThreeTwoSpellsCasterStopsThreeTilesAwayTheEnemyTwinAtTwo) {
    LPPLNODE ally = AddAlly(1, 2, kWalker, AI_TWO_SPELLS, 6, 0, 0, 300, 100, 14);
    Enemy(9, 2, kWalker);
    gAllyUnitGroup->current = ally;
    gAllyUnitGroup->Think(1);
    EXPECT_EQ(ally->action, ACTION_WALK);
    EXPECT_EQ(unitai::Manhattan(ally->walkCol, ally->walkRow, 9, 2), 3);
    EXPECT_EQ(ally->aiMemory, 3);

    ClearStageUnits();
    Open(12, 10);
    LPENNODE caster = Enemy(9, 2, kWalker, 3, 100, 6, AI_TWO_SPELLS, 14, 0, 100);
    Member(1, 2);
    gEnemyUnitGroup->current = caster;
    gEnemyUnitGroup->Think(1);
    EXPECT_EQ(caster->action, ACT_WALK);
    EXPECT_EQ(unitai::Manhattan(caster->walkCol, caster->walkRow, 1, 2), 2);
}

TEST_F(AllyAITest, AFlyerWhoseStrikeTileIsTakenFliesToTheNearestFreeReachedTile) {
    Load({"111111111111", "111111111111", "111101111111", "111111111111", "111101111111", "111111111111",
          "111111111111", "111111111111", "111111111111", "111111111111"});
    // The enemy at (4, 3) can be struck only from (3, 3) or (5, 3); a party member holds (3, 3).
    gStageMap->mapGrid[3][5] = 0;
    LPPLNODE flyer = AddAlly(1, 3, kFlyer, AI_APPROACH, 6);
    Enemy(4, 3, kWalker);
    Member(3, 3);
    gAllyUnitGroup->current = flyer;
    ASSERT_TRUE(gAllyUnitGroup->MoveToward(1));
    EXPECT_EQ(flyer->action, ACTION_RISE);
    EXPECT_EQ(flyer->walkCol, 2);  // column by column: (2, 3) is the first at distance 1
    EXPECT_EQ(flyer->walkRow, 3);

    // With nothing reached but its own tile the flyer starts no walk.
    ClearStageUnits();
    Open(12, 10);
    LPPLNODE still = AddAlly(1, 3, kFlyer, AI_APPROACH, 0);
    Enemy(8, 3, kWalker);
    gAllyUnitGroup->current = still;
    EXPECT_FALSE(gAllyUnitGroup->MoveToward(1));
    EXPECT_EQ(still->action, ACTION_IDLE);
    still->goalCol = 8;
    still->goalRow = 8;
    EXPECT_FALSE(gAllyUnitGroup->MoveToward(100));
    still->status = STATUS_CONFUSION;
    EXPECT_FALSE(gAllyUnitGroup->ConfusedMove(still));
    EXPECT_EQ(still->action, ACTION_IDLE);
}

TEST_F(AllyAITest, AConfusedAllyStrikesAFriendAndOneThatCannotMeleeStandsStill) {
    LPPLNODE unit = AddAlly(4, 4, kWalker);
    unit->status = STATUS_CONFUSION;
    LPPLNODE member = Member(5, 4, 0, 3, 5000);
    Enemy(10, 9, kWalker);
    gTurnPhase = PHASE_ALLY;
    AllyFrame();  // its turn: nothing to walk to next to the member, so it strikes
    EXPECT_EQ(gAllyUnitGroup->friendTarget, member);
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, nullptr);
    EXPECT_EQ(unit->action, ACTION_AI_ATTACK);
    EXPECT_GE(RunAllyUntil([&] { return unit->action == ACTION_IDLE; }), 0);
    ASSERT_FALSE(TraceLines("attack").empty());
    EXPECT_EQ(TraceLines("attack")[0].rfind("attack ally 21 4 4 ", 0), 0u);

    // A fellow allied unit is a friend too.
    ClearStageUnits();
    Open(12, 10);
    LPPLNODE fellow = AddAlly(4, 5, kWalker);
    unit = AddAlly(4, 4, kWalker);
    unit->status = STATUS_CONFUSION;
    ASSERT_TRUE(gAllyUnitGroup->ConfusedAttack(unit));
    EXPECT_EQ(gAllyUnitGroup->friendTarget, fellow);
    EXPECT_EQ(unit->facing, DIR_DOWN);

    LPPLNODE mage = AddAlly(8, 8, kNoMelee);
    mage->status = STATUS_CONFUSION;
    Member(8, 9);
    EXPECT_FALSE(gAllyUnitGroup->ConfusedMove(mage));
    EXPECT_FALSE(gAllyUnitGroup->ConfusedAttack(mage));
    EXPECT_EQ(mage->allyActed, 0);
    gTurnPhase = PHASE_PARTY;
}

}  // namespace
}  // namespace allytest
