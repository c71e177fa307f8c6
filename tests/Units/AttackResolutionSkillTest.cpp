/*
 * Checks the damage of special attacks in both directions, a member's on an enemy and an enemy's
 * on a member or ally. Kind 13 works out the damage and returns it without changing either unit;
 * kind 12 lands the attack, takes the HP and starts the hit or death. The attack itself is not an
 * argument: it is read from the party group or the enemy group, so each test sets it there first.
 * Other inputs are the defender's facing and status and, for the member's attack, the last hit
 * value left by an earlier resolution.
 */
#include <cstring>

#include "CombatFixture.h"
#include "Units/MagicTable.h"

namespace {

// The shared pair gives round numbers: 300 + 20 - 50 + 0.1 is cut to 270, and the absorb of 2
// leaves 268 at factor 1.
class SpecialAttackTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        a = AddMember(0, 5, 5, 4);
        d = AddEnemy(20, 6, 5, 3);  // face to face
        a->attack = 300;
        a->bonusAttack = 20;
        d->defence = 50;
        d->hp = d->maxHp = 500;  // absorb 2
    }

    PLNODE* a = nullptr;
    ENNODE* d = nullptr;
};

// base = trunc(300 + 20 - 50 x D1 x D2 + h / 10); damage = trunc(base x factor) - 2.
TEST_F(SpecialAttackTest, PreviewUsesTheChosenAttacksFactorAndTheLastHitValue) {
    struct Case {
        uint8_t skill;
        double lastHitValue;
        uint8_t facing;  // of the defender
        int32_t damage;
    };
    // The row with hit value 150 adds 15 where the others add 0.1: 270 + 15 - 2 = 283. The row
    // from behind gives the same 283 by another way, a defence of 35 instead of 50.
    const Case cases[] = {
        {0, 1.0, 3, 268},    // no special attack chosen: factor 1, h 1.0 before any swing
        {53, 1.0, 3, 187},   // trunc(270 x 0.7) - 2
        {62, 1.0, 3, 2158},  // 270 x 8 - 2
        {57, 1.0, 3, 268},   // not in the factor list
        {0, 150.0, 3, 283},  // h of the last weapon resolution
        {0, 1.0, 4, 283},    // behind: D2 0.7, 320 - 35
        {0, 1.0, 1, 275},    // side: D2 0.85, trunc(277.6) - 2
    };
    for (const Case& c : cases) {
        gPartyUnitGroup->skillCommand = c.skill;
        gLastHitValue = c.lastHitValue;
        d->facing = c.facing;
        // Both records are copied byte for byte, so a change to any field shows, including those
        // no check names.
        unsigned char member[sizeof(PLNODE)];
        unsigned char enemy[sizeof(ENNODE)];
        std::memcpy(member, a, sizeof member);
        std::memcpy(enemy, d, sizeof enemy);
        EXPECT_EQ(ResolveAttackPlEn(a, d, 13), c.damage) << "skill " << int{c.skill};
        EXPECT_EQ(std::memcmp(member, a, sizeof member), 0) << "a preview changed the attacker";
        EXPECT_EQ(std::memcmp(enemy, d, sizeof enemy), 0) << "a preview changed the defender";
    }
    EXPECT_EQ(gNoticeLogCount, 0);
    EXPECT_EQ(EffectCount(), 0);
}

TEST_F(SpecialAttackTest, LandingAppliesThePreviewedDamageAndKills) {
    gPartyUnitGroup->skillCommand = 62;
    const int32_t damage = ResolveAttackPlEn(a, d, 13);
    // The preview is 2158, more than the 500 HP of the set-up. Raising the HP lets the enemy
    // survive the landing, so the exact loss can be read.
    d->hp = 5000;
    EXPECT_EQ(ResolveAttackPlEn(a, d, 12), 0);
    EXPECT_EQ(d->hp, 5000 - damage);
    EXPECT_EQ(d->action, ACT_HIT);
    EXPECT_EQ(EffectCount(), 0);  // the special attack shows its own blows
    ASSERT_EQ(gNoticeLogCount, 1);
    EXPECT_EQ(LastNotice()->kind, 1);

    // Two swings are still open when the blow kills. The index must jump to the last one, so that
    // nobody swings at a dead enemy, and the HP stops at 0 instead of going to -2058.
    a->hitCount = 3;
    a->hitIndex = 1;
    d->hp = 100;
    ResolveAttackPlEn(a, d, 12);
    EXPECT_EQ(d->hp, 0);
    EXPECT_EQ(d->action, ACT_DYING);
    EXPECT_EQ(a->hitIndex, 3);
    EXPECT_NE(FindEffect(FX_DEATH), nullptr);
}

// The reverse pair, with the enemy attacking: 200 + 10 - 50 - 10 = 150.
class EnemySkillTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        e = AddEnemy(20, 6, 5, 3);
        d = AddMember(0, 5, 5, 4);  // face to face
        e->attack = 200;
        e->bonus[0] = 10;
        d->defence = 50;
        d->bonusDefence = 10;  // base 150
        gEnemyUnitGroup->skillId = 61;  // power 25: strength 25 / 10 = 2 in integer division
    }

    ENNODE* e = nullptr;
    PLNODE* d = nullptr;
};

