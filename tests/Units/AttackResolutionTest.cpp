#include <cstring>
#include <functional>
#include <string>

#include "CombatFixture.h"
#include "Units/CombatModifiers.h"
#include "Units/Rewards.h"

namespace {

class AttackResolutionTest : public CombatTest {
protected:
    // A party attacker at (5, 5) facing right and an enemy on its right; the facings make the
    // relation (right: behind, left: face to face, up: side).
    void SetUp() override {
        CombatTest::SetUp();
        a = AddMember(0, 5, 5, 4);
        d = AddEnemy(20, 6, 5, 3);
    }

    PLNODE* a = nullptr;
    ENNODE* d = nullptr;
};

// H = 100 - 50 = 50 and M = 2.5 face to face; no weapon, attack element 28 against the
// enemy's element (x 1.2). Raw 100 - 50 = 50, base trunc(55 x C), guard halves, absorb 2.
TEST_F(AttackResolutionTest, SeededSwingReplaysCriticalAndGuard) {
    a->agility = 100;
    a->attackElement = 28;
    d->hp = d->maxHp = 500;
    d->agility = 50;
    d->type = 0;  // element 24: 28 against it is 1.2
    struct Case {
        bool critical;
        bool guarded;
        int32_t damage;
    };
    const Case cases[] = {
        {false, false, 63},  // (55 - 2) x 1.2
        {false, true, 30},   // (27 - 2) x 1.2
        {true, false, 90},   // (77 - 2) x 1.2
        {true, true, 43},    // (38 - 2) x 1.2
    };
    for (const Case& c : cases) {
        SeedWhere([&] {
            const bool hit = !(2.5 > RandomRange(0, 10) + 0.6);
            const bool critical = RandomRange(0, 100) <= 21;
            const bool guarded = RandomRange(0, 10) > 9;
            Rand();                                    // code 30
            const bool noCounter = RandomRange(0, 99) > 5;
            const bool noStatus = Rand() % 6 != 1;
            return hit && critical == c.critical && guarded == c.guarded && noCounter && noStatus;
        });
        d->hp = 500;
        d->facing = 3;
        d->action = ACTION_IDLE;
        ResolveAttackPlEn(a, d, 2);
        EXPECT_EQ(500 - d->hp, c.damage) << "critical " << c.critical << ", guarded " << c.guarded;
        EXPECT_EQ(d->action, ACTION_HIT);
        EXPECT_EQ(d->shakeDir, 4);
        EXPECT_EQ(d->facing, 3);
        EXPECT_DOUBLE_EQ(gLastHitValue, 50);
    }
}

TEST_F(AttackResolutionTest, HitValueClampsAt599AndJumpsToPlus199BelowMinus200) {
    struct Case {
        int32_t accuracy;
        int32_t defenderAgility;
        double h;
    };
    const Case cases[] = {
        {0, 250, 199}, {0, 201, 199}, {0, 200, -200}, {700, 0, 599}, {600, 0, 600}, {90, 40, 50},
    };
    for (const Case& c : cases) {
        a->agility = c.accuracy;
        d->agility = c.defenderAgility;
        d->facing = 3;  // face to face: the whole agility counts
        ResolveAttackPlEn(a, d, 2);
        EXPECT_DOUBLE_EQ(gLastHitValue, c.h) << c.accuracy << " against " << c.defenderAgility;
    }
}

TEST_F(AttackResolutionTest, FromBehindAPartyAttackerNeverMisses) {
    a->agility = 0;
    d->agility = 300;
    int sideMisses = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        for (uint8_t facing : {uint8_t{4}, uint8_t{1}}) {
            Srand(seed);
            d->facing = facing;
            d->hp = 500;
            d->action = ACTION_IDLE;
            a->missedLast = 0;
            ResolveAttackPlEn(a, d, 15);  // no reward: no level-up changes the agility
            if (facing == 4) {
                ASSERT_NE(d->action, ACTION_DODGE) << "seed " << seed;
                ASSERT_LT(d->hp, 500);
                EXPECT_DOUBLE_EQ(gLastHitValue, -3);  // only 1 % of the defender's agility
            } else if (d->action == ACTION_DODGE) {
                ++sideMisses;
            }
        }
    }
    EXPECT_GT(sideMisses, 0);
}

