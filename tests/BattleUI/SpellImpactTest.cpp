// What a spell does to the unit it strikes, and how the allied and enemy AI choose a spell's
// target, on a small open map with a seeded generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../Units/EnemyTestEnv.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Random.h"
#include "Stage/TurnPhase.h"
#include "Units/MagicTable.h"

namespace {

using enemytest::EnemyTest;

constexpr int8_t kPlainAttack = 3;  // power 12: trunc(12 / 10) = 1
constexpr int8_t kFreezeAttack = 25;  // inflicts freeze
constexpr int8_t kPoisonAttack = 11;  // inflicts poison
constexpr int8_t kHeal = 27;
constexpr int8_t kScreenWide = 15;    // area 4
constexpr int kStatusImmune = 24;
constexpr int kHoldImmune = 59;
constexpr int32_t kMagicGuardItem = 36;  // a fifth of an enemy spell absorbed
constexpr int32_t kMagicPowerItem = 32;  // a tenth more spell damage

// ResolveSpell is given the struck unit and a kind, but neither caster nor spell. The fixture
// therefore puts both casters into their groups, and a test sets the spell through With before it
// strikes.
class SpellImpactTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        gTurnPhase = PHASE_PARTY;
        // Expiries are checked against this turn: a status or buff set on turn 7 has to show 10.
        gBattleMenu->turn = 7;
        caster = Member(2, 2);
        caster->intelligence = 50;
        caster->level = 5;
        gPartyUnitGroup->selected = caster;
        foe.type = 21;
        foe.hp = foe.maxHp = 5000;
        // Set against the caster's 50 intelligence, this leaves a base of 30 for the party's
        // attack spells.
        foe.magicResist = 20;
        foeCaster = Enemy(9, 9);
        foeCaster->intelligence = 50;
        gEnemyUnitGroup->current = foeCaster;
    }

    static void With(int8_t spell) { gMagicEffects->spellId = spell; }
    // Relies on the newest effect standing at the head of the list. -1 means the list is empty,
    // which a test can force by calling RemoveAll first.
    static int32_t LastEffectKind() {
        const EFFECTNODE* node = gBattleEffects->effects.First();
        return node != nullptr ? node->kind : -1;
    }
    // The value of the last number spawned, from the event log.
    int32_t LastNumber() const {
        const auto lines = TraceLines("effect");
        // Walks back from the newest line. rfind with position 0 is a starts-with test, and the
        // number is whatever follows the line's last space.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind("effect 37 ", 0) == 0) return std::stoi(it->substr(it->rfind(' ') + 1));
        return -1;
    }

    LPPLNODE caster = nullptr;
    LPENNODE foeCaster = nullptr;
    ENNODE foe;  // struck directly: it need not stand in the list
};

// 50 intelligence less 20 resistance is the base of 30, and 30 x 1.25 = 37.5 is cut to 37. The
// item's tenth is taken from that whole number, 37 + 3 = 40, where a tenth on the uncut 37.5 would
// give 41. Paralysis gives 60, which is 37.5 x 1.6.
TEST_F(SpellImpactTest, APartyAttackSpellDealsItsFormulaTimesTheStatusMultiplier) {
    With(kPlainAttack);
    struct Case {
        UnitStatus status;
        int32_t item;
        int32_t damage;
    };
    // base 30 x 1 x s x 1.25, then + a tenth for the item
    const Case cases[] = {
        {STATUS_NONE, 0, 37},   {STATUS_POISON, 0, 43},    {STATUS_CONFUSION, 0, 48},
        {STATUS_FREEZE, 0, 54}, {STATUS_PARALYSIS, 0, 60}, {STATUS_NONE, kMagicPowerItem, 40},
    };
    for (const Case& c : cases) {
        // Full HP before the strike makes 5000 - hp the damage of this case alone, whatever the
        // earlier cases took.
        foe.hp = 5000;
        foe.status = c.status;
        foe.action = ACT_IDLE;
        caster->items[0] = c.item;
        ResolveSpell(nullptr, &foe, SPELL_PLAYER_ATTACK);
        EXPECT_EQ(5000 - foe.hp, c.damage) << int{c.status};
    }
    // The log line carries the caster's tile and the damage; 37 comes from the first case.
    EXPECT_TRUE(env.TraceHas("attack party 0 2 2 37"));
}

