// The game tables: the rows and values the rules depend on, and the invariants the supplied
// content must keep.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "Engine/Johab.h"
#include "Units/CharacterTable.h"
#include "Units/DefaultEquipTable.h"
#include "Units/ElementTable.h"
#include "Units/EquipRuleTable.h"
#include "Units/ExpTable.h"
#include "Units/GrowthTable.h"
#include "Units/ItemTable.h"
#include "Units/MagicTable.h"
#include "Units/ProfileTable.h"
#include "Units/SkillLearnTable.h"
#include "Units/UnitState.h"
#include "DataRows.h"

namespace {

// A text the bitmap fonts can draw: ASCII or whole Johab syllables (lead byte with the top bit).
bool IsDrawableJohab(const char* text) {
    // std::string may not be built from a null pointer, so a row whose text is null is turned down
    // here before the copy is made.
    if (text == nullptr) return false;
    const std::string bytes(text);
    // The index moves one byte for ASCII and two for a syllable. With bytes 41 88 61 (hex), i = 0
    // is ASCII, i = 1 is a lead byte, and its trail byte at 2 is stepped over, which ends the
    // walk.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, and then a lead byte such as 0x88 would be negative and pass
        // as ASCII; the cast keeps it at 0x88.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
        if (i + 1 == bytes.size()) return false;  // half a syllable
        // The trail byte is skipped without a look at its value, because in Johab it may itself
        // lie below 0x80 and would otherwise be taken for a letter of its own.
        ++i;
    }
    // An empty text gets here too and counts as drawable, so callers that need some text test its
    // length as well.
    return true;
}

}  // namespace

// The chosen rows cover the three attack patterns (0 adjacent, 6 bow, 7 and 91 spear), a flyer
// (7), and a type with no melee and no roster slot (14).
TEST(CharacterTable, FixedRows) {
    const CharacterRecord& t0 = CharacterTable[0];
    EXPECT_EQ(t0.rosterSlot, 0);
    EXPECT_EQ(t0.flyer, 0);
    EXPECT_EQ(t0.noMelee, 0);
    EXPECT_EQ(t0.attackPattern, PATTERN_ADJACENT);
    EXPECT_EQ(t0.hitEffectA, 1);
    EXPECT_EQ(t0.hitEffectB, 11);
    EXPECT_EQ(t0.unused[0], 4);
    EXPECT_EQ(t0.unused[1], 0);
    EXPECT_EQ(t0.attackSound, 8);
    EXPECT_EQ(t0.hurtSound, 19);
    EXPECT_EQ(t0.stepSound, 1);
    EXPECT_EQ(t0.element, 24);

    const CharacterRecord& t6 = CharacterTable[6];
    EXPECT_EQ(t6.rosterSlot, 6);
    EXPECT_EQ(t6.attackPattern, PATTERN_BOW);
    EXPECT_EQ(t6.hitEffectA, 7);
    EXPECT_EQ(t6.hitEffectB, 16);
    EXPECT_EQ(t6.attackSound, 15);
    EXPECT_EQ(t6.hurtSound, 24);
    EXPECT_EQ(t6.stepSound, 1);
    EXPECT_EQ(t6.element, 8);

    const CharacterRecord& t7 = CharacterTable[7];
    EXPECT_EQ(t7.rosterSlot, 7);
    EXPECT_EQ(t7.flyer, 1);
    EXPECT_EQ(t7.attackPattern, PATTERN_SPEAR);
    EXPECT_EQ(t7.attackSound, 11);
    EXPECT_EQ(t7.hurtSound, 26);
    EXPECT_EQ(t7.stepSound, 2);
    EXPECT_EQ(t7.element, 12);

    const CharacterRecord& t14 = CharacterTable[14];
    EXPECT_EQ(t14.rosterSlot, NO_ROSTER_SLOT);
    EXPECT_EQ(t14.noMelee, 1);
    EXPECT_EQ(t14.hitEffectA, 20);
    EXPECT_EQ(t14.hitEffectB, 20);
    EXPECT_EQ(t14.attackSound, 0);
    EXPECT_EQ(t14.hurtSound, 86);
    EXPECT_EQ(t14.stepSound, 1);
    EXPECT_EQ(t14.element, 24);

    // Roster slots above 9 belong to types 91 and up: 91 - 81 = slot 10.
    EXPECT_EQ(CharacterTable[91].rosterSlot, 10);
    EXPECT_EQ(CharacterTable[91].attackPattern, PATTERN_SPEAR);
    EXPECT_EQ(CharacterTable[91].element, 28);
}

