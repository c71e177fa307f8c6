// The weapon resolutions with each worn ability code, against the steps written out literally
// below: every code is read from the unit the rules name, so an item worn by the other unit of
// the pair (or a code read from the wrong unit) gives a different, exact, seeded result.
#include <cmath>
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <type_traits>

#include "CombatFixture.h"
#include "Units/CharacterTable.h"
#include "Units/CombatModifiers.h"
#include "Units/ElementTable.h"
#include "Units/Rewards.h"

namespace {

enum class Pair { PlEn, EnPl, PlPl, EnEn };

// The sum of a code over slots 0 to 3 of a party-side unit, from the item table itself.
double Worn(const PLNODE& u, int code, bool fraction = false) {
    double sum = 0;
    for (int slot = 0; slot < 4; ++slot) {
        const int id = u.items[slot];
        if (id < 0 || id >= ITEM_COUNT) continue;
        const ItemRecord& item = ItemTable[id];
        for (int i = 0; i < item.pairCount && i < ITEM_PAIR_SLOTS; ++i)
            if (item.pairs[i].code == code) sum += fraction ? item.pairs[i].value / 100.0 : item.pairs[i].value;
    }
    return sum;
}

struct Outcome {
    bool hit = false;
    int32_t damage = 0;  // HP taken from the defender
    int action = 0;
    int32_t attackerAttack = 0;
    bool critical = false;
    bool halved = false;
    int spoils = -1;  // the spoils roll of a kill, 0..9
    bool operator==(const Outcome&) const = default;
};

double CriticalThreshold(Pair pair, double partyThreshold) {
    if (pair == Pair::EnPl) return gDifficulty == 1 ? 5 : gDifficulty == 2 ? 10 : 15;
    if (pair == Pair::EnEn) return gDifficulty == 1 ? 10 : gDifficulty == 2 ? 21 : 44;  // 4 keeps 44
    return partyThreshold;
}

// The weapon resolution of a single swing, face to face between adjacent units without status,
// drawing the rolls in the rules' order.
template <class Att, class Def>
Outcome Reference(Pair pair, const Att& a, const Def& d) {
    const PLNODE* pa = nullptr;
    const PLNODE* pd = nullptr;
    if constexpr (std::is_same_v<Att, PLNODE>) pa = &a;
    if constexpr (std::is_same_v<Def, PLNODE>) pd = &d;
    auto EA = [](const PLNODE* u, int code, bool f = false) { return u != nullptr ? Worn(*u, code, f) : 0.0; };
    const bool plEn = pair == Pair::PlEn, enPl = pair == Pair::EnPl, enEn = pair == Pair::EnEn;
    const bool enemyAttacks = enPl || enEn;

    Outcome out;
    out.attackerAttack = a.attack;
    // 1 to 4: the hit value (face to face: every factor 1).
    const double acc = a.agility + (enemyAttacks ? 0 : EA(pa, STAT_AGILITY));
    double defAgility = d.agility;
    if (enPl) defAgility = (static_cast<double>(d.agility) + pd->bonusAgility) * (1 + EA(pd, STAT_EVASION, true));
    if (pair == Pair::PlPl) defAgility = static_cast<double>(d.agility) + pd->bonusAgility;
    double h = acc - defAgility * 1.0 * 1.0;
    if (h > 600) h = 599;
    else if (h < -200) h = 199;
    // 5, 6.
    const double m = enemyAttacks ? 3.0 - h / 100 : 3.0 - (1 + EA(pa, STAT_PHYSICAL_DAMAGE, true)) * h / 100;
    const bool missed = m > RandomRange(0, 10) + 0.6;
    int32_t damage = 0;
    if (!missed) {
        const double threshold = CriticalThreshold(pair, (1 + EA(pa, STAT_CRITICAL, true)) * 21);
        out.critical = RandomRange(0, 100) <= threshold;
        const double c = out.critical ? 1.4 : 1.0;
        const double attackTerm = a.attack + (enemyAttacks ? 0 : EA(pa, STAT_ATTACK));
        const double defenceTerm = d.defence + (plEn || enEn ? 0 : pd->bonusDefence);
        const double raw = attackTerm - defenceTerm * 1.0 * 1.0;
        const double factor = enemyAttacks ? 1.0 : 1 + EA(pa, STAT_PHYSICAL_DAMAGE, true);
        const int32_t base = static_cast<int32_t>(std::trunc((raw + h / 10) * factor * c));
        double guard = (9 - (d.intelligence / 600 + d.agility / 400)) * 1.0;
        if (enPl) guard *= 1 + EA(pd, STAT_GUARD, true);
        out.halved = RandomRange(0, 10) > guard;
        const double guarded = out.halved ? base * 0.5 : base;
        int32_t absorb = d.maxHp / 200;
        if (enPl) absorb = static_cast<int32_t>(std::trunc(d.maxHp / 200 + guarded * EA(pd, STAT_ATTACK_ABSORB, true)));
        if (pair == Pair::PlPl)
            absorb = static_cast<int32_t>(std::trunc(d.maxHp / 200 + guarded * EA(pa, STAT_ATTACK_ABSORB, true)));
        if (absorb < 0) absorb = 0;
        damage = static_cast<int32_t>(std::trunc(guarded)) - absorb;
        if (plEn) {
            if (EA(pa, STAT_HP_STRIKE) != 0) damage = a.hp;
            if (Rand() % 100 < static_cast<int>(std::trunc(EA(pa, STAT_DOUBLE_DAMAGE)))) damage *= 2;
            damage = static_cast<int32_t>(
                std::trunc(damage * ElementTable[a.attackElement / 2][CharacterTable[d.type].element]));
            if (gDifficulty == 1) damage = static_cast<int32_t>(std::trunc(damage * 1.5));
            if (gDifficulty == 4) damage = static_cast<int32_t>(std::trunc(damage * 0.9));
        } else if (enPl) {
            if (EA(pd, STAT_DAMAGE_TAKEN) != 0)
                damage += static_cast<int32_t>(std::trunc(damage * EA(pd, STAT_DAMAGE_TAKEN, true)));
            const int armour = pd->items[1] > 0 ? ItemTable[pd->items[1]].element : 28;
            damage = static_cast<int32_t>(std::trunc(damage * ElementTable[CharacterTable[a.type].element / 2][armour]));
            if (gDifficulty == 4) damage += static_cast<int32_t>(std::trunc(damage * 1.1));
        }
        if (damage <= 0) damage = Rand() % 5 + (enPl ? 1 : 0);
    }
    out.action = missed ? ACTION_DODGE : d.action;
    // 10: the counter roll (the units stand adjacent, a single swing, nothing held).
    if (plEn || enPl) {
        const double chance = d.agility / 10 * (1 + (plEn ? EA(pa, STAT_COUNTER, true) : EA(pd, STAT_COUNTER, true)));
        if (RandomRange(0, 99) <= chance && d.hp > 0) {
            out.action = ACTION_HIT_COUNTER;
        } else {
            if (out.action == ACTION_DODGE) return out;
            out.action = ACTION_HIT;
        }
    } else {
        if (out.action == ACTION_DODGE && (enEn || d.hp > 0)) return out;
        out.action = ACTION_HIT;
    }
    if (!enemyAttacks) Rand();  // 11: the status roll (no weapon status here)
    if (missed) return out;
    out.hit = true;
    out.damage = damage;
    if (plEn && d.hp - damage <= 0) {
        if (EA(pa, STAT_ATTACK_GROWTH) != 0 && Rand() % 100 < 30) out.attackerAttack += Rand() % 4 + 1;
        out.spoils = Rand() % 10;
        out.action = ACT_DYING;
    }
    return out;
}

// Four units standing face to face in pairs: a party member at (5, 5) facing right, and at
// (6, 5) facing left a second member and an enemy; a second enemy beside the first member.
class WornCodeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        member = AddMember(0, 5, 5, 4);
        target = AddMember(1, 6, 5, 3);
        enemy = AddEnemy(20, 6, 5, 3);
        enemyAttacker = AddEnemy(21, 5, 5, 4);
    }

    // Every unit as it stood before the swing.
    void Prepare() {
        for (PLNODE* u : {member, target}) {
            std::fill(std::begin(u->items), std::end(u->items), 0);
            u->action = ACTION_IDLE;
            u->missedLast = 0;
        }
        member->facing = 4;
        target->facing = 3;
        member->attackElement = 28;
        member->hp = 123;
        member->attack = 100;
        member->agility = agility;
        target->hp = 400;
        target->agility = targetAgility;
        target->intelligence = targetIntelligence;
        for (ENNODE* e : {enemy, enemyAttacker}) {
            e->action = ACT_IDLE;
            e->missedLast = 0;
        }
        enemy->facing = 3;
        enemy->hp = enemyHp;
        enemy->agility = targetAgility;
        enemy->intelligence = targetIntelligence;
        enemyAttacker->facing = 4;
        enemyAttacker->attack = enemyAttack;
        if (wornItem > 0) (wearer == nullptr ? member : wearer)->items[2] = wornItem;
    }

    Outcome Expected(Pair pair) {
        Prepare();
        switch (pair) {
        case Pair::PlEn: return Reference(pair, *member, *enemy);
        case Pair::EnPl: return Reference(pair, *enemyAttacker, *target);
        case Pair::PlPl: return Reference(pair, *member, *target);
        case Pair::EnEn: return Reference(pair, *enemyAttacker, *enemy);
        }
        return {};
    }

    Outcome Resolved(Pair pair, int8_t kind = ATTACK_COMPUTER) {
        Prepare();
        ClearEffects();
        Outcome got;
        const int32_t before = pair == Pair::PlEn || pair == Pair::EnEn ? enemy->hp : target->hp;
        switch (pair) {
        case Pair::PlEn: ResolveAttackPlEn(member, enemy, kind); break;
        case Pair::EnPl: ResolveAttackEnPl(enemyAttacker, target, kind); break;
        case Pair::PlPl: ResolveAttackPlPl(member, target, kind); break;
        case Pair::EnEn: ResolveAttackEnEn(enemyAttacker, enemy, kind); break;
        }
        const bool enemyDefends = pair == Pair::PlEn || pair == Pair::EnEn;
        got.hit = FindEffect(FX_MISS) == nullptr;
        got.damage = before - (enemyDefends ? enemy->hp : target->hp);
        got.action = enemyDefends ? enemy->action : target->action;
        got.attackerAttack = pair == Pair::EnPl || pair == Pair::EnEn ? enemyAttacker->attack : member->attack;
        return got;
    }

    // The resolution at the seed agrees with the written-out steps in damage, reaction and the
    // attacker's attack (a killed enemy's HP is set to 0, so its damage is taken as expected).
    void ExpectAsWritten(Pair pair, uint32_t seed, int8_t kind = ATTACK_COMPUTER) {
        Srand(seed);
        const Outcome want = Expected(pair);
        Srand(seed);
        const Outcome got = Resolved(pair, kind);
        EXPECT_EQ(got.hit, want.hit) << "seed " << seed;
        if (want.action != ACT_DYING) {
            EXPECT_EQ(got.damage, want.damage) << "seed " << seed;
        }
        EXPECT_EQ(got.action, want.action) << "seed " << seed;
        EXPECT_EQ(got.attackerAttack, want.attackerAttack) << "seed " << seed;
    }

    // The first seed whose written-out steps satisfy `wanted`.
    uint32_t SeedOf(Pair pair, const std::function<bool(const Outcome&)>& wanted) {
        for (uint32_t s = 1; s < 50000; ++s) {
            Srand(s);
            if (wanted(Expected(pair))) return s;
        }
        ADD_FAILURE() << "no seed gives the wanted outcome";
        return 1;
    }

    PLNODE* member = nullptr;
    PLNODE* target = nullptr;
    ENNODE* enemy = nullptr;
    ENNODE* enemyAttacker = nullptr;
    int wornItem = 0;
    PLNODE* wearer = nullptr;
    int32_t agility = 60;
    int32_t targetAgility = 50;
    int32_t targetIntelligence = 50;
    int32_t enemyHp = 400;
    int32_t enemyAttack = 100;
};