TEST_F(AttackResolutionTest, AMissSetsTheDodgeAndLowersTheNextThreshold) {
    a->agility = 0;
    d->agility = 200;  // H = -200, M = 5
    d->facing = 3;
    SeedWhere([] { return 5 > RandomRange(0, 10) + 0.6 && RandomRange(0, 99) > 20; });
    ResolveAttackPlEn(a, d, 2);
    EXPECT_EQ(d->action, ACTION_DODGE);
    EXPECT_EQ(a->missedLast, 1);
    EXPECT_EQ(d->hp, 500);
    ASSERT_NE(FindEffect(FX_MISS), nullptr);
    EXPECT_EQ(FindEffect(FX_NUMBER), nullptr);
    // The next swing uses M = 3 and clears the flag: a roll of 3.1 to 5 now hits.
    d->action = ACTION_IDLE;
    SeedWhere([] {
        const double r = RandomRange(0, 10) + 0.6;
        return r > 3.2 && r < 4.8;
    });
    ResolveAttackPlEn(a, d, 2);
    EXPECT_EQ(a->missedLast, 0);
    EXPECT_LT(d->hp, 500);
}

// Each pair ends the attacker's sequence on a kill, except PlPl, which lets only the last
// swing kill.
TEST_F(AttackResolutionTest, AKillingSwingEndsTheAttack) {
    ENNODE* enemyAttacker = AddEnemy(21, 4, 5, 4);
    PLNODE* target = AddMember(1, 5, 6, 4);
    auto prime = [](auto* attacker, auto* defender) {
        combat::SwingCount(*attacker) = 3;
        combat::SwingIndex(*attacker) = 1;
        defender->hp = 1;
        defender->status = STATUS_FREEZE;  // never misses
        defender->action = ACTION_IDLE;
    };
    prime(a, d);
    ResolveAttackPlEn(a, d, 2);
    EXPECT_EQ(d->action, ACT_DYING);
    EXPECT_EQ(a->hitIndex, 3);

    prime(enemyAttacker, target);
    ResolveAttackEnPl(enemyAttacker, target, 15);
    EXPECT_EQ(target->action, ACTION_DYING);
    EXPECT_EQ(enemyAttacker->swingNo, 3);

    prime(enemyAttacker, d);
    ResolveAttackEnEn(enemyAttacker, d, 15);
    EXPECT_EQ(d->hp, 0);
    EXPECT_EQ(d->action, ACT_DYING);
    EXPECT_EQ(enemyAttacker->swingNo, 3);

    prime(a, target);
    a->hitCount = 2;
    ResolveAttackPlPl(a, target, 15);
    EXPECT_EQ(target->hp, 0);
    EXPECT_EQ(target->action, ACTION_HIT);  // not yet: this was swing 1 of 2
    EXPECT_EQ(a->hitIndex, 1);
    ClearEffects();
    a->hitIndex = 2;
    target->status = STATUS_FREEZE;
    ResolveAttackPlPl(a, target, 15);
    EXPECT_EQ(target->action, ACTION_DYING);
    EXPECT_EQ(target->status, STATUS_NONE);
    EXPECT_NE(FindEffect(FX_DEATH), nullptr);
}

