// Confused party members: the walk toward the nearest unit of any side, the attack on the
// nearest unit in reach, and the end of the phase that lets them act one after another.
#include "PartyUpdateTestEnv.h"
#include "Units/CharacterTable.h"

namespace {

using partytest::kBow;
using partytest::kPriest;
using partytest::kSpear;
using partytest::kWolf;
using partytest::PartyUpdateTest;

// A hand-made member of a type that no roster holds (the party group frees it).
LPPLNODE Stranger(int32_t col, int32_t row, int type) {
    auto* unit = new PLNODE();
    unit->type = static_cast<uint8_t>(type);
    unit->facing = DIR_DOWN;
    unit->hp = unit->maxHp = 100;
    unit->movement = 4;
    unit->hitCount = unit->hitIndex = 1;
    PlaceOnTile(*unit, col, row, OCCUPY_PARTY);
    gPartyUnitGroup->units.PushBack(unit);
    return unit;
}

TEST_F(PartyUpdateTest, AConfusedBowUserHeadsForTheFirstRingOfItsReach) {
    const LPPLNODE u = Add(kBow, 2, 5);
    u->status = STATUS_CONFUSION;
    Enemy(10, 5);  // eight tiles straight ahead
    ASSERT_EQ(group->ConfusedMove(u), 1);
    EXPECT_EQ(u->acted, 1);
    EXPECT_EQ(u->action, ACTION_WALK);
    EXPECT_EQ(u->facing, DIR_RIGHT);
    EXPECT_EQ(u->walkCol, 6);  // four tiles short of the enemy, not nearer
    EXPECT_EQ(u->walkRow, 5);
}

TEST_F(PartyUpdateTest, AConfusedMemberThatCanAlreadyReachItsTargetDoesNotWalk) {
    const LPPLNODE u = Add(0, 5, 5);
    u->status = STATUS_CONFUSION;
    const LPENNODE e = Enemy(6, 5);
    EXPECT_EQ(group->ConfusedMove(u), 0);
    EXPECT_EQ(u->action, ACTION_IDLE);
    ASSERT_EQ(group->ConfusedAttack(u), 1);
    EXPECT_EQ(group->enemyTarget, e);
    EXPECT_EQ(u->action, ACTION_AI_ATTACK);
    EXPECT_EQ(u->facing, DIR_RIGHT);
    EXPECT_EQ(gStageMap->showRange, 0);
}

TEST_F(PartyUpdateTest, AConfusedSpearUserAttacksOnlyAlongItsLine) {
    // A spear type whose attack range is the plain two-step diamond, diagonals included.
    const int spear = 17;
    ASSERT_EQ(CharacterTable[spear].attackPattern, PATTERN_SPEAR);
    const LPPLNODE u = Stranger(5, 5, spear);
    Enemy(6, 6);                                 // diagonal, two steps: in range, off the line
    const LPPLNODE friendInLine = Add(0, 5, 7);  // two steps down
    ASSERT_EQ(group->ConfusedAttack(u), 1);
    EXPECT_EQ(group->enemyTarget, nullptr);
    EXPECT_EQ(group->friendTarget, friendInLine);
    EXPECT_EQ(u->facing, DIR_DOWN);
}

TEST_F(PartyUpdateTest, AConfusedMembersNearestUnitWinsAndATieGoesToTheEnemy) {
    struct Case {
        const char* what;
        int allyCol;      // an allied unit on row 5, 0 none
        int memberCol;    // another party member on row 5, 0 none
        bool enemyWins;
    };
    const Case cases[] = {
        {"an enemy and an ally at one step", 4, 0, true},
        {"a party member at one step, the enemy at one", 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LPPLNODE u = Add(0, 5, 5);
        u->status = STATUS_CONFUSION;
        const LPENNODE e = Enemy(6, 5);
        if (c.allyCol != 0) Ally(c.allyCol, 5);
        if (c.memberCol != 0) Add(1, c.memberCol, 5);
        ASSERT_EQ(group->ConfusedAttack(u), 1);
        EXPECT_EQ(group->enemyTarget == e, c.enemyWins);
        ClearField();
    }

    // The nearer party member beats an enemy two steps away, for a walk too.
    const LPPLNODE u = Add(0, 5, 5);
    u->status = STATUS_CONFUSION;
    Enemy(7, 5);
    const LPPLNODE mate = Add(1, 5, 6);
    ASSERT_EQ(group->ConfusedAttack(u), 1);
    EXPECT_EQ(group->friendTarget, mate);
    EXPECT_EQ(u->facing, DIR_DOWN);
}

TEST_F(PartyUpdateTest, AConfusedMemberWalksToItsTargetAndAttacksItThenThePhaseAdvances) {
    const LPPLNODE a = Add(0, 2, 2);
    const LPPLNODE b = Add(1, 2, 12);
    const LPPLNODE c = Add(2, 6, 6);
    a->acted = 1;
    b->acted = 1;
    c->status = STATUS_CONFUSION;
    Enemy(12, 6, kWolf, 5000);
    gTurnPhase = PHASE_PARTY;
    const int frames = Until([] { return gTurnPhase != PHASE_PARTY; }, 16, 3000);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(gTurnPhase, PHASE_ALLY);
    const std::string log = env.Trace();
    // The spear walked into line two tiles from the enemy (its movement reaches that far) and struck.
    const std::size_t walk = log.find(" walk party 2 10 6\n");
    const std::size_t attack = log.find(" attack party 2 10 6 ");
    const std::size_t phase = log.find(" phase 1 ");
    ASSERT_NE(walk, std::string::npos) << log;
    ASSERT_NE(attack, std::string::npos) << log;
    ASSERT_NE(phase, std::string::npos) << log;
    EXPECT_LT(walk, attack);
    EXPECT_LT(attack, phase);
    EXPECT_EQ(c->acted, 1);
    EXPECT_EQ(c->action, ACTION_IDLE);
}

TEST_F(PartyUpdateTest, AConfusedMemberWithNothingToDoStillLetsThePhaseAdvance) {
    struct Case {
        const char* what;
        int type;
        bool enemy;
    };
    // A type without melee has its turn marked before it gives up, so the phase end does not
    // pick it again and again.
    for (const Case& c : {Case{"alone on the map", 0, false}, Case{"a type without melee", kPriest, true}}) {
        SCOPED_TRACE(c.what);
        const LPPLNODE u = c.type == 0 ? Add(0, 5, 5) : Stranger(5, 5, c.type);
        u->status = STATUS_CONFUSION;
        if (c.enemy) Enemy(6, 5);
        gTurnPhase = PHASE_PARTY;
        Until([] { return gTurnPhase != PHASE_PARTY; }, 16, 20);
        EXPECT_EQ(gTurnPhase, PHASE_ALLY);
        EXPECT_EQ(u->acted, 1);
        EXPECT_EQ(u->action, ACTION_IDLE);
        EXPECT_EQ(group->selected, nullptr);
        ClearField();
    }
}

TEST_F(PartyUpdateTest, EndPhaseTakesOneConfusedMemberAtATime) {
    const LPPLNODE calm = Add(0, 2, 2);
    const LPPLNODE first = Add(1, 5, 5);
    const LPPLNODE second = Add(3, 9, 9);
    first->status = second->status = STATUS_CONFUSION;
    gTurnPhase = PHASE_PARTY;
    gBattleMenu->menuState = MENU_COMMAND;
    group->EndPhase();
    EXPECT_EQ(calm->acted, 1);
    EXPECT_EQ(first->acted, 1);
    EXPECT_EQ(second->acted, 0);
    EXPECT_EQ(group->selected, first);  // it walks toward the other members
    EXPECT_EQ(first->action, ACTION_WALK);
    EXPECT_EQ(gBattleMenu->menuState, MENU_IDLE);
    EXPECT_EQ(gTurnPhase, PHASE_PARTY);
}

}  // namespace
