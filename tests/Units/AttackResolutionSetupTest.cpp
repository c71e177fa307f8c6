/*
 * Checks what is settled before a blow is struck: the attacker's look, its number of swings, the
 * swing it starts on and its element. Four set-up functions cover the pairings of the two record
 * types, PLNODE and ENNODE, and write their results into the attacker. They read the phase and the
 * difficulty from globals and draw from the shared random sequence, so the tests set those first.
 * Some tests replay a chosen seed roll by roll; others run through many seeds and look at which
 * outcomes occur.
 */
#include "CombatFixture.h"
#include "Units/CharacterTable.h"
#include "Units/CombatModifiers.h"

namespace {

using AttackSetupTest = CombatTest;

// The set-up draws the variant roll, the swing roll and the code-31 roll, in that order.
TEST_F(AttackSetupTest, PartySetupReplaysItsThreeRollsInOrder) {
    const int twoHits = ItemWithCode(STAT_TWO_HITS);
    // A missing item would give a negative index for the table lookup on the next line.
    ASSERT_GE(twoHits, 0);
    const int chance = ItemStat(ItemTable[twoHits], STAT_TWO_HITS);
    PLNODE* a = AddMember(0);
    ENNODE* d = AddEnemy(20, 7, 5);
    a->items[2] = twoHits;
    struct Case {
        bool variantB;
        bool twoByRoll;
        bool twoByCode31;
    };
    // Either of the last two rolls can give the second swing. The third case fails the swing roll
    // and passes the item's roll, which shows that the item works alone.
    for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{false, false, true}}) {
        // All three rolls are drawn before they are compared. A short-circuited test would skip
        // draws and look at a different sequence from the set-up's.
        const uint32_t seed = SeedWhere([&] {
            const bool b = RandomRange(0, 99) > 50;
            const bool two = RandomRange(0, 99) <= 30;
            const bool code31 = Rand() % 100 < chance;
            return b == c.variantB && two == c.twoByRoll && code31 == c.twoByCode31;
        });
        // Three draws are thrown away to learn the fourth value. After the set-up runs from the
        // same seed, the next draw must be that value, so one roll added or dropped shifts it and
        // fails.
        Srand(seed);
        RandomRange(0, 99);
        RandomRange(0, 99);
        Rand();
        const int32_t next = Rand();

        Srand(seed);
        // A stale index of 7 shows that the set-up starts the count again at 1.
        a->hitIndex = 7;
        EXPECT_EQ(PrepareAttackPlEn(a, d, 2), 0);
        EXPECT_EQ(a->attackVariant, c.variantB ? ATTACK_VARIANT_B : ATTACK_VARIANT_A);
        EXPECT_EQ(a->hitCount, c.twoByRoll || c.twoByCode31 ? 2 : 1);
        EXPECT_EQ(a->hitIndex, 1);
        EXPECT_EQ(Rand(), next) << "the set-up drew more or fewer than three rolls";
    }
}

TEST_F(AttackSetupTest, SwingCountsByType) {
    ENNODE* d = AddEnemy(20, 6, 5);
    struct Case {
        int type;
        int fewest;
        int most;
    };
    // Only type 2 reaches three swings; type 8 always swings twice.
    for (const Case c : {Case{0, 1, 2}, Case{2, 1, 3}, Case{8, 2, 2}}) {
        PLNODE* a = AddMember(c.type);
        // The index is the swing count itself, so slot 0 stays unused; the two assertions in the
        // loop keep it inside the array.
        int seen[4] = {};
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            Srand(seed);
            PrepareAttackPlEn(a, d, 2);
            ASSERT_GE(a->hitCount, 1);
            ASSERT_LE(a->hitCount, 3);
            ++seen[a->hitCount];
        }
        for (int n = 1; n <= 3; ++n) {
            // This works both ways: a count inside the range must turn up for at least one of the
            // 400 seeds, and one outside it must not turn up.
            EXPECT_EQ(seen[n] > 0, n >= c.fewest && n <= c.most) << "type " << c.type << ", " << n << " swings";
        }
    }
}