// Each code worn by the unit the rules read it from, at a seed where wearing it changes the
// outcome: the resolution gives exactly what the written-out steps give.
TEST_F(WornCodeTest, EveryWornCodeIsReadFromItsUnit) {
    struct Case {
        int code;
        Pair pair;
    };
    const Case cases[] = {
        {STAT_ATTACK, Pair::PlEn},         {STAT_AGILITY, Pair::PlEn},      {STAT_PHYSICAL_DAMAGE, Pair::PlEn},
        {STAT_CRITICAL, Pair::PlEn},       {STAT_DOUBLE_DAMAGE, Pair::PlEn}, {STAT_HP_STRIKE, Pair::PlEn},
        {STAT_ATTACK_GROWTH, Pair::PlEn},  {STAT_COUNTER, Pair::PlEn},      {STAT_ATTACK_ABSORB, Pair::EnPl},
        {STAT_EVASION, Pair::EnPl},        {STAT_DAMAGE_TAKEN, Pair::EnPl}, {STAT_GUARD, Pair::EnPl},
        {STAT_COUNTER, Pair::EnPl},        {STAT_ATTACK_ABSORB, Pair::PlPl}, {STAT_ATTACK, Pair::PlPl},
        {STAT_AGILITY, Pair::PlPl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " pair " << static_cast<int>(c.pair));
        const int item = ItemWithCode(c.code);
        ASSERT_GE(item, 0);
        // PlEn and PlPl: the attacker wears it; EnPl: the defender. Code 65 needs a kill.
        wearer = c.pair == Pair::EnPl ? target : member;
        enemyHp = c.code == STAT_ATTACK_GROWTH ? 1 : 400;
        uint32_t seed = 0;
        for (uint32_t s = 1; s < 20000 && seed == 0; ++s) {
            wornItem = item;
            Srand(s);
            const Outcome with = Expected(c.pair);
            wornItem = 0;
            Srand(s);
            const Outcome without = Expected(c.pair);
            if (!(with == without)) seed = s;
        }
        ASSERT_NE(seed, 0u) << "the item never makes a difference";
        wornItem = item;
        ExpectAsWritten(c.pair, seed);
        wornItem = 0;
    }
}