TEST_F(SpellImpactTest, AnEnemySpellAbsorbsItsShareBeforeTheCap) {
    With(kPlainAttack);
    // 20000 HP is more than the cap of 9999, so the loss can be read off without the unit reaching
    // 0.
    LPPLNODE unit = Member(4, 4, 0, 4, 20000);
    unit->magicResistance = 0;
    // Large enough to tell the two orders apart: taking the fifth first leaves 92000, still over
    // the cap, while capping first would leave 9999 - 1999 = 8000.
    foeCaster->intelligence = 100000;
    unit->items[1] = kMagicGuardItem;
    ResolveSpell(unit, nullptr, SPELL_ENEMY_ATTACK);
    EXPECT_EQ(20000 - unit->hp, 9999);  // 115000 - 23000, then capped

    // A strong defender still loses 1: base 1 x 1 x 1.15 = 1, a fifth of it 0.
    foeCaster->intelligence = 1;
    unit->magicResistance = 500;
    unit->hp = 100;
    ResolveSpell(unit, nullptr, SPELL_ENEMY_ATTACK);
    EXPECT_EQ(unit->hp, 99);

    // Exactly the damage dealt above, so HP lands on 0 without passing it, and that has to be
    // enough to start the dying action.
    unit->hp = 1;
    ResolveSpell(unit, nullptr, SPELL_ENEMY_ATTACK);
    EXPECT_EQ(unit->hp, 0);
    EXPECT_EQ(unit->action, ACTION_DYING);
    const int32_t kind = LastEffectKind();
    ResolveSpell(unit, nullptr, SPELL_ENEMY_ATTACK);  // already at 0: nothing
    EXPECT_EQ(LastEffectKind(), kind);
}

// A save may hold a unit far below 0 HP; a spell on it takes it to the lowest HP there are,
// and it dies, on either side.
TEST_F(SpellImpactTest, ASpellOnAUnitFarBelowZeroHpSaturatesAndKills) {
    With(kPlainAttack);
    // Taking 37 from this would pass INT32_MIN, and signed overflow is undefined in C++, so the
    // subtraction has to saturate. The rule that skips a unit at 0 must not cover negative HP, or
    // such a unit could not be killed.
    foe.hp = INT32_MIN + 1;
    ResolveSpell(nullptr, &foe, SPELL_PLAYER_ATTACK);
    EXPECT_EQ(foe.hp, 0);
    EXPECT_EQ(foe.action, ACT_DYING);

    LPPLNODE unit = Member(4, 4);
    unit->hp = INT32_MIN + 1;
    ResolveSpell(unit, nullptr, SPELL_ENEMY_ATTACK);
    EXPECT_EQ(unit->hp, 0);
    EXPECT_EQ(unit->action, ACTION_DYING);
}

TEST_F(SpellImpactTest, AKillingSpellRollsItsRewardKind) {
    With(kPlainAttack);
    // A fixed seed makes the random rolls of the kill repeat from run to run.
    Srand(5);
    foe.hp = 1;
    const int32_t expBefore = caster->experience;
    ResolveSpell(nullptr, &foe, SPELL_PLAYER_ATTACK);
    EXPECT_EQ(foe.hp, 0);
    EXPECT_EQ(foe.status, STATUS_NONE);
    EXPECT_EQ(foe.action, ACT_DYING);
    EXPECT_GT(caster->experience, expBefore);
}

TEST_F(SpellImpactTest, StatusImmunitiesHoldOverManyStrikes) {
    struct Case {
        int8_t spell;
        int type;
        bool canTake;
    };
    const Case cases[] = {
        {kFreezeAttack, 21, true},            {kFreezeAttack, kStatusImmune, false},
        {kPoisonAttack, kStatusImmune, false}, {kFreezeAttack, kHoldImmune, false},
        {kPoisonAttack, kHoldImmune, true},
    };
    // Seeded once for the whole list, so a case added or moved changes the rolls that the later
    // ones get.
    Srand(11);
    for (const Case& c : cases) {
        With(c.spell);
        foe.type = static_cast<uint8_t>(c.type);
        bool took = false;
        // Taking the status is a matter of chance, so up to 60 strikes are tried and the loop
        // stops at the first that succeeds. An immune type has to come through all 60 without a
        // status.
        for (int i = 0; i < 60 && !took; ++i) {
            foe.hp = 5000;
            foe.status = STATUS_NONE;
            foe.action = ACT_IDLE;
            ResolveSpell(nullptr, &foe, SPELL_PLAYER_ATTACK);
            took = foe.status != STATUS_NONE;
        }
        EXPECT_EQ(took, c.canTake) << int{c.spell} << " on " << c.type;
        if (took) {
            EXPECT_EQ(foe.status, MagicTable[c.spell].inflictStatus);
            // The current turn 7 plus 3.
            EXPECT_EQ(foe.statusExpiry, 10);
        }
    }
}