TEST(CharacterTable, PartyTypesKeepTheRules) {
    for (int type = 0; type < CHARACTER_TYPES; ++type) {
        SCOPED_TRACE(type);
        const CharacterRecord& row = CharacterTable[type];
        // The party is two separate runs of types, 0 to 9 and 91 to 95, which together fill roster
        // slots 0 to 14.
        const bool party = type <= 9 || (type >= 91 && type <= 95);
        // The first run uses its type as the slot and the second subtracts 81, so 95 gives 14. A
        // type outside both runs must hold NO_ROSTER_SLOT, or it would claim a party member's
        // place.
        EXPECT_EQ(row.rosterSlot, type <= 9 ? type : party ? type - 81 : NO_ROSTER_SLOT);
        if (party) {
            EXPECT_EQ(row.noMelee, 0) << "every party type can strike";
            EXPECT_EQ(row.flyer != 0, type == 7) << "type 7 is the only party flyer";
            const int expected = (type == 2 || type == 7 || type == 91) ? PATTERN_SPEAR
                                 : (type == 6 || type == 92)             ? PATTERN_BOW
                                                                         : PATTERN_ADJACENT;
            EXPECT_EQ(row.attackPattern, expected);
        }
        EXPECT_TRUE(IsElementCode(row.element));
        // From here on the checks hold for party and other types alike; the others may use
        // whichever pattern they like from 0 to 2.
        EXPECT_GE(row.attackPattern, 0);
        EXPECT_LE(row.attackPattern, 2);
        EXPECT_GE(row.stepSound, 1);
        EXPECT_LE(row.stepSound, 6);
        EXPECT_GE(row.unused[0], 0);
        EXPECT_LE(row.unused[0], 4);
        // Sparks that exist, or 56 (drawn as nothing); 7 is the bow's arrow hit.
        for (int kind : {row.hitEffectA, row.hitEffectB})
            EXPECT_TRUE(kind <= 25 || kind == 56 || kind == 71) << kind;
        EXPECT_TRUE(IsDrawableJohab(row.name));
        // The drawable check lets an empty string through, so the name's length is tested on its
        // own. The profile has no such test and may be empty.
        EXPECT_GT(std::strlen(row.name), 0u);
        EXPECT_TRUE(IsDrawableJohab(row.profile));
    }
}

TEST(CharacterTable, SlotAndTypeLookups) {
    for (int slot = 0; slot < 15; ++slot) {
        const int type = TypeOfRosterSlot(slot);
        // The inverse of the type rule in PartyTypesKeepTheRules: slot 9 is type 9, while slot 10
        // jumps to type 91.
        EXPECT_EQ(type, slot < 10 ? slot : 81 + slot);
        // Going from slot to type and back must return the same slot, so the two lookups have to
        // be changed together.
        EXPECT_EQ(RosterSlotOfType(type), slot);
    }
    EXPECT_EQ(TypeOfRosterSlot(15), -1);
    // These values lie around the valid runs: 10 and 96 just past each run, 14 a row without a
    // slot, 145 the last row, and -1, 146 and 255 outside the table.
    for (int type : {-1, 10, 14, 96, 145, 146, 255}) EXPECT_EQ(RosterSlotOfType(type), -1) << type;
    // Comparing addresses shows that the lookup returns the table row itself and not a copy; an id
    // outside 0 to 145 gives null, which callers must check for.
    EXPECT_EQ(FindCharacter(145), &CharacterTable[145]);
    EXPECT_EQ(FindCharacter(146), nullptr);
    EXPECT_EQ(FindCharacter(-1), nullptr);
    EXPECT_TRUE(IsLargeSpriteType(7));
    EXPECT_TRUE(IsLargeSpriteType(114));
    EXPECT_FALSE(IsLargeSpriteType(0));
    EXPECT_FALSE(IsLargeSpriteType(115));
}