// The enemies' critical thresholds by difficulty, just below and just above each.
TEST_F(WornCodeTest, EnemyCriticalThresholds) {
    struct Case {
        Pair pair;
        int difficulty;
        double threshold;
    };
    const Case cases[] = {
        {Pair::EnPl, 1, 5}, {Pair::EnPl, 2, 10}, {Pair::EnPl, 3, 15}, {Pair::EnPl, 4, 15},
        {Pair::EnEn, 1, 10}, {Pair::EnEn, 2, 21}, {Pair::EnEn, 3, 44}, {Pair::EnEn, 4, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << static_cast<int>(c.pair) << " difficulty " << c.difficulty);
        gDifficulty = c.difficulty;
        for (bool below : {true, false}) {
            // The second roll of the swing decides the critical.
            const uint32_t seed = SeedOf(c.pair, [&](const Outcome& o) { return o.hit; });
            uint32_t near = 0;
            for (uint32_t s = seed; s < 200000 && near == 0; ++s) {
                Srand(s);
                RandomRange(0, 10);
                const double roll = RandomRange(0, 100);
                Srand(s);
                const bool hit = Expected(c.pair).hit;
                if (hit && (below ? roll <= c.threshold && roll > c.threshold - 0.2
                                  : roll > c.threshold && roll < c.threshold + 0.2))
                    near = s;
            }
            ASSERT_NE(near, 0u);
            Srand(near);
            EXPECT_EQ(Expected(c.pair).critical, below);
            ExpectAsWritten(c.pair, near);
        }
    }
}

