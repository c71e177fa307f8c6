/*
 * Calls GrantReward and LearnSkills on a member of type 0 and an enemy of type 20, set up anew for
 * every test, and compares the results with fixed numbers or with a list built separately. Part of
 * the input travels through globals: difficulty, stage and the current spell must be set before
 * the call. Results are read from the units, the gold, the level-up position and the last notice,
 * so the log is cleared wherever an older notice could be mistaken for a new one.
 */
#include "Units/Rewards.h"

#include <algorithm>
#include <vector>

#include "CombatFixture.h"
#include "Units/CharacterTable.h"
#include "Units/MagicTable.h"
#include "Units/SkillLearnTable.h"

namespace {

class RewardsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The tile matters: the level-up position tests expect the pixel values of column 3, row
        // 4.
        u = AddMember(0, 3, 4);
        e = AddEnemy(20);
        // The expected gains in these tests depend on the enemy's level relative to this 10.
        u->level = 10;
        u->experience = 0;
    }

    // The experience gain that the reward's notice reports.
    int32_t GainOf(int8_t kind) {
        // With the log emptied first, -1 means that this call gave no notice. In a notice, b is
        // the gain and a the experience before it.
        ClearNoticeLog();
        GrantReward(u, e, kind);
        return LastNotice() != nullptr ? LastNotice()->b : -1;
    }

    PLNODE* u = nullptr;
    ENNODE* e = nullptr;
};

TEST_F(RewardsTest, ExperienceByLevelDifference) {
    struct Case {
        int32_t enemyLevel;
        int8_t kind;
        int32_t gain;
    };
    // The index in the remarks fits the level difference plus 2, held within 0 to 7: enemy 15
    // against 10 gives 7, enemy 30 is cut to 7, and enemy 7 gives -1, raised to 0.
    const Case cases[] = {
        {15, REWARD_HIT, 42}, {15, REWARD_GOLD, 100}, {30, REWARD_HIT, 42},  // index 7
        {7, REWARD_HIT, 5},   {7, REWARD_GOLD, 12},   {1, REWARD_GOLD, 12},  // index 0
        {10, REWARD_HIT, 12}, {10, REWARD_ITEM, 35},                         // index 2
    };
    e->dropItem = 3;
    for (const Case& c : cases) {
        e->level = c.enemyLevel;
        // Level and experience are both reset because a gain of 100 raises the level, which would
        // shift the difference for the next case.
        u->experience = 0;
        u->level = 10;
        EXPECT_EQ(GainOf(c.kind), c.gain) << "enemy level " << c.enemyLevel << " kind " << int{c.kind};
    }
}

TEST_F(RewardsTest, EasyDifficultiesAndCode45RaiseExperience) {
    e->level = 7;  // hit 5
    struct Case {
        int difficulty;
        int32_t gain;
    };
    // Experience is not reset here: the four gains add up to 22, so no level-up changes the index
    // between cases.
    for (const Case c : {Case{1, 6}, Case{2, 6}, Case{3, 5}, Case{4, 5}}) {
        gDifficulty = c.difficulty;
        EXPECT_EQ(GainOf(REWARD_HIT), c.gain) << "difficulty " << c.difficulty;
    }
    const int bonusItem = ItemWithCode(STAT_EXTRA_EXP);
    // Stops the test before a negative index could reach ItemTable.
    ASSERT_GE(bonusItem, 0);
    const int percent = ItemStat(ItemTable[bonusItem], STAT_EXTRA_EXP);
    u->items[3] = bonusItem;
    e->level = 15;  // hit 42
    gDifficulty = 3;
    // The share is cut to a whole number: an item of 10 percent would give 42 + 4 = 46.
    EXPECT_EQ(GainOf(REWARD_HIT), 42 + static_cast<int32_t>(42 * (percent / 100.0)));
}