TEST(ItemTable, FixedRows) {
    const ItemRecord& i0 = ItemTable[0];
    EXPECT_EQ(i0.price, 250);
    EXPECT_EQ(i0.inflictStatus, 0);
    EXPECT_EQ(i0.pairCount, 1);
    EXPECT_EQ(i0.pairs[0].code, STAT_HP);
    EXPECT_EQ(i0.pairs[0].value, 50);
    EXPECT_EQ(i0.element, 28);

    const ItemRecord& i22 = ItemTable[22];
    EXPECT_EQ(i22.price, 28250);
    // A wrong count ends the test here, since the loop below would then compare pairs that the
    // item does not count as its own.
    ASSERT_EQ(i22.pairCount, 4);
    const ItemPair p22[] = {{14, 40}, {25, 30}, {27, 30}, {35, 25}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(i22.pairs[k].code, p22[k].code);
        EXPECT_EQ(i22.pairs[k].value, p22[k].value);
    }
    EXPECT_EQ(i22.element, 14);

    const ItemRecord& i46 = ItemTable[46];
    EXPECT_EQ(i46.price, 5350);
    EXPECT_EQ(i46.inflictStatus, 1);
    ASSERT_EQ(i46.pairCount, 2);
    // ItemStat searches by code, so these checks do not depend on the order of the pairs, unlike
    // the index by index comparison for items 22 and 222.
    EXPECT_EQ(ItemStat(i46, STAT_ATTACK), 38);
    EXPECT_EQ(ItemStat(i46, STAT_CRITICAL), 5);
    EXPECT_EQ(i46.element, 8);

    const ItemRecord& i222 = ItemTable[222];
    EXPECT_EQ(i222.price, 25000);
    ASSERT_EQ(i222.pairCount, 4);
    const ItemPair p222[] = {{64, 1}, {18, 15}, {24, 5}, {20, 15}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(i222.pairs[k].code, p222[k].code);
        EXPECT_EQ(i222.pairs[k].value, p222[k].value);
    }
    EXPECT_EQ(i222.element, 28);

    // Item 63 stores a third pair beyond its count; nothing may read it.
    const ItemRecord& i63 = ItemTable[63];
    EXPECT_EQ(i63.price, 4150);
    EXPECT_EQ(i63.pairCount, 2);
    EXPECT_EQ(ItemStat(i63, STAT_ATTACK), 25);
    EXPECT_EQ(ItemStat(i63, STAT_DEFENCE), 5);
    EXPECT_EQ(i63.pairs[2].code, STAT_EXTRA_GOLD);
    EXPECT_EQ(i63.pairs[2].value, 120);
    // The lookup must stop at pairCount: the 120 sits at index 2 and the count is 2, so the stat
    // is not found and the answer is 0.
    EXPECT_EQ(ItemStat(i63, STAT_EXTRA_GOLD), 0);

    const ItemRecord& i95 = ItemTable[95];
    // Item 95 has a row but no effect pairs, which is why RowsKeepTheRules leaves it out of the
    // price and pair checks, as it does KEY_ITEM.
    EXPECT_EQ(i95.pairCount, 0);
    for (const char* text : i95.text) EXPECT_STREQ(text, "");

    EXPECT_EQ(ItemTable[KEY_ITEM].price, 0);
    EXPECT_EQ(ItemTable[KEY_ITEM].pairCount, 0);
}

TEST(ItemTable, RowsKeepTheRules) {
    // The stat codes an item may carry. The list has gaps (12, 28, 29, 34, 36 to 41, 43, 46 to
    // 63), so an item with a new code fails until the code is added here.
    const std::set<int> knownCodes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19, 20,
                                      21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 35, 42, 44, 45, 64, 65, 66, 67};
    for (int id = 0; id < ITEM_COUNT; ++id) {
        SCOPED_TRACE(id);
        const ItemRecord& item = ItemTable[id];
        // Rows are found by index, so each must carry its own index as id; a row inserted or
        // dropped in the middle shifts those after it and fails here.
        EXPECT_EQ(item.id, id);
        EXPECT_GE(item.pairCount, 0);
        EXPECT_LE(item.pairCount, ITEM_PAIR_SLOTS);
        EXPECT_TRUE(IsElementCode(item.element));
        EXPECT_NE(item.element, 20) << "no item carries element 20";
        EXPECT_GE(item.inflictStatus, STATUS_NONE);
        EXPECT_LE(item.inflictStatus, STATUS_PARALYSIS);
        // Only the counted pairs are checked; what a row stores beyond pairCount, as item 63 does,
        // is left alone.
        for (int k = 0; k < item.pairCount; ++k) EXPECT_TRUE(knownCodes.count(item.pairs[k].code)) << item.pairs[k].code;
        EXPECT_TRUE(IsDrawableJohab(item.name));
        for (const char* text : item.text) EXPECT_TRUE(IsDrawableJohab(text));
        if (id < CONSUMABLE_COUNT) {
            EXPECT_EQ(item.element, 28);
            // The next check reads pairs[0], which only belongs to the item when at least one pair
            // is counted.
            ASSERT_GE(item.pairCount, 1);
            // The first pair's code must be 1 to 18 without 12. Code 0 is in the known set, so
            // later pairs may hold it, but not this one.
            EXPECT_TRUE(item.pairs[0].code != 0 && item.pairs[0].code <= 18 && item.pairs[0].code != 12)
                << "a consumable's first pair does something when used";
        } else if (id != KEY_ITEM && id != 95) {
            // Ids past the consumables need a price, a pair and a name; a consumable's price is
            // not tested in this branch or the one above.
            EXPECT_GT(item.price, 0);
            EXPECT_GT(item.pairCount, 0);
            EXPECT_GT(std::strlen(item.name), 0u);
        }
    }
}