// The defender's agility makes the counter roll certain; it still needs HP, reach and a
// single-swing attack.
TEST_F(AttackResolutionTest, CounterNeedsHpReachAndASingleSwing) {
    struct Case {
        int type;  // 0 adjacent only, 6 bow, 7 spear
        int col;
        int row;
        int32_t hp;
        int32_t swings;
        bool counters;
    };
    const Case cases[] = {
        {0, 6, 5, 500, 1, true},  {0, 7, 5, 500, 1, false}, {0, 6, 6, 500, 1, false},
        {6, 9, 8, 500, 1, true},  {7, 7, 5, 500, 1, true},  {7, 5, 3, 500, 1, true},
        {7, 7, 6, 500, 1, false}, {0, 6, 5, 0, 1, false},   {0, 6, 5, 500, 2, false},
        {2, 6, 5, 500, 3, false},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Srand(seed);
            d->type = static_cast<uint8_t>(c.type);
            d->col = c.col;
            d->row = c.row;
            d->hp = c.hp;
            d->agility = 2000;
            d->facing = 4;  // behind: no miss
            d->action = ACTION_IDLE;
            gEnemyUnitGroup->playerTarget = nullptr;
            a->hitCount = c.swings;
            a->hitIndex = 1;
            ResolveAttackPlEn(a, d, 2);
            ASSERT_EQ(d->action == ACTION_HIT_COUNTER, c.counters)
                << "type " << c.type << " at " << c.col << "," << c.row << " hp " << c.hp << " swings " << c.swings;
            if (c.counters) {
                EXPECT_EQ(gEnemyUnitGroup->playerTarget, a);
                EXPECT_EQ(a->hitIndex, a->hitCount);
            }
        }
    }
}

TEST_F(AttackResolutionTest, AnEnemyCounterIsAnsweredByThePartyOrTheAllies) {
    ENNODE* e = AddEnemy(21, 4, 5, 4);
    PLNODE* member = a;                // type 0, in the party
    PLNODE* ally = AddAlly(30, 4, 6, 1);  // no party member has type 30
    for (PLNODE* defender : {member, ally}) {
        defender->agility = 2000;
        defender->hitCount = 2;
        defender->hitIndex = 1;
        defender->action = ACTION_IDLE;
        defender->col = 5;
        defender->row = 5;
        e->swingCount = 1;
        e->swingNo = 1;
        gPartyUnitGroup->enemyTarget = nullptr;
        gAllyUnitGroup->enemyTarget = nullptr;
        ResolveAttackEnPl(e, defender, 15);
        ASSERT_EQ(defender->action, ACTION_HIT_COUNTER);
        EXPECT_EQ(defender->hitIndex, 2);
        EXPECT_EQ(e->swingNo, 1);
        EXPECT_EQ(gPartyUnitGroup->enemyTarget, defender == member ? e : nullptr);
        EXPECT_EQ(gAllyUnitGroup->enemyTarget, defender == ally ? e : nullptr);
    }
}

// Difficulty scales only the final damage, so one seed gives the same roll at each level.
TEST_F(AttackResolutionTest, DifficultyScalesWeaponDamage) {
    a->attack = 300;
    d->hp = d->maxHp = 5000;
    d->status = STATUS_FREEZE;
    ENNODE* e = AddEnemy(21, 4, 5, 4);
    e->attack = 400;
    PLNODE* target = AddMember(1, 5, 6, 1);
    target->hp = target->maxHp = 5000;
    target->status = STATUS_FREEZE;
    auto partyDamage = [&](int difficulty, uint32_t seed) {
        gDifficulty = difficulty;
        Srand(seed);
        d->hp = 5000;
        ResolveAttackPlEn(a, d, 15);  // no reward, so no level-up between the calls
        return 5000 - d->hp;
    };
    auto enemyDamage = [&](int difficulty, uint32_t seed) {
        gDifficulty = difficulty;
        Srand(seed);
        target->hp = 5000;
        target->facing = 1;  // the defender turns to its attacker
        ResolveAttackEnPl(e, target, 15);
        return 5000 - target->hp;
    };
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        const int32_t plain = partyDamage(3, seed);
        ASSERT_GT(plain, 10);
        EXPECT_EQ(partyDamage(1, seed), static_cast<int32_t>(plain * 1.5));
        EXPECT_EQ(partyDamage(2, seed), plain);
        EXPECT_EQ(partyDamage(4, seed), static_cast<int32_t>(plain * 0.9));
        const int32_t enemyPlain = enemyDamage(3, seed);
        ASSERT_GT(enemyPlain, 10);
        EXPECT_EQ(enemyDamage(4, seed), enemyPlain + static_cast<int32_t>(enemyPlain * 1.1));
    }
}