// Level-up gains of roster slot 0 {15, 7, 6, 4, 3, 3, 3} with the difficulty adjustments.
TEST_F(RewardsTest, NinetyFivePlusTwelveLevelsUpWithTheDifficultysGrowth) {
    struct Case {
        int difficulty;
        int32_t hp, mp, attack, defence, intelligence, magicResistance, agility;
    };
    // Against the base row, difficulty 1 adds 5 to HP and MP and 1 to the rest. Difficulty 2 adds
    // 3 HP and 1 each to attack, intelligence and agility, but takes 1 defence. Difficulties 3 and
    // 4 take 1 from defence and magic resistance and add 1 agility.
    const Case cases[] = {
        {1, 20, 12, 7, 5, 4, 4, 4},
        {2, 18, 7, 7, 3, 4, 3, 4},
        {3, 15, 7, 6, 3, 3, 2, 4},
        {4, 15, 7, 6, 3, 3, 2, 4},
    };
    e->level = 10;  // hit 12, 15 at difficulties 1 and 2
    for (const Case& c : cases) {
        gDifficulty = c.difficulty;
        u->experience = 95;
        u->level = 10;
        // The stats keep growing from case to case, so the gains are measured against this copy.
        const PLNODE before = *u;
        gLevelUpX = 1;
        ClearNoticeLog();
        GrantReward(u, e, REWARD_HIT);
        ASSERT_EQ(LastNotice()->b, c.difficulty <= 2 ? 15 : 12) << "difficulty " << c.difficulty;
        EXPECT_EQ(LastNotice()->a, 95);
        EXPECT_EQ(u->level, 11);
        EXPECT_EQ(u->experience, 0);  // the excess over 100 is dropped
        EXPECT_EQ(u->hp - before.hp, c.hp);
        EXPECT_EQ(u->maxHp - before.maxHp, c.hp);
        EXPECT_EQ(u->mp - before.mp, c.mp);
        EXPECT_EQ(u->maxMp - before.maxMp, c.mp);
        EXPECT_EQ(u->attack - before.attack, c.attack);
        EXPECT_EQ(u->defence - before.defence, c.defence);
        EXPECT_EQ(u->intelligence - before.intelligence, c.intelligence);
        EXPECT_EQ(u->magicResistance - before.magicResistance, c.magicResistance);
        EXPECT_EQ(u->agility - before.agility, c.agility);
        // Pixel position on the unit's tile: 3 * 56 + 28 = 196 across and 4 * 48 + 29 = 221 down.
        EXPECT_EQ(gLevelUpX, 3 * 56 + 28);
        EXPECT_EQ(gLevelUpY, 4 * 48 + 29);
        EXPECT_EQ(u->idleCount, 1);
    }
}

TEST_F(RewardsTest, ARewardWithoutALevelUpClearsTheLevelUpPosition) {
    // Leftover values from an earlier level-up must not survive a plain hit. Spell rewards behave
    // differently, as a later test shows.
    gLevelUpX = gLevelUpY = 7;
    GrantReward(u, e, REWARD_HIT);
    EXPECT_EQ(gLevelUpX, 0);
    EXPECT_EQ(gLevelUpY, 0);
}

TEST_F(RewardsTest, AtLevel99OnlyTheFindIsShown) {
    u->level = 99;
    u->experience = 40;
    e->level = 99;
    e->dropItem = 46;
    GrantReward(u, e, REWARD_HIT);
    // At 99 no experience is given, and a hit brings no find, so there is nothing to report.
    EXPECT_EQ(gNoticeLogCount, 0);

    GrantReward(u, e, REWARD_ITEM);
    ASSERT_EQ(gNoticeLogCount, 1);
    // Finds at level 99 have their own notice kinds, 5 and 6 instead of 2 and 3, and carry the
    // item or gold in value while c stays 0.
    EXPECT_EQ(LastNotice()->kind, 5);
    EXPECT_EQ(LastNotice()->a, 40);
    EXPECT_EQ(LastNotice()->c, 0);
    EXPECT_EQ(LastNotice()->value, 46);
    EXPECT_EQ(u->items[4], 46);

    GrantReward(u, e, REWARD_GOLD);
    EXPECT_EQ(LastNotice()->kind, 6);
    EXPECT_EQ(LastNotice()->value, 99 * 50);
    EXPECT_EQ(gGold, 99 * 50);
    EXPECT_EQ(u->experience, 40);
    EXPECT_EQ(u->level, 99);

    GrantReward(u, nullptr, REWARD_LEVEL_UP);  // the level-up item does not test the level
    EXPECT_EQ(u->level, 100);
    EXPECT_EQ(u->experience, 0);
}