// The cases sit on both ends of each run of ids. Weapons come in three runs (41 to 175, 208 to
// 211, 220 to 224), with armour and accessories between them, so a category cannot be told from a
// single lower bound.
TEST(ItemTable, CategoriesAndCheckedLookup) {
    const struct {
        int id;
        ItemCategory category;
    } cases[] = {
        {-1, ITEM_INVALID},    {0, ITEM_CONSUMABLE}, {19, ITEM_CONSUMABLE}, {20, ITEM_KEY},
        {21, ITEM_ACCESSORY},  {40, ITEM_ACCESSORY}, {41, ITEM_WEAPON},     {175, ITEM_WEAPON},
        {176, ITEM_ARMOUR},    {207, ITEM_ARMOUR},   {208, ITEM_WEAPON},    {211, ITEM_WEAPON},
        {212, ITEM_ARMOUR},    {213, ITEM_ARMOUR},   {214, ITEM_ACCESSORY}, {219, ITEM_ACCESSORY},
        {220, ITEM_WEAPON},    {224, ITEM_WEAPON},   {225, ITEM_INVALID},   {300, ITEM_INVALID},
    };
    for (const auto& c : cases) EXPECT_EQ(CategoryOfItem(c.id), c.category) << c.id;
    // 224 is the last item; one step further or below zero the checked lookup gives null instead
    // of a row.
    EXPECT_EQ(FindItem(224), &ItemTable[224]);
    EXPECT_EQ(FindItem(225), nullptr);
    EXPECT_EQ(FindItem(-1), nullptr);
}

TEST(MagicTable, FixedRowsAndSpecialAttackCosts) {
    // Row 0 is no spell: its name field holds the message that an item cannot be equipped, and
    // RowsKeepTheRules therefore starts at id 1.
    EXPECT_STREQ(MagicTable[0].name, JOHAB("이 아이템은 장착할수 없습니다."));

    const MagicRecord& m8 = MagicTable[8];
    EXPECT_EQ(m8.power, 10);
    EXPECT_EQ(m8.castMotion, 4);
    EXPECT_EQ(m8.learnLevel, 5);
    EXPECT_EQ(m8.learnLevel2, 8);
    EXPECT_EQ(m8.kind, MAGIC_ATTACK);
    EXPECT_EQ(m8.casterSprite, 0);
    EXPECT_EQ(m8.mpCost, 25);
    EXPECT_EQ(m8.range, 5);
    EXPECT_EQ(m8.area, 0);
    EXPECT_EQ(m8.snapshotFilter, 8);
    EXPECT_EQ(m8.quakeFilter, 4);
    EXPECT_EQ(m8.quakePattern, 1);
    EXPECT_EQ(m8.inflictStatus, 0);
    EXPECT_EQ(m8.sound, 123);
    // The layer below is only part of the effect when the count says so, hence the fatal check
    // first.
    ASSERT_EQ(m8.layerCount, 1);
    EXPECT_EQ(m8.layers[0].sheet, 15);
    EXPECT_EQ(m8.layers[0].delay, 0);

    const MagicRecord& m27 = MagicTable[27];
    EXPECT_EQ(m27.power, 10);
    EXPECT_EQ(m27.castMotion, 3);
    EXPECT_EQ(m27.learnLevel, 5);
    EXPECT_EQ(m27.learnLevel2, 8);
    EXPECT_EQ(m27.kind, MAGIC_HEAL);
    EXPECT_EQ(m27.mpCost, 20);
    EXPECT_EQ(m27.range, 4);
    EXPECT_EQ(m27.area, 0);
    EXPECT_EQ(m27.snapshotFilter, 8);
    EXPECT_EQ(m27.quakeFilter, 4);
    EXPECT_EQ(m27.quakePattern, 0);
    EXPECT_EQ(m27.sound, 42);
    ASSERT_EQ(m27.layerCount, 1);
    EXPECT_EQ(m27.layers[0].sheet, 19);
    EXPECT_EQ(m27.layers[0].delay, 0);

    const MagicRecord& m2 = MagicTable[2];
    EXPECT_EQ(m2.power, 50);
    EXPECT_EQ(m2.kind, MAGIC_HEAL);
    EXPECT_EQ(m2.casterSprite, 13);
    EXPECT_EQ(m2.mpCost, 160);
    EXPECT_EQ(m2.range, 0);
    EXPECT_EQ(m2.area, 5);

    const MagicRecord& m61 = MagicTable[61];
    EXPECT_EQ(m61.power, 25);
    EXPECT_EQ(m61.castMotion, 0);
    EXPECT_EQ(m61.learnLevel, 12);
    EXPECT_EQ(m61.learnLevel2, 15);
    EXPECT_EQ(m61.kind, MAGIC_ATTACK);
    EXPECT_EQ(m61.range, 1);
    EXPECT_EQ(m61.area, 0);
    // Magic 61 lies in the band 49 to 72, whose rows have neither cast motion nor layers, in
    // contrast to spells 8 and 27 above.
    EXPECT_EQ(m61.layerCount, 0);

    // Costs of ids from the 49 to 72 band, the ones that are not cast as spells; ids of the band
    // that are not listed have no fixed cost here.
    const struct {
        int id, cost;
    } costs[] = {{53, 348}, {54, 55},  {56, 174}, {61, 75},  {62, 166}, {63, 235}, {64, 80},
                 {65, 136}, {66, 184}, {67, 235}, {68, 180}, {69, 125}, {70, 105}, {71, 215}};
    for (const auto& c : costs) EXPECT_EQ(MagicTable[c.id].mpCost, c.cost) << c.id;
}