TEST_F(AttackResolutionTest, WeaponStatusRollsRespectImmunities) {
    const int freezer = [] {
        for (int id = 41; id < ITEM_COUNT; ++id) {
            if (ItemTable[id].inflictStatus == STATUS_FREEZE || ItemTable[id].inflictStatus == STATUS_PARALYSIS) return id;
        }
        return -1;
    }();
    struct Case {
        int weapon;
        int defenderType;
        bool inflicted;
    };
    const Case cases[] = {
        {46, 20, true},        // poison
        {46, 2, false},        // immune to every weapon status
        {46, 59, true},        // only freeze and paralysis spare type 59
        {freezer, 59, false},
        {freezer, 20, true},
        {0, 20, false},        // no weapon
    };
    for (const Case& c : cases) {
        if (c.weapon < 0) continue;
        a->items[0] = c.weapon;
        d->type = static_cast<uint8_t>(c.defenderType);
        bool inflicted = false;
        for (uint32_t seed = 1; seed <= 200 && !inflicted; ++seed) {
            Srand(seed);
            d->status = STATUS_NONE;
            d->statusExpiry = 0;
            d->hp = 500;
            d->facing = 4;
            ResolveAttackPlEn(a, d, 2);
            if (d->status != STATUS_NONE) {
                inflicted = true;
                EXPECT_EQ(d->status, ItemTable[c.weapon].inflictStatus);
                EXPECT_EQ(d->statusExpiry, gBattleMenu->turn + 3);
            }
        }
        EXPECT_EQ(inflicted, c.inflicted) << "weapon " << c.weapon << " on type " << c.defenderType;
    }
}

// With H = -200 half the swings miss. A defender out of reach whose counter roll succeeds
// keeps dodging and the status roll still comes; a failed counter roll ends a miss at once.
TEST_F(AttackResolutionTest, AMissGoesOnToTheStatusRollOnlyAfterASuccessfulCounterRoll) {
    a->items[0] = 46;
    d->type = 0;  // adjacent reach only
    d->col = 9;
    struct Case {
        int32_t attackerAgility;
        int32_t defenderAgility;  // counter chance agility / 10
        bool poisonedOnAMiss;
    };
    for (const Case c : {Case{790, 990, true}, Case{-195, 5, false}}) {
        a->agility = c.attackerAgility;
        d->agility = c.defenderAgility;
        bool poisonedOnMiss = false;
        for (uint32_t seed = 1; seed <= 600; ++seed) {
            Srand(seed);
            d->status = STATUS_NONE;
            d->action = ACTION_IDLE;
            d->facing = 3;
            d->hp = 500;
            a->missedLast = 0;
            ResolveAttackPlEn(a, d, 2);
            if (d->action == ACTION_DODGE && d->status == STATUS_POISON) poisonedOnMiss = true;
        }
        EXPECT_EQ(poisonedOnMiss, c.poisonedOnAMiss) << "defender agility " << c.defenderAgility;
    }
}