TEST_F(RewardsTest, DropsGoToTheCarriedSlotsOrTheBag) {
    e->level = 10;
    e->dropItem = 46;
    GrantReward(u, e, REWARD_ITEM);
    EXPECT_EQ(u->items[4], 46);
    EXPECT_EQ(LastNotice()->kind, 2);
    EXPECT_EQ(LastNotice()->c, 46);

    // Fills all six slots that a drop may use, so the next item has nowhere to go.
    for (int slot = 4; slot < 10; ++slot) u->items[slot] = 50 + slot;
    e->dropItem = 47;
    GrantReward(u, e, REWARD_ITEM);
    for (int slot = 4; slot < 10; ++slot) EXPECT_EQ(u->items[slot], 50 + slot);  // lost
    EXPECT_EQ(LastNotice()->c, 47);                                               // yet named

    // Item 3 is counted in the bag under its id instead of taking a carried slot.
    gPartyUnitGroup->bag[3] = 99;
    e->dropItem = 3;
    GrantReward(u, e, REWARD_ITEM);
    EXPECT_EQ(gPartyUnitGroup->bag[3], 100);  // no cap here

    // Ids outside 0 to 224 must not be used as an index; the bag count stays as it was.
    for (int32_t bad : {-1, 225, 100000}) {
        e->dropItem = bad;
        GrantReward(u, e, REWARD_ITEM);
    }
    EXPECT_EQ(gPartyUnitGroup->bag[3], 100);
}

TEST_F(RewardsTest, KillGoldAndCode44) {
    e->level = 10;
    GrantReward(u, e, REWARD_GOLD);
    EXPECT_EQ(gGold, 500);
    EXPECT_EQ(LastNotice()->c, 500);

    const int goldItem = ItemWithCode(STAT_EXTRA_GOLD);
    ASSERT_GE(goldItem, 0);
    const int percent = ItemStat(ItemTable[goldItem], STAT_EXTRA_GOLD);
    // The loop below needs a whole number of items to reach exactly 100 percent.
    ASSERT_EQ(100 % percent, 0);
    // The bonuses of several items add up: at 20 percent each, five of them would double the 500
    // gold of a level 10 enemy.
    for (int slot = 0; slot < 100 / percent; ++slot) u->items[slot] = goldItem;  // 100 % in all
    gGold = 0;
    GrantReward(u, e, REWARD_GOLD);
    EXPECT_EQ(gGold, 500 + 500);
}

TEST_F(RewardsTest, SpellUseExperience) {
    struct Case {
        int8_t spell;     // 27 heals, 8 attacks
        int8_t kind;
        int32_t enemyLevel;
        int8_t notice;
        int32_t lowest;
        int32_t highest;
    };
    // For the healing spell the kind picks the range. For the attack spell, kind 4 goes by the
    // level difference: -5 gives 2 to 3, 0 gives 5 to 8 and +10 gives 10 to 14. Kinds 5 and 6 are
    // kills that also bring the item or the gold.
    const Case cases[] = {
        {27, 4, 10, 1, 2, 3}, {27, 5, 10, 1, 5, 8}, {27, 6, 10, 1, 10, 14},
        {8, 4, 5, 1, 2, 3},   {8, 4, 10, 1, 5, 8},  {8, 4, 20, 1, 10, 14},
        {8, 5, 10, 2, 35, 39}, {8, 6, 10, 3, 35, 39},  // kill column 35 + rand() % 5
    };
    ASSERT_EQ(MagicTable[27].kind, MAGIC_HEAL);
    ASSERT_EQ(MagicTable[8].kind, MAGIC_ATTACK);
    e->dropItem = 5;
    for (const Case& c : cases) {
        gMagicEffects->spellId = c.spell;
        e->level = c.enemyLevel;
        // The gain has a random part, so every case runs with forty fixed seeds and each result
        // must stay within the bounds.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Srand(seed);
            u->experience = 0;
            u->level = 10;
            ClearNoticeLog();
            gGold = 0;
            GrantReward(u, e, c.kind);
            ASSERT_EQ(gNoticeLogCount, 1);
            EXPECT_EQ(LastNotice()->kind, c.notice);
            EXPECT_GE(LastNotice()->b, c.lowest) << "spell " << int{c.spell} << " kind " << int{c.kind};
            EXPECT_LE(LastNotice()->b, c.highest) << "spell " << int{c.spell} << " kind " << int{c.kind};
            EXPECT_EQ(gGold, c.notice == 3 ? 500 : 0);  // code 44 never counts for spells
        }
    }
    gMagicEffects->spellId = 8;
    ClearNoticeLog();
    // Neither this call nor the healing at level 99 below may leave a notice; the one check at the
    // end covers both.
    GrantReward(u, nullptr, 4);  // an attack spell needs the enemy
    u->level = 99;
    gMagicEffects->spellId = 27;
    GrantReward(u, nullptr, 6);
    EXPECT_EQ(gNoticeLogCount, 0);
}