TEST_F(SpellImpactTest, SupportSpellsHealCureAndBuff) {
    LPPLNODE unit = Member(4, 4, 1, 4, 500);
    unit->level = 5;
    // A heal at full HP still shows its number and rewards the caster.
    With(kHeal);
    int32_t exp = caster->experience;
    ResolveSpell(unit, nullptr, SPELL_PLAYER_SUPPORT);
    EXPECT_EQ(unit->hp, 500);
    EXPECT_EQ(LastEffectKind(), FX_NUMBER);
    // A heal is logged as 10000 plus its amount, here 100 to 125, which tells it from damage in
    // the same kind of line.
    EXPECT_GE(LastNumber(), 10100);  // (50 - 0) x 1..1.5 + 50
    EXPECT_LE(LastNumber(), 10125);
    EXPECT_GT(caster->experience, exp);

    // Cure 40 leaves poison and shows no mark; 42 takes it off with the mark.
    unit->status = STATUS_POISON;
    // Drops the heal's number, so that -1 below proves that cure 40 spawned nothing.
    gBattleEffects->RemoveAll();
    With(40);
    ResolveSpell(unit, nullptr, SPELL_PLAYER_SUPPORT);
    EXPECT_EQ(unit->status, STATUS_POISON);
    EXPECT_EQ(LastEffectKind(), -1);
    With(42);
    ResolveSpell(unit, nullptr, SPELL_PLAYER_SUPPORT);
    EXPECT_EQ(unit->status, STATUS_NONE);
    EXPECT_EQ(LastEffectKind(), FX_OK);

    // Buff 44 on a bonus of 4 adds 0 but still marks and sets the expiry; a repeat lengthens it.
    unit->bonusAttack = 4;
    // The bonus grows by a fifth cut to a whole number: 4 gives 0, while 50, 26 and 15 in the
    // table below give 10, 5 and 3. Movement differs, as 4 goes to 5.
    With(44);
    ResolveSpell(unit, nullptr, SPELL_PLAYER_SUPPORT);
    EXPECT_EQ(unit->bonusAttack, 4);
    EXPECT_EQ(unit->buffs[BUFF_ATTACK].amount, 0);
    EXPECT_EQ(unit->buffs[BUFF_ATTACK].expiry, 10);
    EXPECT_EQ(LastEffectKind(), FX_OK);

    struct Buff {
        int8_t spell;
        int pair;
        // A member pointer lets one loop set and check a different field of the same unit for each
        // row.
        int32_t PLNODE::*stat;
        int32_t start;
        int32_t added;
        int32_t mark;
    };
    const Buff buffs[] = {
        {45, BUFF_DEFENCE, &PLNODE::bonusDefence, 50, 10, 44},
        {46, BUFF_MAGIC_RESISTANCE, &PLNODE::bonusMagicResistance, 26, 5, 49},
        {47, BUFF_MOVEMENT, &PLNODE::movement, 4, 1, 47},
        {48, BUFF_AGILITY, &PLNODE::bonusAgility, 15, 3, 48},
    };
    for (const Buff& b : buffs) {
        unit->*b.stat = b.start;
        With(b.spell);
        ResolveSpell(unit, nullptr, SPELL_PLAYER_SUPPORT);
        EXPECT_EQ(unit->*b.stat, b.start + b.added) << int{b.spell};
        EXPECT_EQ(LastEffectKind(), b.mark);
        // The repeat comes a turn later, so an expiry of 11 can only stem from the second cast.
        // The unchanged stat shows that the same buff does not stack.
        gBattleMenu->turn = 8;
        ResolveSpell(unit, nullptr, SPELL_PLAYER_SUPPORT);
        EXPECT_EQ(unit->*b.stat, b.start + b.added) << int{b.spell};
        EXPECT_EQ(unit->buffs[b.pair].expiry, 11);
        // Back to 7, so that the next buff's first cast is not already on turn 8.
        gBattleMenu->turn = 7;
    }
}