TEST_F(AttackSetupTest, TypeSixPicksItsVariantByDistance) {
    PLNODE* a = AddMember(6, 5, 5);
    ENNODE* near = AddEnemy(20, 5, 6);
    ENNODE* far = AddEnemy(20, 5, 8);
    // The distances are one tile and three. Fifty seeds show that no roll changes the choice for
    // this type.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        Srand(seed);
        PrepareAttackPlEn(a, near, 2);
        EXPECT_EQ(a->attackVariant, ATTACK_VARIANT_B);
        PrepareAttackPlEn(a, far, 2);
        EXPECT_EQ(a->attackVariant, ATTACK_VARIANT_A);
    }
}

TEST_F(AttackSetupTest, AttackElementBySetupAndPhase) {
    PLNODE* a = AddMember(0);  // character element 24
    PLNODE* friendUnit = AddMember(1, 6, 5);
    ENNODE* e = AddEnemy(0);
    ENNODE* e2 = AddEnemy(6, 7, 5);
    const int weaponElement = ItemTable[46].element;

    a->items[0] = 46;
    gTurnPhase = PHASE_PARTY;
    PrepareAttackPlEn(a, e, 2);
    EXPECT_EQ(a->attackElement, weaponElement);
    gTurnPhase = PHASE_ALLY;  // a confused member or an ally: its character's element
    PrepareAttackPlEn(a, e, 15);
    EXPECT_EQ(a->attackElement, 24);
    // Against another PLNODE the weapon's element counts in the allied phase too, unlike the call
    // just above.
    PrepareAttackPlPl(a, friendUnit, 15);
    EXPECT_EQ(a->attackElement, weaponElement);

    // With slot 0 empty the two set-ups part: against an enemy the character's element 24 is used,
    // against a PLNODE the entry of item 0 is read as if it were a weapon.
    a->items[0] = 0;
    gTurnPhase = PHASE_PARTY;
    PrepareAttackPlEn(a, e, 2);
    EXPECT_EQ(a->attackElement, 24);
    PrepareAttackPlPl(a, friendUnit, 15);
    EXPECT_EQ(a->attackElement, 28);  // the element of item 0

    PrepareAttackEnPl(e2, a, 15);
    EXPECT_EQ(e2->attackElement, CharacterTable[6].element);
    PrepareAttackEnEn(e2, e, 15);
    EXPECT_EQ(e2->attackElement, CharacterTable[6].element);
    EXPECT_EQ(e2->swingNo, 1);
}

TEST_F(AttackSetupTest, EnemySwingsByDifficulty) {
    ENNODE* a = AddEnemy(20);
    ENNODE* other = AddEnemy(21, 7, 5);
    PLNODE* d = AddMember(0);
    struct Case {
        int difficulty;
        bool onPartyTwice;
        bool onEnemyTwice;
    };
    // Enemies on the player's side swing twice at 2 and up; on each other only at 2 and 3.
    for (const Case c : {Case{1, false, false}, Case{2, true, true}, Case{3, true, true}, Case{4, true, false}}) {
        gDifficulty = c.difficulty;
        bool twiceOnParty = false;
        bool twiceOnEnemy = false;
        // Each flag gathers over 300 seeds, so true means that two swings came up at least once
        // and false that they did not come up.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            Srand(seed);
            PrepareAttackEnPl(a, d, 15);
            twiceOnParty |= a->swingCount == 2;
            PrepareAttackEnEn(a, other, 15);
            twiceOnEnemy |= a->swingCount == 2;
        }
        EXPECT_EQ(twiceOnParty, c.onPartyTwice) << "difficulty " << c.difficulty;
        EXPECT_EQ(twiceOnEnemy, c.onEnemyTwice) << "difficulty " << c.difficulty;
    }
}

TEST_F(AttackSetupTest, NullUnitsAreIgnored) {
    PLNODE* a = AddMember(0);
    // The 3 is a marker: a call that lacks one of its units must not touch the other. The returned
    // 0 proves little, as a completed set-up returns it too.
    a->hitCount = 3;
    EXPECT_EQ(PrepareAttackPlEn(a, nullptr, 2), 0);
    EXPECT_EQ(PrepareAttackPlPl(nullptr, a, 2), 0);
    EXPECT_EQ(PrepareAttackEnPl(nullptr, a, 2), 0);
    EXPECT_EQ(PrepareAttackEnEn(nullptr, nullptr, 2), 0);
    EXPECT_EQ(a->hitCount, 3);
}

}  // namespace
