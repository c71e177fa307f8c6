/*
 * Checks the arithmetic beneath the combat rules: random draws, the sum of equipment abilities,
 * element multipliers, poison damage and the end of timed effects. The tests build units through
 * the fixture, call a rule directly and read the outcome from its return value, from a damage
 * variable changed through a pointer, or from the unit and the effect list. Only the random range
 * test chooses its seeds. The expiry tests depend on units being linked into their groups, because
 * ExpireTurnEffects receives just a turn number and has to find the units itself.
 */
#include "Units/CombatModifiers.h"

#include <climits>

#include "CombatFixture.h"
#include "Units/CharacterTable.h"
#include "Units/ElementTable.h"

namespace {

using CombatModifiersTest = CombatTest;

TEST_F(CombatModifiersTest, RandomRangeReachesBothEnds) {
    // SeedWhere reseeds after its search, so the RandomRange call below draws the very value the
    // predicate accepted.
    SeedWhere([] { return Rand() == 32767; });
    EXPECT_DOUBLE_EQ(RandomRange(0, 99), 99.0);
    SeedWhere([] { return Rand() == 0; });
    EXPECT_DOUBLE_EQ(RandomRange(0, 99), 0.0);
    SeedWhere([] { return Rand() == 16384; });
    // The range maps 0..32767 onto both bounds inclusive, so no draw gives exactly 0 here: 16384
    // lands about 0.00003 above it.
    EXPECT_DOUBLE_EQ(RandomRange(-1, 1), -1 + 16384 * 2 / 32767.0);
}

TEST_F(CombatModifiersTest, EquipAbilitySumsCountedPairsOfWornItems) {
    PLNODE* u = AddMember(0);
    // Worn: 222 {64:1, 18:15, 24:5, 20:15}, empty armour, 22 {14:40, 25:30, 27:30, 35:25},
    // 63 {14:25, 15:5, and 44:120 beyond its count}. Carried: 46 {14:38, 27:5} counts nowhere.
    const int32_t items[UNIT_ITEM_SLOTS] = {222, 0, 22, 63, 46, 0, 0, 0, 0, 0};
    std::copy(std::begin(items), std::end(items), u->items);
    struct Case {
        int code;
        bool fraction;
        double expected;
    };
    // Attack is 40 from item 22 plus 25 from item 63, giving 65; counting the carried item 46
    // would make it 103. The fraction form divides the same sum by 100.
    const Case cases[] = {
        {STAT_ATTACK, false, 65},  {STAT_ATTACK, true, 0.65}, {STAT_CRITICAL, true, 0.30},
        {STAT_HP_STRIKE, false, 1}, {STAT_ATTACK_ABSORB, false, 15}, {STAT_EXTRA_GOLD, false, 0},
        {STAT_GUARD, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EquipAbility(u, c.code, c.fraction), c.expected) << "code " << c.code;
    }
    // Ids outside the table (a damaged save) add nothing; a null unit has no abilities.
    u->items[0] = 999;
    u->items[2] = -7;
    // With slots 0 and 2 now invalid, only item 63 in slot 3 still contributes.
    EXPECT_DOUBLE_EQ(EquipAbility(u, STAT_ATTACK), 25);
    EXPECT_DOUBLE_EQ(EquipAbility(nullptr, STAT_ATTACK), 0);
}

TEST_F(CombatModifiersTest, ElementOfPartyAttackAgainstEnemyType) {
    PLNODE* a = AddMember(0);
    ENNODE* d = AddEnemy(0);  // character element 24
    struct Case {
        int32_t attackElement;
        int32_t damage;
        int32_t expected;
    };
    const Case cases[] = {
        {28, 100, 120},  // element 28 does 1.2 against everything
        {28, 7, 8},      // 8.4 truncated
        {24, 100, 50},   // 24 against 24: 0.5
        {99, 100, 100},  // not an element: unchanged
        {25, 100, 100},  // odd codes are no elements either (row 12 would give 50)
        {-2, 100, 100},
    };
    for (const Case& c : cases) {
        a->attackElement = c.attackElement;
        // The rule overwrites the damage in place, so it works on a copy and the case keeps its
        // input.
        int32_t damage = c.damage;
        ApplyElementPlEn(a, d, &damage, 0);
        EXPECT_EQ(damage, c.expected) << "element " << c.attackElement;
    }
    // Odd defence codes and those past 30 (the table's zero columns 32 and 33) change nothing.
    a->attackElement = 24;
    // The last argument is added to the defender's code 24, so these offsets reach 25, 32, 33 and
    // 44.
    for (int offset : {1, 8, 9, 20}) {
        int32_t damage = 100;
        ApplyElementPlEn(a, d, &damage, offset);
        EXPECT_EQ(damage, 100) << "defence code " << 24 + offset;
    }
    ENNODE* enemy = AddEnemy(0);
    PLNODE* bare = AddMember(0);  // no armour: defence code 28
    // From the bare defender's 28 the offsets reach 29, 32 and 33.
    for (int offset : {1, 4, 5}) {
        int32_t damage = 100;
        ApplyElementEnPl(enemy, bare, &damage, offset);
        EXPECT_EQ(damage, 100) << "defence code " << 28 + offset;
    }
}

TEST_F(CombatModifiersTest, EnemyElementAgainstArmourOrElement28WithoutIt) {
    ENNODE* a = AddEnemy(0);  // element 24, row 12
    PLNODE* d = AddMember(0);
    // Rows are indexed by half the element code, columns by the whole code, so 24 selects row 12
    // but column 24.
    const int row = CharacterTable[0].element / 2;
    for (int armour : {0, 176, 191, 202}) {
        d->items[1] = armour;
        const int column = armour == 0 ? 28 : ItemTable[armour].element;
        int32_t damage = 1000;
        ApplyElementEnPl(a, d, &damage, 0);
        EXPECT_EQ(damage, static_cast<int32_t>(1000 * ElementTable[row][column])) << "armour " << armour;
    }
}

TEST_F(CombatModifiersTest, PoisonTakesATenthOfMaxHpBetween1And9999) {
    struct Case {
        int32_t maxHp;
        int32_t hp;
        int32_t expectedHp;
        bool dying;
    };
    // A tenth of 9 is raised to 1, so 5 becomes 4; a tenth of 100000 is cut to 9999, leaving
    // 40001. With 40 the loss is 4, and reaching exactly 0 already counts as dying.
    const Case cases[] = {
        {9, 5, 4, false},
        {100000, 50000, 40001, false},
        {40, 3, -1, true},  // hp keeps its negative value; the update carries out the death
        {40, 4, 0, true},
    };
    for (const Case& c : cases) {
        // Fresh units for each case keep a dying action from carrying over into the next one.
        PLNODE* pl = AddMember(0);
        ENNODE* en = AddEnemy(20);
        for (auto* hp : {&pl->hp, &en->hp}) *hp = c.hp;
        pl->maxHp = en->maxHp = c.maxHp;
        pl->status = en->status = STATUS_POISON;
        PoisonTickPl(pl);
        PoisonTickEn(en);
        EXPECT_EQ(pl->hp, c.expectedHp) << "max " << c.maxHp;
        EXPECT_EQ(en->hp, c.expectedHp) << "max " << c.maxHp;
        EXPECT_EQ(pl->action == ACTION_DYING, c.dying);
        EXPECT_EQ(en->action == ACT_DYING, c.dying);
    }
}

TEST_F(CombatModifiersTest, PoisonShowsItsNumberOverTheUnitAndSparesTheHealthy) {
    PLNODE* u = AddMember(0, 2, 3);
    u->sprites = SpritesOfHeight(60);
    u->maxHp = 300;
    u->hp = 100;
    // Without the poison status the tick must neither take hp nor queue a number.
    PoisonTickPl(u);
    EXPECT_EQ(u->hp, 100);
    EXPECT_EQ(EffectCount(), 0);

    u->status = STATUS_POISON;
    PoisonTickPl(u);
    ASSERT_EQ(EffectCount(), 1);
    const EFFECTNODE& e = *Effects()[0];
    EXPECT_EQ(e.kind, FX_NUMBER);
    EXPECT_STREQ(e.digits, "30");
    EXPECT_EQ(e.value, 0);  // the damage style
    EXPECT_EQ(e.x, 2 * 56 + 28);
    // The tile's y is 3 * 48 + 29 = 173; going up the 60 pixel sprite and down 14 gives 127.
    EXPECT_EQ(e.y, 3 * 48 + 29 - 60 + 14);

    // A position far off every map places the number at the saturated edge, not past it.
    u->y = -3e9;
    PoisonTickPl(u);
    ASSERT_EQ(EffectCount(), 2);
    // Effects() lists the oldest first, so index 1 is the number from this second tick.
    EXPECT_EQ(Effects()[1]->y, INT32_MIN);
}

TEST_F(CombatModifiersTest, ExpiryTakesOffBuffsAndStatusesEndingThisTurn) {
    PLNODE* member = AddMember(0);
    PLNODE* ally = AddAlly(30);
    ENNODE* enemy = AddEnemy(20);
    for (PLNODE* u : {member, ally}) {
        // Each pair is {expiry, amount}: the buff ends on turn 5 and gives back 7.
        for (int pair = 0; pair < 5; ++pair) u->buffs[pair] = {5, 7};
        u->buffs[BUFF_DEFENCE] = {6, 7};  // ends next turn
        u->bonusAttack = u->bonusDefence = u->bonusMagicResistance = u->bonusAgility = 10;
        u->movement = 6;
        u->status = STATUS_CONFUSION;
        u->statusExpiry = 5;
    }
    enemy->status = STATUS_FREEZE;
    enemy->statusExpiry = 5;

    ExpireTurnEffects(5);
    for (PLNODE* u : {member, ally}) {
        EXPECT_EQ(u->bonusAttack, 3);
        EXPECT_EQ(u->bonusDefence, 10);
        EXPECT_EQ(u->bonusMagicResistance, 3);
        // Movement follows the same subtraction with no floor at zero: 6 - 7 = -1.
        EXPECT_EQ(u->movement, -1);
        EXPECT_EQ(u->bonusAgility, 3);
        EXPECT_EQ(u->buffs[BUFF_ATTACK].expiry, 0);
        EXPECT_EQ(u->buffs[BUFF_ATTACK].amount, 7);  // the amount stays
        EXPECT_EQ(u->buffs[BUFF_DEFENCE].expiry, 6);
        EXPECT_EQ(u->status, STATUS_NONE);
        EXPECT_EQ(u->statusExpiry, 0);
    }
    EXPECT_EQ(enemy->status, STATUS_NONE);
    EXPECT_EQ(enemy->statusExpiry, 0);
}

TEST_F(CombatModifiersTest, ABuffThatIsNotRunningIsNeverTouched) {
    PLNODE* u = AddMember(0);
    u->buffs[BUFF_ATTACK] = {0, 9};
    u->bonusAttack = 9;
    u->status = STATUS_POISON;  // a status without an end turn
    // Turn 0 equals the stored expiry 0, so a bare equality test would take the 9 off; an expiry
    // of 0 has to mean not running. Turn 1 likewise rules out treating 0 as a turn already past.
    ExpireTurnEffects(0);
    ExpireTurnEffects(1);
    EXPECT_EQ(u->bonusAttack, 9);
    EXPECT_EQ(u->status, STATUS_POISON);
}

}  // namespace