TEST_F(SpellImpactTest, AnEnemyHealWorksWhateverTheSpell) {
    foe.hp = 10;
    foe.magicResist = 10;
    With(kPlainAttack);
    ResolveSpell(nullptr, &foe, SPELL_ENEMY_SUPPORT);
    EXPECT_EQ(foe.hp, 10 + 110);  // (50 - 10) x 1.5 + 50
    EXPECT_EQ(LastNumber(), 10110);
}

// A successful pick also commits the cast: it sets the target tile, the facing and the action and
// takes the MP before it returns 1.
TEST_F(SpellImpactTest, TheAlliedAiPassesOverHeldEnemiesToTheFarthest) {
    LPPLNODE ally = Ally(2, 6);
    ally->skills[0] = kPlainAttack;
    ally->skills[1] = MAGIC_END;
    ally->skillCount = 1;
    ally->mp = 100;
    // One column from the ally, against three for the other enemy; while both are held, the
    // farther one is chosen.
    LPENNODE a = Enemy(3, 6);
    LPENNODE b = Enemy(5, 6);
    a->status = STATUS_FREEZE;
    b->status = STATUS_PARALYSIS;
    EXPECT_EQ(gMagicEffects->PickTargetForAlly(ally, 0), 1);
    EXPECT_EQ(gMagicEffects->targetCol, 5);
    EXPECT_EQ(gMagicEffects->targetRow, 6);
    EXPECT_EQ(ally->action, ACTION_CAST);
    EXPECT_EQ(ally->facing, DIR_RIGHT);
    EXPECT_EQ(ally->mp, 100 - MagicTable[kPlainAttack].mpCost);

    b->status = STATUS_NONE;
    // With free enemies about, the nearest of them wins. The frozen one is 56 pixels away, closer
    // than either, and is still passed over.
    LPENNODE c = Enemy(2, 4);  // 96 pixels away, nearer than b (168), and free
    ally->action = ACTION_IDLE;
    EXPECT_EQ(gMagicEffects->PickTargetForAlly(ally, 0), 1);
    EXPECT_EQ(gMagicEffects->targetCol, c->col);
    EXPECT_EQ(gMagicEffects->targetRow, c->row);

    ally->mp = 0;  // no MP: no cast, the reach stays marked
    EXPECT_EQ(gMagicEffects->PickTargetForAlly(ally, 0), 0);
    // The table is indexed by row first, so this is the tile to the ally's right. A result of 0
    // does not mean that the table has been cleared.
    EXPECT_NE(gStageMap->directionTable[6][3], 0);
}

TEST_F(SpellImpactTest, SupportChoicesTakeTheNearestWeakUnitPartyFirst) {
    LPPLNODE ally = Ally(5, 5);
    ally->skills[0] = kHeal;
    ally->skills[1] = MAGIC_END;
    ally->skillCount = 1;
    ally->mp = 100;
    // Both wounded units stand two rows from the healer, 96 pixels, so distance cannot decide
    // between them.
    LPPLNODE member = Member(5, 7, 1, 4, 300);
    LPPLNODE other = Ally(5, 3, 25, 300);
    member->hp = 90;  // 30 %
    other->hp = 90;
    EXPECT_EQ(gMagicEffects->PickTargetForAlly(ally, 0), 1);
    EXPECT_EQ(gMagicEffects->targetRow, 7);  // a tie: the party member
    // 30 % counts as weak and 33 % does not, so the limit lies between them, and the choice moves
    // to the other ally.
    member->hp = 99;  // 33 %: not weak
    EXPECT_EQ(gMagicEffects->PickTargetForAlly(ally, 0), 1);
    EXPECT_EQ(gMagicEffects->targetRow, 3);
    // Nobody is weak now, and the healer does not cast at all.
    other->hp = 300;
    EXPECT_EQ(gMagicEffects->PickTargetForAlly(ally, 0), 0);
}