TEST_F(AttackResolutionTest, NumbersFlashesAndDrainGoToTheRightPlaces) {
    const int drainItem = ItemWithCode(STAT_DRAIN);
    ASSERT_GE(drainItem, 0);
    const int drain = ItemStat(ItemTable[drainItem], STAT_DRAIN);
    a->items[2] = drainItem;
    a->attack = 300;
    a->attackElement = 30;
    a->hp = 100;
    a->maxHp = 1000;
    d->status = STATUS_FREEZE;
    d->hp = 5000;
    ResolveAttackPlEn(a, d, 2);
    const int32_t damage = 5000 - d->hp;
    const int number = EffectIndex(FX_NUMBER);
    ASSERT_GE(number, 0);
    const EFFECTNODE& damageNumber = *Effects()[number];
    ASSERT_LT(damage, 10000);
    EXPECT_EQ(damageNumber.digits, std::to_string(damage));
    EXPECT_EQ(damageNumber.value, 0);  // the damage style
    EXPECT_EQ(damageNumber.x, 6 * 56 + 28);
    EXPECT_EQ(damageNumber.y, 5 * 48 + 29 + 14);  // enemies: no shared set yet, height 0
    const int32_t heal = static_cast<int32_t>(damage * (drain / 100.0));
    ASSERT_GT(heal, 0);
    const EFFECTNODE& healNumber = *Effects().at(number + 1);
    EXPECT_EQ(healNumber.kind, FX_NUMBER);
    EXPECT_EQ(healNumber.digits, std::to_string(heal));  // an HP gain: value heal + 10000
    EXPECT_EQ(healNumber.value, 2);
    EXPECT_EQ(healNumber.x, 5 * 56 + 28);
    EXPECT_EQ(a->hp, 100 + heal);
    EXPECT_GT(EffectIndex(63), number);  // element 30 flashes after the number

    // Within the player's side the flash comes first and the number sits on the sprite.
    PLNODE* target = AddMember(1, 6, 5, 3);
    target->sprites = SpritesOfHeight(80);
    target->status = STATUS_FREEZE;
    ClearEffects();
    ResolveAttackPlPl(a, target, 15);
    ASSERT_GE(EffectIndex(63), 0);
    EXPECT_LT(EffectIndex(63), EffectIndex(FX_NUMBER));
    EXPECT_EQ(FindEffect(FX_NUMBER)->y, 5 * 48 + 29 - 80 + 14);

    // Enemies on enemies place it 14 pixels above the top.
    ENNODE* e = AddEnemy(21, 7, 5, 3);
    ClearEffects();
    d->status = STATUS_FREEZE;
    ResolveAttackEnEn(e, d, 15);
    ASSERT_NE(FindEffect(FX_NUMBER), nullptr);
    EXPECT_EQ(FindEffect(FX_NUMBER)->y, 5 * 48 + 29 - 14);
}

TEST_F(AttackResolutionTest, RewardsGoToPartyTypesExceptForComputerAttacks) {
    PLNODE* stranger = AddAlly(30, 5, 4, 4);  // no party member has type 30
    PLNODE* twin = AddAlly(0, 5, 6, 4);       // shares the hero's type
    struct Case {
        PLNODE* attacker;
        int8_t kind;
        bool rewarded;
    };
    const Case cases[] = {
        {a, 2, true}, {a, 11, true}, {a, 15, false}, {stranger, 2, false}, {twin, 2, true},
    };
    for (const Case& c : cases) {
        ClearNoticeLog();
        d->hp = 5000;
        d->status = STATUS_FREEZE;
        c.attacker->facing = 4;
        ResolveAttackPlEn(c.attacker, d, c.kind);
        EXPECT_EQ(gNoticeLogCount > 0, c.rewarded) << "kind " << int{c.kind};
    }
}

TEST_F(AttackResolutionTest, ADyingEnemyStruckAgainPaysNothingMore) {
    for (int8_t kind : {int8_t{2}, int8_t{12}}) {
        ClearNoticeLog();
        d->hp = 1;
        d->status = STATUS_FREEZE;
        d->action = ACTION_IDLE;
        d->facing = 4;
        gGold = 0;
        ResolveAttackPlEn(a, d, kind);
        ASSERT_EQ(d->action, ACT_DYING);
        ASSERT_EQ(gNoticeLogCount, 1);
        const int32_t gold = gGold;
        const int32_t experience = a->experience;

        d->frame = 2.5;
        d->facing = 4;
        ClearEffects();
        ResolveAttackPlEn(a, d, kind);
        EXPECT_EQ(d->action, ACT_DYING);
        EXPECT_DOUBLE_EQ(d->frame, 2.5);  // the death does not restart
        EXPECT_EQ(d->hp, 0);
        EXPECT_EQ(gNoticeLogCount, 1);
        EXPECT_EQ(gGold, gold);
        EXPECT_EQ(a->experience, experience);
        EXPECT_EQ(FindEffect(FX_DEATH), nullptr);
        if (kind == 2) {
            EXPECT_NE(FindEffect(FX_NUMBER), nullptr);  // the blow still shows
        }
    }
}

