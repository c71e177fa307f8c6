// Equipment changes: wearing, carrying, taking off and throwing away, the rules of who wears
// what, packing, the bonuses of every item, and maxima that stay put from stage to stage.
#include <array>
#include <span>

#include "../Units/PartyTestEnv.h"
#include "Units/CharacterTable.h"
#include "Units/EquipRuleTable.h"
#include "Units/ItemTable.h"
#include "Units/RecordCodec.h"

namespace {

using Items = std::array<int32_t, UNIT_ITEM_SLOTS>;

class EquipmentTest : public partytest::PartyTest {
protected:
    // A member of the type standing with exactly these items, none of them worn through the
    // rules (so without bonuses).
    LPPLNODE Member(int type, const Items& items = {}) {
        const int slot = RosterSlotOfType(type);
        for (int32_t& item : PartyInventory[slot]) item = 0;
        const LPPLNODE u = Add(type, 2 + static_cast<int>(group->units.Count()), 2);
        for (int i = 0; i < UNIT_ITEM_SLOTS; ++i) u->items[i] = items[i];
        return u;
    }
    static Items ItemsOf(const PLNODE& u) {
        Items items;
        std::copy(std::begin(u.items), std::end(u.items), items.begin());
        return items;
    }
    int Change(int slot, int item, int position, int8_t operation) {
        return gCharInfoScreen->ChangeEquipment(slot, item, position, operation);
    }
};

// Moves among the slots, each from a given set of items: the resulting items and the result.
TEST_F(EquipmentTest, OperationsMoveAndPackTheSlots) {
    struct Case {
        const char* what;
        Items before;
        int item, position, operation;
        int result;
        Items after;
    };
    const Case cases[] = {
        {"third accessory replaces slot 3 and takes the new one's place", {41, 191, 21, 22, 30, 23}, 23, 6, 1, 1,
         {41, 191, 21, 23, 30, 22}},
        {"accessory into a free slot 2", {41, 191, 0, 0, 23}, 23, 5, 1, 1, {41, 191, 23}},
        {"accessory into a free slot 3", {41, 191, 21, 0, 23, 30}, 23, 5, 1, 1, {41, 191, 21, 23, 30}},
        {"weapon replaced: the old one to the source position", {41, 191, 0, 0, 30, 45, 31}, 45, 6, 1, 1,
         {45, 191, 0, 0, 30, 41, 31}},
        {"weapon into an empty slot closes the carried gap", {0, 191, 0, 0, 30, 45, 31}, 45, 6, 1, 1,
         {45, 191, 0, 0, 30, 31}},
        {"weapon from outside into an empty slot", {0, 191}, 45, 0, 1, 1, {45, 191}},
        {"take off slot 2 while slot 3 is worn", {41, 191, 21, 22}, 21, 3, 3, 1, {41, 191, 22, 0, 21}},
        {"take off with six carried items", {41, 191, 21, 0, 22, 23, 24, 25, 26, 27}, 21, 3, 3, 0,
         {41, 191, 21, 0, 22, 23, 24, 25, 26, 27}},
        {"throw away carried item 5 of six", {41, 191, 0, 0, 22, 23, 24, 25, 26, 27}, 0, 9, 4, 1,
         {41, 191, 0, 0, 22, 23, 24, 25, 27}},
        {"throw away the worn armour", {41, 191}, 0, 2, 4, 1, {41}},
        {"receive into the first free carried slot", {41, 191, 0, 0, 22}, 30, 0, 2, 1, {41, 191, 0, 0, 22, 30}},
        {"receive with six carried items", {41, 191, 0, 0, 22, 23, 24, 25, 26, 27}, 30, 0, 2, 0,
         {41, 191, 0, 0, 22, 23, 24, 25, 26, 27}},
        // No slot -1: these calls have nowhere to put or take the item.
        {"wear from outside into an occupied slot", {41, 191}, 45, 0, 1, 0, {41, 191}},
        {"take off from position 0", {41, 191, 0, 0, 22}, 41, 0, 3, 0, {41, 191, 0, 0, 22}},
        {"throw away position 0", {41, 191, 0, 0, 22}, 0, 0, 4, 0, {41, 191, 0, 0, 22}},
        {"position past the ten slots", {41, 191, 0, 0, 22}, 0, 11, 4, 0, {41, 191, 0, 0, 22}},
        {"a staff for roster slot 0", {41, 191, 0, 0, 112}, 112, 5, 1, 0, {41, 191, 0, 0, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LPPLNODE u = Member(0, c.before);
        EXPECT_EQ(Change(0, c.item, c.position, static_cast<int8_t>(c.operation)), c.result);
        EXPECT_EQ(ItemsOf(*u), c.after);
        if (c.result == 1) {
            for (int i = 0; i < UNIT_ITEM_SLOTS; ++i) EXPECT_EQ(gCharInfoScreen->slotCopies[0].items[i], c.after[i]) << i;
        }
        group->RemoveUnit(u);
    }
    // No member of the slot's type on the field, or a slot the screen has no copy for.
    EXPECT_EQ(Change(5, 30, 0, 2), 0);
    Member(91);
    EXPECT_EQ(Change(91, 30, 0, 2), 0);
    EXPECT_EQ(Change(-1, 30, 0, 2), 0);
}

TEST_F(EquipmentTest, WearingFollowsTheSlotRanges) {
    struct Case {
        int type, item;
        int result;
    };
    const Case cases[] = {
        {0, 41, 1}, {0, 60, 1}, {0, 220, 1}, {0, 224, 1}, {0, 61, 0}, {0, 112, 0},  // weapon ranges A and B
        {0, 191, 1}, {0, 201, 1}, {0, 190, 0}, {0, 212, 0},                        // armour range
        {1, 187, 1}, {1, 191, 1}, {1, 212, 1}, {1, 213, 1}, {1, 192, 0},            // type 1 also 212, 213
        {3, 112, 1}, {3, 126, 1}, {3, 41, 0},                                      // a staff user
        {5, 21, 1}, {9, 40, 1}, {3, 214, 1}, {4, 219, 1},                          // any accessory
        {0, 5, 0}, {0, 20, 0}, {0, 230, 0},                                        // no equipment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " item " << c.item);
        const LPPLNODE u = Member(c.type, {0, 0, 0, 0, c.item});
        EXPECT_EQ(Change(RosterSlotOfType(c.type), c.item, 5, 1), c.result);
        EXPECT_EQ(u->items[4] == 0, c.result == 1);
        group->RemoveUnit(u);
    }
}

// Every item that a member of some roster slot may wear adds exactly the values of its
// codes 14 to 18 to the five bonuses and its percentages of codes 66 and 67 to the maxima,
// and taking it off restores the member exactly.
TEST_F(EquipmentTest, EveryItemAddsAndTakesOffItsOwnBonuses) {
    for (int id = 21; id < ITEM_COUNT; ++id) {
        int wearer = -1;
        for (int slot = 0; slot < ROSTER_SLOTS && wearer < 0; ++slot) {
            const ItemCategory category = CategoryOfItem(id);
            if (category == ITEM_ACCESSORY || (category == ITEM_WEAPON && WeaponFitsSlot(slot, id)) ||
                (category == ITEM_ARMOUR && ArmourFitsSlot(slot, id)))
                wearer = slot;
        }
        if (wearer < 0 && (id == 212 || id == 213)) wearer = RosterSlotOfType(1);
        if (wearer < 0) continue;
        SCOPED_TRACE(id);
        const int type = TypeOfRosterSlot(wearer);
        const LPPLNODE u = Member(type, {0, 0, 0, 0, id});
        u->maxHp = 400;
        u->maxMp = 300;
        int32_t expected[5] = {};
        int32_t hp = 400, mp = 300;
        const ItemRecord& item = ItemTable[id];
        for (int i = 0; i < item.pairCount; ++i) {
            const ItemPair& p = item.pairs[i];
            if (p.code >= 14 && p.code <= 18) expected[p.code - 14] += p.value;
            if (p.code == 66) hp += static_cast<int32_t>(hp * (p.value / 100.0));
            if (p.code == 67) mp += static_cast<int32_t>(mp * (p.value / 100.0));
        }
        ASSERT_EQ(Change(wearer, id, 5, 1), 1);
        const int32_t bonuses[5] = {u->bonusAttack, u->bonusDefence, u->bonusIntelligence, u->bonusMagicResistance,
                                    u->bonusAgility};
        const CharInfoSlot& copy = gCharInfoScreen->slotCopies[wearer];
        const int32_t copies[5] = {copy.bonusAttack, copy.bonusDefence, copy.bonusIntelligence,
                                   copy.bonusMagicResistance, copy.bonusAgility};
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(bonuses[b], expected[b]) << b;
            if (expected[b] != 0) {
                EXPECT_EQ(copies[b], expected[b]) << b;
            }
        }
        EXPECT_EQ(u->maxHp, hp);
        EXPECT_EQ(u->maxMp, mp);

        int worn = 0;
        while (worn < 4 && u->items[worn] != id) ++worn;
        ASSERT_LT(worn, 4);
        ASSERT_EQ(Change(wearer, id, worn + 1, 3), 1);
        EXPECT_EQ(u->items[4], id);
        EXPECT_EQ(u->bonusAttack, 0);
        EXPECT_EQ(u->bonusDefence, 0);
        EXPECT_EQ(u->bonusIntelligence, 0);
        EXPECT_EQ(u->bonusMagicResistance, 0);
        EXPECT_EQ(u->bonusAgility, 0);
        EXPECT_EQ(u->maxHp, 400);
        EXPECT_EQ(u->maxMp, 300);
        group->RemoveUnit(u);
    }
}

TEST_F(EquipmentTest, PercentOfTruncatesTowardZero) {
    struct Case {
        int a, p, result;
    };
    for (const Case c : {Case{100, 10, 10}, Case{99, 15, 14}, Case{7, 33, 2}, Case{-50, 15, -7}, Case{0, 10, 0},
                         Case{250, 150, 375}}) {
        EXPECT_EQ(CharInfoScreen::PercentOf(c.a, c.p), c.result) << c.a << " " << c.p;
    }
}

// What a percentage item added moves with it when packing shifts it, and comes off exactly.
TEST_F(EquipmentTest, PercentageGainMovesWithItsItem) {
    const LPPLNODE u = Member(0, {41, 191, 21, 0, 38, 218});
    u->maxHp = 100;
    u->maxMp = 51;
    ASSERT_EQ(Change(0, 38, 5, 1), 1);  // into slot 3: +10
    ASSERT_EQ(Change(0, 218, 5, 1), 1);  // replaces 38 in slot 3, which goes back to carried
    EXPECT_EQ(u->items[3], 218);
    EXPECT_EQ(u->maxHp, 100);  // 38's 10 came off whole (the percentage of 110 would be 11)
    EXPECT_EQ(u->maxMp, 58);   // 51 + 7
    ASSERT_EQ(Change(0, 21, 3, 3), 1);  // slot 2 off: 218 moves into slot 2 with its amount
    EXPECT_EQ(u->items[2], 218);
    EXPECT_EQ(u->wornGains[2].maxMp, 7);
    EXPECT_EQ(gCharInfoScreen->slotCopies[0].maxMp, 58);
    ASSERT_EQ(Change(0, 0, 3, 4), 1);  // thrown away: its 7 come off
    EXPECT_EQ(u->maxMp, 51);
    EXPECT_EQ(gCharInfoScreen->slotCopies[0].maxMp, 51);
}

// The roster keeps the base maxima: a member wearing percentage items at every stage start
// writes back what it started the stage with, also after its record went through a save.
TEST_F(EquipmentTest, RosterMaximaStayAcrossStagesAndSaves) {
    PartyRoster[0].maxHp = 100;
    PartyRoster[0].maxMp = 50;
    PartyInventory[0][2] = 38;   // max HP + 10 %
    PartyInventory[0][3] = 218;  // max MP + 15 %
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage);
        const LPPLNODE u = Add(0, 2, 2);
        EXPECT_EQ(u->maxHp, 110);
        EXPECT_EQ(u->maxMp, 57);
        u->maxHp += 5;  // a level gained on the way counts
        WriteBackToRoster(u);
        EXPECT_EQ(PartyRoster[0].maxHp, 105);
        EXPECT_EQ(PartyRoster[0].maxMp, 50);
        PartyRoster[0].maxHp -= 5;
        gStageMap->mapGrid[2][2] -= OCCUPY_PARTY;
        group->RemoveUnit(u);
    }
    EXPECT_EQ(PartyInventory[0][2], 38);
    EXPECT_EQ(PartyInventory[0][3], 218);