TEST_F(SpellImpactTest, AnEnemyScreenWideSpellWithNoTargetAimsBelowItself) {
    foeCaster->skills[0] = kScreenWide;
    foeCaster->skills[1] = MAGIC_END;
    foeCaster->skillCount = 1;
    foeCaster->mp = 500;
    // The occupancy mark and the list entry are kept separately, so both have to go before the map
    // holds no party unit.
    MarkOccupied(2, 2, -OCCUPY_PARTY);
    gPartyUnitGroup->RemoveUnit(caster);
    EXPECT_EQ(gMagicEffects->PickTargetForEnemy(foeCaster, 0), 1);
    EXPECT_EQ(gMagicEffects->targetCol, 9);
    EXPECT_EQ(gMagicEffects->targetRow, 10);
    EXPECT_EQ(foeCaster->facing, DIR_DOWN);
    EXPECT_EQ(foeCaster->action, ACT_CAST);

    // skills[0] still names the spell; the count alone stops the pick.
    foeCaster->skillCount = 0;
    EXPECT_EQ(gMagicEffects->PickTargetForEnemy(foeCaster, 0), 0);
}

TEST_F(SpellImpactTest, APartyCastersClickMustFindTheSpellsSide) {
    LPENNODE target = Enemy(5, 2);
    caster->mp = caster->maxMp = 200;
    caster->action = ACTION_CHOOSE_SPELL_TARGET;
    caster->savedFacing = DIR_DOWN;
    // Puts the cursor inside a tile of 56 x 48 pixels with the button down: (4, 2) becomes (252,
    // 125).
    const auto click = [](int32_t col, int32_t row) {
        gBattleMenu->cursorX = col * 56 + 28;
        gBattleMenu->cursorY = row * 48 + 29;
        gMouseLeft = 1;
    };
    // Marks the reach around the caster that the clicks are tested against, so it has to be called
    // again when the spell changes.
    gMagicEffects->Prepare(kPlainAttack, caster->col, caster->row);
    click(4, 2);  // highlighted, but no enemy on a one-tile spell
    // True covers both a choice still open and a cast begun, so the action has to be checked to
    // tell them apart.
    EXPECT_TRUE(gMagicEffects->PickTargetByCursor(caster));
    EXPECT_EQ(caster->action, ACTION_CHOOSE_SPELL_TARGET);
    click(9, 9);  // out of reach
    EXPECT_TRUE(gMagicEffects->PickTargetByCursor(caster));
    EXPECT_EQ(caster->action, ACTION_CHOOSE_SPELL_TARGET);

    gMagicEffects->Prepare(7, caster->col, caster->row);  // area 1: a ring tile may hold it
    click(4, 2);
    EXPECT_TRUE(gMagicEffects->PickTargetByCursor(caster));
    EXPECT_EQ(caster->action, ACTION_CAST);
    EXPECT_EQ(caster->mp, 200 - MagicTable[7].mpCost);
    EXPECT_EQ(caster->facing, DIR_RIGHT);
    EXPECT_EQ(caster->savedFacing, DIR_RIGHT);
    EXPECT_EQ(caster->acted, 1);
    // The spell is aimed at the clicked tile, not at the enemy one column further on.
    EXPECT_EQ(gMagicEffects->targetCol, 4);
    EXPECT_EQ(target->col, 5);

    caster->action = ACTION_CHOOSE_SPELL_TARGET;
    caster->mp = 1;
    // Aimed at the enemy's own tile, so that the lack of MP is the one reason to refuse.
    click(5, 2);
    EXPECT_FALSE(gMagicEffects->PickTargetByCursor(caster));  // no MP: back to the menu
    EXPECT_EQ(caster->mp, 1);

    gMouseLeft = 0;
    gMouseRight = 1;
    // A right click has to undo this flag, and it takes the facing from savedFacing, which the
    // cast above changed to right.
    caster->acted = 1;
    EXPECT_FALSE(gMagicEffects->PickTargetByCursor(caster));
    EXPECT_EQ(caster->action, ACTION_IDLE);
    EXPECT_EQ(caster->acted, 0);
    EXPECT_EQ(caster->facing, caster->savedFacing);
    EXPECT_EQ(gMouseRightPrev, 1);
    gMouseRight = 0;
}

}  // namespace