TEST(MagicTable, RowsKeepTheRules) {
    for (int id = 1; id < MAGIC_COUNT; ++id) {
        SCOPED_TRACE(id);
        const MagicRecord& m = MagicTable[id];
        // Ids 1 to 48 and 73 up are spells; 49 to 72 are the rest, which must be plain attacks
        // without cast motion or layers.
        const bool spell = id <= 48 || id >= 73;
        EXPECT_TRUE(IsDrawableJohab(m.name));
        EXPECT_GT(std::strlen(m.name), 0u);
        for (const char* text : m.text) EXPECT_TRUE(IsDrawableJohab(text));
        // The spell rules cure and buff by id, so only those ids carry the two kinds.
        if ((id >= 40 && id <= 43) || id == 81) {
            EXPECT_EQ(m.kind, MAGIC_CURE);
        } else if (id >= 44 && id <= 48) {
            EXPECT_EQ(m.kind, MAGIC_BUFF);
        } else {
            EXPECT_TRUE(m.kind == MAGIC_ATTACK || m.kind == MAGIC_HEAL) << m.kind;
        }
        if (spell) {
            EXPECT_GE(m.castMotion, 1);
            EXPECT_LE(m.castMotion, 6);
            EXPECT_GE(m.layerCount, 1);
            if (m.kind == MAGIC_ATTACK) {
                // By that division a power of 10, as magic 8 has, is the smallest that still gives
                // a whole factor of 1.
                EXPECT_GE(m.power, 10) << "the damage factor is power / 10";
            }
        } else {
            EXPECT_EQ(m.kind, MAGIC_ATTACK);
            EXPECT_EQ(m.castMotion, 0);
            EXPECT_EQ(m.layerCount, 0);
        }
        // A casting member's sprite is a cast motion (14 up, not the skill sets 22 and 23);
        // magic 2's 13 is the shipped value.
        if (id != 2) {
            EXPECT_TRUE(m.casterSprite == 0 || (m.casterSprite >= 14 && m.casterSprite != 22 && m.casterSprite != 23));
        }
        // The allowed values are not one range: 0, 1 and 6 to 8, so 2 to 5 fail.
        EXPECT_TRUE(m.snapshotFilter == 0 || m.snapshotFilter == 1 || (m.snapshotFilter >= 6 && m.snapshotFilter <= 8));
        EXPECT_GE(m.quakeFilter, 0);
        EXPECT_LE(m.quakeFilter, 4);
        EXPECT_GE(m.quakePattern, 0);
        EXPECT_LE(m.quakePattern, 2);
        EXPECT_GE(m.inflictStatus, 0);
        EXPECT_LE(m.inflictStatus, 4);
        EXPECT_GE(m.area, 0);
        EXPECT_LE(m.area, 5);
        EXPECT_GE(m.sound, 0);
        EXPECT_LE(m.sound, 130);
        EXPECT_EQ(m.unused, 0);
        // Both bounds are fatal because the loop below indexes layers up to this count and would
        // run off the array with a larger one.
        ASSERT_GE(m.layerCount, 0);
        ASSERT_LE(m.layerCount, MAGIC_LAYER_SLOTS);
        for (int k = 0; k < m.layerCount; ++k) {
            // Values from 100 up are not sheets but references: 100 + n means the sheet of layer
            // n, so 101 in layer 2 reuses layer 1.
            const int sheet = m.layers[k].sheet;
            // A shared sheet names an earlier layer that loaded its own file.
            if (sheet >= 100) {
                // The reference must point backwards, so 100 in layer 0 fails (0 is not below 0).
                // It is fatal because the next line uses the result as an index.
                ASSERT_LT(sheet - 100, k);
                // One step only: the layer referred to must hold a real sheet below 100, not
                // another reference.
                EXPECT_LT(m.layers[sheet - 100].sheet, 100);
            }
        }
    }
    EXPECT_EQ(FindMagic(83), &MagicTable[83]);
    EXPECT_EQ(FindMagic(MAGIC_END), nullptr);
    EXPECT_EQ(FindMagic(-1), nullptr);
    // The second argument decides which of magic 8's two levels applies: 96 still gets learnLevel,
    // 5, and 97 already gets learnLevel2, 8.
    EXPECT_EQ(LearnLevelOf(8, 96), 5);
    EXPECT_EQ(LearnLevelOf(8, 97), 8);
    EXPECT_EQ(LearnLevelOf(84, 1), 0);
}