    // Through the save record: the rebuilt member finds its amounts again.
    const LPPLNODE worn = Add(0, 2, 2);
    const auto bytes = EncodeUnitRecord(*worn);
    gStageMap->mapGrid[2][2] -= OCCUPY_PARTY;
    group->RemoveUnit(worn);
    PLNODE saved;
    ASSERT_TRUE(DecodeUnitRecord(bytes, saved));
    const LPPLNODE restored = group->RestoreUnit(saved);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->maxHp, 110);
    EXPECT_EQ(restored->wornGains[2].maxHp, 10);
    EXPECT_EQ(restored->wornGains[3].maxMp, 7);
    WriteBackToRoster(restored);
    EXPECT_EQ(PartyRoster[0].maxHp, 100);
    EXPECT_EQ(PartyRoster[0].maxMp, 50);
    ASSERT_EQ(Change(0, 38, 3, 3), 1);
    EXPECT_EQ(restored->maxHp, 100);
}

// Amounts found again from a saved maximum: the base m with m + PercentOf(m, p) = maximum,
// last slot first; without such a base the percentage rule applies when the item comes off.
TEST_F(EquipmentTest, RestoredAmountsAreSolvedFromTheMaxima) {
    struct Case {
        int32_t maxHp;
        int32_t gain;  // what the rebuilt member holds for item 38
        uint8_t known;
        int32_t afterTakingOff;
    };
    for (const Case c : {Case{110, 10, 1, 100}, Case{11, 1, 1, 10}, Case{10, 0, 0, 9}, Case{1, 0, 1, 1}}) {
        SCOPED_TRACE(c.maxHp);
        PLNODE saved;
        saved.type = 0;
        saved.col = saved.row = 2;
        saved.facing = 2;
        saved.maxHp = c.maxHp;
        saved.maxMp = 5;
        saved.skills[0] = 84;
        saved.items[2] = 38;
        const LPPLNODE u = group->RestoreUnit(saved);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->wornGains[2].maxHp, c.gain);
        EXPECT_EQ(u->wornGains[2].known, c.known);
        ASSERT_EQ(Change(0, 38, 3, 3), 1);
        EXPECT_EQ(u->maxHp, c.afterTakingOff);
        gStageMap->mapGrid[2][2] -= OCCUPY_PARTY;
        group->RemoveUnit(u);
    }
}

}  // namespace