// The guard divides intelligence by 600 and agility by 400, the counter agility by 10, in whole
// numbers: 599 and 600, 59 and 60 fall on either side.
TEST_F(WornCodeTest, GuardAndCounterDivisionBoundaries) {
    for (int32_t intelligence : {599, 600}) {
        targetIntelligence = intelligence;
        // A guard roll between 8 and 9: halved only when the threshold is 8.
        const uint32_t seed = SeedOf(Pair::EnPl, [](const Outcome& o) { return o.hit; });
        uint32_t near = 0;
        for (uint32_t s = seed; s < 200000 && near == 0; ++s) {
            Srand(s);
            RandomRange(0, 10);
            RandomRange(0, 100);
            const double g = RandomRange(0, 10);
            Srand(s);
            if (g > 8 && g <= 9 && Expected(Pair::EnPl).hit) near = s;
        }
        ASSERT_NE(near, 0u);
        Srand(near);
        EXPECT_EQ(Expected(Pair::EnPl).halved, intelligence == 600) << intelligence;
        ExpectAsWritten(Pair::EnPl, near);
    }
    targetIntelligence = 50;
    for (int32_t defenderAgility : {59, 60}) {
        targetAgility = defenderAgility;
        // A counter roll between 5 and 6: a counter only when the chance is 6.
        uint32_t near = 0;
        for (uint32_t s = 1; s < 400000 && near == 0; ++s) {
            Srand(s);
            const Outcome o = Expected(Pair::EnPl);
            if (!o.hit) continue;
            Srand(s);
            for (int i = 0; i < 3; ++i) RandomRange(0, 10);  // miss, critical, guard
            const double r = RandomRange(0, 99);
            if (r > 5 && r <= 6) near = s;
        }
        ASSERT_NE(near, 0u);
        Srand(near);
        EXPECT_EQ(Expected(Pair::EnPl).action, defenderAgility == 60 ? ACTION_HIT_COUNTER : ACTION_HIT);
        ExpectAsWritten(Pair::EnPl, near);
    }
}