TEST_F(AttackResolutionTest, AMissAtADyingEnemyLeavesItDying) {
    ENNODE* enemyAttacker = AddEnemy(21, 7, 5, 3);
    a->agility = enemyAttacker->agility = 0;
    d->agility = 200;  // H = -200, M = 5: a roll below 4.4 misses
    const std::function<void()> swings[] = {
        [&] { ResolveAttackPlEn(a, d, 2); },
        [&] { ResolveAttackEnEn(enemyAttacker, d, 15); },
    };
    for (const auto& swing : swings) {
        d->hp = 0;
        d->action = ACT_DYING;
        d->facing = 3;
        d->frame = 1.5;
        a->missedLast = 0;
        enemyAttacker->missedLast = 0;
        ClearEffects();
        SeedWhere([] { return 5 > RandomRange(0, 10) + 0.6; });
        swing();
        ASSERT_NE(FindEffect(FX_MISS), nullptr);
        EXPECT_EQ(d->action, ACT_DYING);
        EXPECT_EQ(d->hp, 0);
        EXPECT_DOUBLE_EQ(d->frame, 1.5);
    }
}

TEST_F(AttackResolutionTest, SlotsHoldingNegativeIdsAreEmptyForTheSpoils) {
    // A kill whose spoils roll gives an item: slot 9 holding -1 is free, so the item drops
    // (a taken slot 9 would turn it into gold) and lands in the first carried slot.
    for (int i = 4; i < UNIT_ITEM_SLOTS; ++i) a->items[i] = -1;
    d->hp = 1;
    d->status = STATUS_FREEZE;  // never misses
    d->dropItem = 30;
    SeedWhere([] {
        for (int i = 0; i < 3; ++i) RandomRange(0, 100);  // miss, critical, guard
        Rand();                                           // code 30
        RandomRange(0, 99);                               // counter
        Rand();                                           // status
        return Rand() % 10 < 3;
    });
    ResolveAttackPlEn(a, d, 2);
    ASSERT_EQ(d->action, ACT_DYING);
    ASSERT_NE(LastNotice(), nullptr);
    EXPECT_EQ(LastNotice()->kind, REWARD_ITEM);
    EXPECT_EQ(a->items[4], 30);
}

TEST_F(AttackResolutionTest, OtherKindsAndNullUnitsResolveNothing) {
    unsigned char before[sizeof(PLNODE)];
    unsigned char enemyBefore[sizeof(ENNODE)];
    std::memcpy(before, a, sizeof before);
    std::memcpy(enemyBefore, d, sizeof enemyBefore);
    for (int8_t kind : {int8_t{0}, int8_t{3}, int8_t{14}, int8_t{16}}) {
        EXPECT_EQ(ResolveAttackPlEn(a, d, kind), 0);
        EXPECT_EQ(ResolveAttackEnPl(d, a, kind), 0);
        EXPECT_EQ(ResolveAttackPlPl(a, a, kind), 0);
        EXPECT_EQ(ResolveAttackEnEn(d, d, kind), 0);
    }
    EXPECT_EQ(ResolveAttackEnPl(d, a, 12), 0);  // only PlEn serves special attacks
    EXPECT_EQ(ResolveAttackPlEn(nullptr, d, 2), 0);
    EXPECT_EQ(ResolveSkillEnPl(d, nullptr, 13), 0);
    EXPECT_EQ(std::memcmp(before, a, sizeof before), 0);
    EXPECT_EQ(std::memcmp(enemyBefore, d, sizeof enemyBefore), 0);
    EXPECT_EQ(EffectCount(), 0);
}

}  // namespace