TEST_F(RewardsTest, SpellLevelUpBelow100KeepsTheLevelUpPosition) {
    gMagicEffects->spellId = 27;
    gLevelUpX = gLevelUpY = 9;
    GrantReward(u, nullptr, 4);
    EXPECT_EQ(gLevelUpX, 9);
    // The smallest spell gain is 2, so 99 is sure to pass 100 whatever the random part gives.
    u->experience = 99;
    GrantReward(u, nullptr, 4);
    EXPECT_EQ(u->level, 11);
    EXPECT_EQ(gLevelUpX, 3 * 56 + 28);
}

TEST_F(RewardsTest, AUnitWithoutARosterSlotOnlyGainsTheLevel) {
    PLNODE* ally = AddAlly(30);
    // The value 99 stands for no roster slot. Such a unit has no growth row and no skill list, so
    // only level and experience may change.
    ASSERT_EQ(CharacterTable[30].rosterSlot, 99);
    ally->experience = 50;
    ally->skills[0] = 5;
    ally->skills[1] = 84;
    ally->skillCount = 1;
    PLNODE before = *ally;
    GrantReward(ally, nullptr, REWARD_LEVEL_UP);
    EXPECT_EQ(ally->level, before.level + 1);
    EXPECT_EQ(ally->experience, 0);
    EXPECT_EQ(ally->maxHp, before.maxHp);
    EXPECT_EQ(ally->attack, before.attack);
    EXPECT_EQ(ally->skillCount, 1);
    EXPECT_EQ(ally->skills[0], 5);
}

TEST_F(RewardsTest, NothingForKindZeroOrMissingUnits) {
    GrantReward(u, e, REWARD_NONE);
    GrantReward(nullptr, e, REWARD_HIT);
    GrantReward(u, nullptr, REWARD_GOLD);
    GrantReward(nullptr, nullptr, REWARD_LEVEL_UP);
    // Kind 7 lies just past the last spell kind. None of the five calls may leave a notice,
    // experience or gold.
    GrantReward(u, e, 7);
    EXPECT_EQ(gNoticeLogCount, 0);
    EXPECT_EQ(u->experience, 0);
    EXPECT_EQ(gGold, 0);
}

// The expected list, built a second way: the row's entries with a learn level from 1 to
// `level`, stably sorted by that level.
std::vector<int32_t> ExpectedSkills(int slot, int level, int stage) {
    std::vector<int32_t> ids;
    // The index is tested before the table is read, so a row without an end mark stops at the
    // limit.
    for (int i = 0; i < SKILL_LEARN_READ && SkillLearnTable[slot][i] != SKILL_LEARN_END; ++i) {
        const int32_t id = SkillLearnTable[slot][i];
        const int32_t at = LearnLevelOf(id, stage);
        if (at >= 1 && at <= level) ids.push_back(id);
    }
    // Skills with the same learn level must keep their order from the row, which a plain sort
    // would not promise.
    std::stable_sort(ids.begin(), ids.end(),
                     [&](int32_t x, int32_t y) { return LearnLevelOf(x, stage) < LearnLevelOf(y, stage); });
    return ids;
}

std::vector<int32_t> SkillsOf(const PLNODE& unit) {
    return std::vector<int32_t>(unit.skills, unit.skills + unit.skillCount);
}

TEST_F(RewardsTest, LearnSkillsOrdersByLearnLevelForTheStoryArc) {
    struct Case {
        int type;
        int level;
        int stage;
    };
    // Type 3 is taken on both sides of stage 97, where learn levels change. Type 91 is taken
    // before and after stages 97 to 120, in which it learns nothing.
    for (const Case c : {Case{3, 30, 50}, Case{3, 30, 97}, Case{9, 99, 10}, Case{91, 99, 50}, Case{91, 99, 121}}) {
        PLNODE* m = AddMember(c.type);
        gStage = c.stage;
        LearnSkills(m, c.level);
        const std::vector<int32_t> expected = ExpectedSkills(RosterSlotOfType(c.type), c.level, c.stage);
        EXPECT_EQ(SkillsOf(*m), expected) << "type " << c.type << " stage " << c.stage;
        if (m->skillCount > 0) {
            EXPECT_EQ(m->skills[m->skillCount], 84);
        }
    }
    // The telling row: magic 27 is learnt at 5 before stage 97 and at 8 from it on.
    PLNODE* m = AddMember(3);
    gStage = 50;
    LearnSkills(m, 5);
    EXPECT_NE(std::find(m->skills, m->skills + m->skillCount, 27), m->skills + m->skillCount);
    gStage = 97;
    // The same member is used again: the list is rebuilt and not added to, so magic 27 disappears
    // once its learn level of 8 is above 5.
    LearnSkills(m, 5);
    EXPECT_EQ(std::find(m->skills, m->skills + m->skillCount, 27), m->skills + m->skillCount);
}