// An enemy's weapon swing that does no damage does 1 to 5, each of them.
TEST_F(WornCodeTest, EnemyMinimumDamageIsOneToFive) {
    enemyAttack = 1;
    std::set<int32_t> seen;
    for (uint32_t s = 1; s < 200000 && seen.size() < 5; ++s) {
        Srand(s);
        const Outcome o = Expected(Pair::EnPl);
        if (!o.hit || seen.count(o.damage) != 0) continue;
        EXPECT_GE(o.damage, 1);
        EXPECT_LE(o.damage, 5);
        seen.insert(o.damage);
        ExpectAsWritten(Pair::EnPl, s);
    }
    EXPECT_EQ(seen.size(), 5u);
}

// A kill's spoils roll: 0 to 2 an item (gold when the last carried slot is taken), 3 to 5 gold,
// 6 to 9 experience only.
TEST_F(WornCodeTest, SpoilsRollOfAKill) {
    enemyHp = 1;
    for (int n = 0; n < 10; ++n) {
        for (bool slotNineTaken : {false, true}) {
            SCOPED_TRACE(testing::Message() << "roll " << n << (slotNineTaken ? ", slot 9 taken" : ""));
            const uint32_t seed = SeedOf(Pair::PlEn, [n](const Outcome& o) { return o.spoils == n; });
            ClearNoticeLog();
            Prepare();
            member->items[9] = slotNineTaken ? 30 : 0;
            enemy->dropItem = 31;
            Srand(seed);
            ClearEffects();
            ResolveAttackPlEn(member, enemy, ATTACK_ORDERED);
            ASSERT_EQ(enemy->action, ACT_DYING);
            ASSERT_NE(LastNotice(), nullptr);
            const int8_t want = n < 3 ? (slotNineTaken ? REWARD_GOLD : REWARD_ITEM) : n < 6 ? REWARD_GOLD : REWARD_HIT;
            EXPECT_EQ(LastNotice()->kind, want);
        }
    }
}

}  // namespace