TEST(SkillLearnTable, RowsEndInTimeAndEveryEntryCanBeLearnt) {
    // The expected rows, each closed by 100. Shorter rows are filled with 0 by the language, but
    // the loop stops at the end mark and does not compare that filling.
    const int fixed[15][11] = {
        {61, 62, 63, 100},
        {64, 65, 66, 67, 100},
        {68, 69, 100},
        {27, 28, 29, 1, 2, 45, 46, 47, 48, 81, 100},
        {30, 31, 32, 33, 34, 35, 44, 45, 46, 48, 100},
        {54, 70, 100},
        {16, 17, 18, 23, 24, 36, 44, 46, 48, 53, 100},
        {19, 20, 21, 22, 23, 36, 46, 48, 80, 100},
        {8, 9, 10, 37, 44, 45, 75, 78, 81, 56, 100},
        {3, 21, 12, 25, 26, 33, 76, 79, 44, 45, 100},
        {57, 100},
        {16, 19, 17, 20, 21, 45, 46, 44, 47, 48, 100},
        {59, 27, 28, 29, 2, 42, 40, 41, 43, 47, 100},
        {31, 9, 32, 26, 20, 18, 21, 10, 33, 35, 100},
        {58, 8, 9, 10, 42, 37, 46, 44, 100},
    };
    for (int slot = 0; slot < SKILL_LEARN_ROWS; ++slot) {
        SCOPED_TRACE(slot);
        bool ended = false;
        // The search for the end mark is limited to SKILL_LEARN_READ entries, so a mark placed
        // later than that counts as absent.
        for (int k = 0; k < SKILL_LEARN_READ && !ended; ++k) {
            const int id = SkillLearnTable[slot][k];
            EXPECT_EQ(id, fixed[slot][k]);
            if (id == SKILL_LEARN_END) {
                ended = true;
                break;
            }
            // These checks guard the MagicTable index below. An id of 0 is refused as well, since
            // that row is a message and cannot be learnt.
            ASSERT_GE(id, 1);
            ASSERT_LT(id, MAGIC_COUNT);
            // Both levels must be set because LearnLevelOf may answer with either one.
            EXPECT_GT(MagicTable[id].learnLevel, 0) << "magic " << id;
            EXPECT_GT(MagicTable[id].learnLevel2, 0) << "magic " << id;
        }
        EXPECT_TRUE(ended);
    }
}