TEST_F(EnemySkillTest, PreviewFormula) {
    // The expected numbers below rest on this power, so a changed table fails here first with a
    // clear cause.
    ASSERT_EQ(MagicTable[61].power, 25);
    struct Case {
        int32_t attack;
        UnitStatus status;
        uint8_t facing;
        int32_t damage;
    };
    const Case cases[] = {
        {200, STATUS_NONE, 4, 360},      // 150 x 2 x 1.2, face to face
        {200, STATUS_POISON, 1, 496},    // x 1.15, side x 1.2: 496.8
        {200, STATUS_PARALYSIS, 3, 806}, // x 1.6, behind x 1.4: 806.4
        {10, STATUS_NONE, 4, 2},         // base at least 1: 1 x 2 x 1.2
        {100000, STATUS_NONE, 4, 9999},  // capped
    };
    // The base is cut off at both ends. Attack 10 gives 10 + 10 - 60 = -40, raised to 1, and 1 x 2
    // x 1.2 = 2.4 shows as 2. Attack 100000 would give 239880 and is held at 9999.
    for (const Case& c : cases) {
        e->attack = c.attack;
        d->status = c.status;
        d->facing = c.facing;
        EXPECT_EQ(ResolveSkillEnPl(e, d, 13), c.damage) << "attack " << c.attack << " status " << int{c.status};
        EXPECT_EQ(d->hp, 500);
    }
}

TEST_F(EnemySkillTest, ASlowEnemyMissesUnlessFromBehindOrOnAHeldUnit) {
    e->agility = 0;
    d->agility = 100;  // speed factor trunc(-100 / 100) + 1 = 0: the dodge roll is always 0
    struct Case {
        uint8_t facing;
        UnitStatus status;
        int8_t kind;
        bool hits;
    };
    // One factor changes at a time from the first row, so each hit has a single cause: the facing,
    // the held status or the kind.
    const Case cases[] = {
        {4, STATUS_NONE, 2, false},   // face to face
        {1, STATUS_NONE, 2, false},   // side
        {3, STATUS_NONE, 2, true},    // behind
        {4, STATUS_FREEZE, 2, true},
        {4, STATUS_NONE, 12, true},   // a landing special attack never misses
    };
    for (const Case& c : cases) {
        // A landing turns the defender and changes its HP and action, so all of them are set again
        // before each row; effects are cleared so that a number or a miss can only come from this
        // one.
        d->facing = c.facing;
        d->status = c.status;
        d->hp = 500;
        d->action = ACTION_IDLE;
        ClearEffects();
        ResolveSkillEnPl(e, d, c.kind);
        EXPECT_EQ(d->hp < 500, c.hits) << "facing " << int{c.facing} << " kind " << int{c.kind};
        EXPECT_EQ(d->action, c.hits ? ACTION_HIT_COUNTER : ACTION_DODGE);
        // The defender ends up facing the enemy on column 6 even when it was struck from behind or
        // dodged.
        EXPECT_EQ(d->facing, 4);  // turned to the enemy
        EXPECT_EQ(FindEffect(FX_MISS) != nullptr, !c.hits);
        EXPECT_EQ(FindEffect(FX_NUMBER) != nullptr, c.hits);
    }
}

TEST_F(EnemySkillTest, AHitMarksTheEnemyForAnswerAndCanKill) {
    PLNODE* ally = AddAlly(30, 6, 6, 1);
    gPartyUnitGroup->selected = d;
    // The hit member drops out of the selection, and the enemy is stored as the party's target.
    ResolveSkillEnPl(e, d, 12);
    EXPECT_EQ(gPartyUnitGroup->enemyTarget, e);
    EXPECT_EQ(gPartyUnitGroup->selected, nullptr);
    EXPECT_EQ(d->shakeDir, 3);

    // The victim's group decides where the enemy is stored: an ally's hit goes to the allied
    // group. Ten HP make this one fatal, and death also clears the confusion.
    ally->hp = 10;
    ally->status = STATUS_CONFUSION;
    ResolveSkillEnPl(e, ally, 12);
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, e);
    EXPECT_EQ(ally->hp, 0);
    EXPECT_EQ(ally->action, ACTION_DYING);
    EXPECT_EQ(ally->status, STATUS_NONE);
    EXPECT_NE(FindEffect(FX_DEATH), nullptr);
}

TEST_F(EnemySkillTest, BossAreaAttackRollsItsStrength) {
    // A rolled strength of 0.9 or 1.8 stands in for the power-based 2. The products are 226.8 and
    // 453.6, cut to 226 and 453.
    const int32_t weakDamage = combat::Trunc(150 * 0.9 * 1.0 * 1.4 * 1.2);
    const int32_t strongDamage = combat::Trunc(150 * 1.8 * 1.0 * 1.4 * 1.2);
    int strong = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Srand(seed);
        d->hp = 5000;
        // It has to be set again for each seed, because the hit before has turned the defender to
        // the enemy and would allow a dodge.
        d->facing = 3;  // behind: no dodge
        ResolveSkillEnPl(e, d, 2);
        const int32_t damage = 5000 - d->hp;
        ASSERT_TRUE(damage == weakDamage || damage == strongDamage) << damage;
        strong += damage == strongDamage;
    }
    EXPECT_GT(strong, 0);   // one roll in ten
    // About ten strong results are expected in 100 seeds; the wide bounds check that the roll is
    // rare without tying the test to an exact count.
    EXPECT_LT(strong, 30);
}

}  // namespace