TEST_F(RewardsTest, LearnSkillsLeavesNonPartyTypesAndLocksType91LateInTheStory) {
    PLNODE* stranger = AddAlly(14);
    stranger->skills[0] = 12;
    stranger->skills[1] = 84;
    stranger->skillCount = 1;
    LearnSkills(stranger, 40);
    EXPECT_EQ(stranger->skillCount, 1);
    EXPECT_EQ(stranger->skills[0], 12);

    PLNODE* late = AddMember(91);
    // Both ends of the locked span and a stage inside it.
    for (int stage : {97, 110, 120}) {
        gStage = stage;
        LearnSkills(late, 40);
        EXPECT_EQ(late->skillCount, 0) << "stage " << stage;
    }
}

TEST_F(RewardsTest, LevelZeroCatchesALateMemberUpToTheHero) {
    gDifficulty = 4;
    u->level = 20;  // the hero, type 0
    PLNODE* m = AddMember(2);
    m->level = 12;
    m->items[0] = 41;
    m->items[5] = 99;
    // A non-zero filler, so that the zeros checked below must come from the catch-up.
    for (int32_t& item : PartyInventory[2]) item = 7;
    PLNODE before = *m;
    // A level of 0 asks for the catch-up to the hero, here 8 levels from 12 to 20.
    LearnSkills(m, 0);
    // Slot 2 gains {15, 6, 6, 3, 3, 4, 3}; catch-up at 4: defence and magic resistance - 1.
    EXPECT_EQ(m->level, 20);
    EXPECT_EQ(m->maxHp - before.maxHp, 8 * 15);
    EXPECT_EQ(m->hp - before.hp, 8 * 15);
    EXPECT_EQ(m->maxMp - before.maxMp, 8 * 6);
    EXPECT_EQ(m->attack - before.attack, 8 * 6);
    EXPECT_EQ(m->defence - before.defence, 8 * 2);
    EXPECT_EQ(m->intelligence - before.intelligence, 8 * 3);
    EXPECT_EQ(m->magicResistance - before.magicResistance, 8 * 3);
    // Agility grows by the plain 3 a level here, without the extra point that an ordinary level-up
    // gives at this difficulty.
    EXPECT_EQ(m->agility - before.agility, 8 * 3);
    // The carried items are replaced by a fixed set of three and the other slots emptied, so 41
    // and 99 are gone.
    const int32_t items[UNIT_ITEM_SLOTS] = {61, 197, 21, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(items), std::end(items), m->items));
    for (int32_t item : PartyInventory[2]) EXPECT_EQ(item, 0);
    EXPECT_EQ(m->skillCount, 0);
    EXPECT_EQ(m->bonusAttack, before.bonusAttack);  // the equipment's bonuses are not added

    // Without the hero in the party nothing is raised.
    u->type = 3;
    PLNODE* other = AddMember(5);
    other->level = 12;
    // The hero is found by type 0, and u has just lost that type, so there is no level to catch up
    // to.
    LearnSkills(other, 0);
    EXPECT_EQ(other->level, 12);
}

// A saved hero's level may be any number: the catch-up to it is one step, its sums saturate
// as level after level would, and it ends at once instead of running two billion levels.
TEST_F(RewardsTest, CatchingUpToAHugeSavedLevelSaturatesAtOnce) {
    gDifficulty = 4;
    u->level = INT32_MAX;
    PLNODE* m = AddMember(2);
    m->level = 12;
    m->hp = m->maxHp = 300;
    // A negative start shows that the sum is limited only at the end: -5 + 2 * 2147483635 is far
    // above INT32_MAX and would wrap in 32 bits.
    m->defence = -5;
    LearnSkills(m, 0);
    EXPECT_EQ(m->level, INT32_MAX);
    EXPECT_EQ(m->maxHp, INT32_MAX);
    EXPECT_EQ(m->hp, INT32_MAX);
    EXPECT_EQ(m->attack, INT32_MAX);
    EXPECT_EQ(m->defence, INT32_MAX);  // +2 a level at this difficulty
}

}  // namespace