TEST(ElementTable, ShapeAndToldValues) {
    for (int row = 0; row < ELEMENT_ROWS; ++row) {
        // Each element fills two neighbouring columns with the same factor, so an even code and
        // the odd one after it read alike, such as columns 6 and 7.
        for (int code = 0; code < 32; code += 2) EXPECT_EQ(ElementTable[row][code], ElementTable[row][code + 1]);
        // The last two columns are filler with factor 0; used as a real factor they would wipe out
        // the damage they scale.
        EXPECT_EQ(ElementTable[row][32], 0.0);
        EXPECT_EQ(ElementTable[row][33], 0.0);
    }
    const struct {
        int attack, defence;
        double factor;
    } cases[] = {
        {0, 0, 0.8},   {0, 2, 0.5},  {2, 4, 2.0},   {6, 0, 2.0},  {10, 30, 1.4}, {12, 10, 0.5},
        {16, 24, 0.5}, {20, 22, 0.7}, {24, 22, 1.8}, {28, 30, 1.2}, {30, 24, 0.9}, {30, 30, 1.0},
    };
    for (const auto& c : cases) {
        // The attack code is halved to find the row while the defence code is used whole: attack
        // 10 against defence 30 is row 5, column 30, factor 1.4. Exact comparison works because
        // the values are written constants, not results of arithmetic.
        EXPECT_EQ(ElementTable[c.attack / 2][c.defence], c.factor) << c.attack << " vs " << c.defence;
        EXPECT_EQ(ElementFactor(c.attack, c.defence), c.factor);
    }
    // Codes from files or scripts that are no element change nothing rather than read past a row.
    for (int bad : {-2, 1, 31, 32, 34, 200}) {
        // The odd code 1 has a filled column and 32 a zero one, yet ElementFactor must answer 1.0
        // for both: it has to test the code and not just the array bounds.
        EXPECT_EQ(ElementFactor(bad, 0), 1.0) << bad;
        EXPECT_EQ(ElementFactor(0, bad), 1.0) << bad;
    }
}

// Every cell of the element and growth tables against copies written out in tests/data.
TEST(ElementTable, EveryCellMatchesTheWrittenTable) {
    // The text file has one line for each attack element and 16 values in it, half the number of
    // codes, because the doubled columns are written once.
    const auto rows = testsupport::ReadDataRows("tables/element.txt");
    ASSERT_EQ(rows.size(), static_cast<size_t>(ELEMENT_ROWS));
    for (int row = 0; row < ELEMENT_ROWS; ++row) {
        // Column code / 2 runs from 0 to 15 below, so a short line has to stop the test before it
        // is indexed.
        ASSERT_EQ(rows[row].size(), 16u);
        for (int code = 0; code < 32; ++code)
            EXPECT_EQ(ElementTable[row][code], std::stod(rows[row][code / 2])) << "attack " << 2 * row << ", defence " << code;
        EXPECT_EQ(ElementTable[row][32], 0.0);
        EXPECT_EQ(ElementTable[row][33], 0.0);
    }
}

TEST(GrowthTable, EveryCellMatchesTheWrittenTable) {
    const auto rows = testsupport::ReadDataRows("tables/growth.txt");
    ASSERT_EQ(rows.size(), static_cast<size_t>(GROWTH_ROWS));
    for (int slot = 0; slot < GROWTH_ROWS; ++slot) {
        const GrowthRow& g = GrowthTable[slot];
        // The order of this list is the column order of growth.txt; a field added to or moved in
        // GrowthRow has to change in both places.
        const int32_t cells[] = {g.hp, g.mp, g.attack, g.defence, g.intelligence, g.magicResistance, g.agility};
        ASSERT_EQ(rows[slot].size(), std::size(cells));
        for (size_t i = 0; i < std::size(cells); ++i) EXPECT_EQ(cells[i], std::stoi(rows[slot][i])) << slot << " " << i;
    }
}

TEST(EquipRuleTable, RangesAndFit) {
    EXPECT_TRUE(WeaponFitsSlot(0, 41));
    // Slot 0 takes 41 and 224 but not 61, which lies between them, so one range could not describe
    // it; each rule has two weapon ranges, A and B.
    EXPECT_TRUE(WeaponFitsSlot(0, 224));
    EXPECT_FALSE(WeaponFitsSlot(0, 61));
    EXPECT_TRUE(WeaponFitsSlot(1, 208));
    EXPECT_TRUE(WeaponFitsSlot(12, 112));
    EXPECT_TRUE(ArmourFitsSlot(10, 207));
    EXPECT_FALSE(ArmourFitsSlot(3, 187));
    // Item 41 fits slot 0, so the refusal here comes from the slot: 15 and -1 lie outside the
    // roster and fit nothing.
    EXPECT_FALSE(WeaponFitsSlot(15, 41));
    EXPECT_FALSE(ArmourFitsSlot(-1, 191));
    // Every range holds items of its own category.
    for (const EquipRule& rule : EquipRuleTable) {
        // Both weapon ranges are checked in each rule, so a slot that needs only one must still
        // have weapon ids in the other.
        for (int id : {rule.weaponAFirst, rule.weaponALast, rule.weaponBFirst, rule.weaponBLast})
            EXPECT_EQ(CategoryOfItem(id), ITEM_WEAPON) << id;
        for (int id : {rule.armourFirst, rule.armourLast}) EXPECT_EQ(CategoryOfItem(id), ITEM_ARMOUR) << id;
    }
}

TEST(RuleTables, ExpGrowthAndDefaultEquipment) {
    // The cases fit an index of the level difference plus 2, held within 0 to 7: 5 gives 7, 0
    // gives 2, and -3 would give -1 and becomes 0.
    EXPECT_EQ(ExpIndex(15, 10), 7);  // 5 levels above: hit 42, kill 100
    EXPECT_EQ(ExpTable[ExpIndex(15, 10)].hit, 42);
    EXPECT_EQ(ExpTable[ExpIndex(15, 10)].kill, 100);
    EXPECT_EQ(ExpIndex(7, 10), 0);  // 3 below: hit 5, kill 12
    EXPECT_EQ(ExpTable[0].hit, 5);
    EXPECT_EQ(ExpTable[0].kill, 12);
    EXPECT_EQ(ExpIndex(10, 10), 2);
    // This difference does not fit in 32 bits. Wrapped around it would be -1 and give index 1
    // instead of 7, so the subtraction must not be done in int32_t.
    EXPECT_EQ(ExpIndex(INT32_MAX, INT32_MIN), 7);
    EXPECT_EQ(ExpIndex(INT32_MIN, INT32_MAX), 0);

    EXPECT_EQ(GrowthTable[0].hp, 15);
    EXPECT_EQ(GrowthTable[13].mp, 21);
    EXPECT_EQ(GrowthTable[14].agility, 6);

    // Default equipment is worn as given, so it must fit the type's own rules.
    const struct {
        int type;
        // In order: weapon, armour and two accessories. A 0 in an accessory place means that
        // nothing is worn there, although 0 is also the id of a consumable.
        int32_t items[4];
    } fixed[] = {{2, {61, 197, 21, 0}}, {1, {175, 190, 30, 0}}, {5, {167, 200, 38, 39}}, {4, {138, 186, 36, 32}}};
    for (const auto& t : fixed) {
        SCOPED_TRACE(t.type);
        const DefaultEquipment* row = FindDefaultEquipment(t.type);
        ASSERT_NE(row, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(row->items[k], t.items[k]);
        // The fit rules go by roster slot and not by type. The two are equal for the types listed,
        // but type 91, for one, would be slot 10.
        const int slot = RosterSlotOfType(t.type);
        EXPECT_TRUE(WeaponFitsSlot(slot, row->items[0]));
        EXPECT_TRUE(ArmourFitsSlot(slot, row->items[1]));
        for (int k = 2; k < 4; ++k)
            EXPECT_TRUE(row->items[k] == 0 || CategoryOfItem(row->items[k]) == ITEM_ACCESSORY);
    }
    // Not every type has default equipment: type 0 has no row and gives null, so the result must
    // be checked before use.
    EXPECT_EQ(FindDefaultEquipment(0), nullptr);
}

TEST(ProfileTable, NamesMatchTheCharacters) {
    for (int slot = 0; slot < PROFILE_ROWS; ++slot) {
        SCOPED_TRACE(slot);
        const ProfileRecord& p = ProfileTable[slot];
        // The name is stored in both tables, and the slot has to be turned into a type to compare
        // them: profile 10 goes with character 91. Renaming a member means editing both.
        EXPECT_STREQ(p.name, CharacterTable[TypeOfRosterSlot(slot)].name);
        for (const char* text : {p.className, p.race, p.profile}) {
            EXPECT_TRUE(IsDrawableJohab(text));
            EXPECT_GT(std::strlen(text), 0u);
        }
    }
}
