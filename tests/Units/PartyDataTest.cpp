// The party's lasting state: the new game's party, the write-back of a member, the backup that a
// retry restores, the skill list append and the treasure count.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "Engine/Treasure.h"
#include "Units/CharacterTable.h"
#include "Units/EquipRuleTable.h"
#include "Units/ItemTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyData.h"
#include "DataRows.h"

namespace {

// A member of type 5 (slot 5) as the party group would hold it mid-battle.
PLNODE Member() {
    // These are base values, without buffs or equipment bonuses, so a test that adds some can
    // expect exactly these numbers back in the roster.
    PLNODE u;
    u.type = 5;
    u.level = 15;
    u.hp = 120;
    u.mp = 30;
    u.movement = 5;
    u.attack = 50;
    u.defence = 40;
    u.intelligence = 30;
    u.magicResistance = 20;
    u.agility = 10;
    u.maxHp = 300;
    u.maxMp = 110;
    u.experience = 42;
    // The first two item slots are the weapon and the armour, as the equipment test below checks
    // them.
    u.items[0] = 160;
    u.items[1] = 193;
    return u;
}

// The roster, inventory and bag are globals shared by the tests, so each test starts again from
// the new game's values.
class PartyData : public testing::Test {
protected:
    void SetUp() override {
        InitPartyRoster();
        // InitPartyRoster leaves gold alone, so it is cleared separately.
        gGold = 0;
    }
};

}  // namespace

TEST_F(PartyData, NewGameParty) {
    const struct {
        int slot;
        RosterEntry row;
    } fixed[] = {
        {0, {1, 40, 15, 6, 31, 23, 21, 25, 25, 40, 15}},
        {3, {8, 81, 125, 5, 39, 39, 66, 61, 46, 81, 125}},
        {7, {28, 370, 291, 7, 152, 129, 146, 106, 194, 370, 291}},
        {13, {24, 236, 534, 4, 118, 118, 233, 183, 95, 236, 534}},
        {14, {27, 453, 367, 5, 194, 135, 164, 161, 164, 453, 367}},
    };
    for (const auto& t : fixed) {
        SCOPED_TRACE(t.slot);
        // Comparing the whole row also covers the fields the initialiser leaves out, which must be
        // 0.
        EXPECT_EQ(std::memcmp(&PartyRoster[t.slot], &t.row, sizeof(RosterEntry)), 0);
    }
    // Everyone starts at full HP and MP, without experience and not yet joined; joined only
    // becomes 1 at a write-back.
    for (const RosterEntry& row : PartyRoster) {
        EXPECT_EQ(row.hp, row.maxHp);
        EXPECT_EQ(row.mp, row.maxMp);
        EXPECT_EQ(row.joined, 0);
        EXPECT_EQ(row.experience, 0);
    }
    // Entries after the ten written here are zero-filled and compared as well.
    const int32_t bag[BAG_ITEMS] = {3, 3, 0, 2, 0, 0, 2, 1, 0, 3};
    EXPECT_EQ(std::memcmp(ItemBag, bag, sizeof bag), 0);
    const int32_t slot14[INVENTORY_SLOTS] = {47, 203, 31, 29, 46};
    EXPECT_EQ(std::memcmp(PartyInventory[14], slot14, sizeof slot14), 0);
    EXPECT_EQ(PartyInventory[1][0], 0);  // slot 1 starts without a weapon
}

// Every row of the new game's roster and inventory against copies written out in tests/data.
TEST_F(PartyData, NewGameRosterAndInventoryMatchTheWrittenTables) {
    const auto roster = testsupport::ReadDataRows("tables/starting-roster.txt");
    const auto inventory = testsupport::ReadDataRows("tables/starting-inventory.txt");
    // The loop below indexes both tables by slot, so a wrong row count has to stop the test here.
    ASSERT_EQ(roster.size(), static_cast<size_t>(ROSTER_SLOTS));
    ASSERT_EQ(inventory.size(), static_cast<size_t>(ROSTER_SLOTS));
    for (int slot = 0; slot < ROSTER_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        const RosterEntry& r = PartyRoster[slot];
        // The order must follow the columns of the data file. Current HP and MP are not in it,
        // because a new game starts them at their maximum.
        const int32_t cells[] = {r.level, r.maxHp, r.maxMp, r.movement, r.attack, r.defence, r.intelligence,
                                 r.magicResistance, r.agility};
        ASSERT_EQ(roster[slot].size(), std::size(cells));
        for (size_t i = 0; i < std::size(cells); ++i) EXPECT_EQ(cells[i], std::stoi(roster[slot][i])) << "column " << i;
        ASSERT_EQ(inventory[slot].size(), 5u);
        // The file has five item columns; the slots after them must hold 0.
        for (int i = 0; i < INVENTORY_SLOTS; ++i)
            EXPECT_EQ(PartyInventory[slot][i], i < 5 ? std::stoi(inventory[slot][i]) : 0) << "item slot " << i;
    }
}

TEST_F(PartyData, StartingEquipmentFitsTheEquipRules) {
    for (int slot = 0; slot < ROSTER_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        const int32_t* items = PartyInventory[slot];
        // A slot may start without a weapon, but the armour on the next line has no such
        // exception.
        EXPECT_TRUE(items[0] == 0 || WeaponFitsSlot(slot, items[0])) << items[0];
        EXPECT_TRUE(ArmourFitsSlot(slot, items[1])) << items[1];
        for (int k = 2; k < 4; ++k) EXPECT_TRUE(items[k] == 0 || CategoryOfItem(items[k]) == ITEM_ACCESSORY) << items[k];
        // Carried items must have a category above ITEM_CONSUMABLE, so this depends on the order
        // of the categories. Consumables are counted in the shared bag and do not belong in a
        // member's slots.
        for (int k = INVENTORY_FIRST_CARRIED; k < INVENTORY_SLOTS; ++k)
            EXPECT_TRUE(items[k] == 0 || CategoryOfItem(items[k]) > ITEM_CONSUMABLE) << items[k];
    }
}

TEST_F(PartyData, NewGameLeavesGoldAndBackupsAlone) {
    gGold = 700;
    gGoldBackup = 55;
    PartyRosterBackup[2].level = 77;
    // SetUp has already called this once; the second call, after the values were changed, shows
    // which of them it leaves as they are.
    InitPartyRoster();
    EXPECT_EQ(gGold, 700);
    EXPECT_EQ(gGoldBackup, 55);
    EXPECT_EQ(PartyRosterBackup[2].level, 77);
}

TEST_F(PartyData, WriteBackStoresBaseValuesWithoutBuffsOrBonuses) {
    PLNODE u = Member();
    u.movement = 7;  // 5 plus an active movement buff of 2
    u.buffs[BUFF_MOVEMENT] = {9, 2};
    u.bonusAttack = 12 + 6;  // equipment 12, attack buff 6
    u.buffs[BUFF_ATTACK] = {8, 6};
    u.bonusDefence = 4;  // an expired buff pair with a stale amount takes nothing off
    u.buffs[BUFF_DEFENCE] = {0, 3};
    u.buffs[5] = {10, 1};  // pairs 5 and 6 are carried, never taken off
    u.status = STATUS_POISON;
    // A negative item id is written back as 0, while the id in the last slot shows that the copy
    // reaches the end of the list.
    u.items[4] = -1;
    u.items[9] = 224;

    // Active buffs come off before the values are stored: movement 7 - 2 = 5 goes into the roster.
    // The attack row keeps the base 50, as bonusAttack never enters it.
    WriteBackToRoster(&u);

    const RosterEntry& row = PartyRoster[5];
    EXPECT_EQ(row.movement, 5);
    EXPECT_EQ(row.attack, 50);
    EXPECT_EQ(row.level, 15);
    EXPECT_EQ(row.hp, 120);
    EXPECT_EQ(row.mp, 30);
    EXPECT_EQ(row.defence, 40);
    EXPECT_EQ(row.intelligence, 30);
    EXPECT_EQ(row.magicResistance, 20);
    EXPECT_EQ(row.agility, 10);
    EXPECT_EQ(row.maxHp, 300);
    EXPECT_EQ(row.maxMp, 110);
    EXPECT_EQ(row.experience, 42);
    EXPECT_EQ(row.joined, 1);
    for (int32_t word : row.reserved) EXPECT_EQ(word, 0);

    const int32_t items[INVENTORY_SLOTS] = {160, 193, 0, 0, 0, 0, 0, 0, 0, 224};
    EXPECT_EQ(std::memcmp(PartyInventory[5], items, sizeof items), 0);

    // The member itself has its buffs taken off.
    EXPECT_EQ(u.movement, 5);
    EXPECT_EQ(u.bonusAttack, 12);
    EXPECT_EQ(u.bonusDefence, 4);
    // A cleared expiry makes the pair inactive, so a second write-back would not subtract the same
    // amount again.
    for (int pair = BUFF_ATTACK; pair <= BUFF_AGILITY; ++pair) EXPECT_EQ(u.buffs[pair].expiry, 0);
    EXPECT_EQ(u.buffs[5].expiry, 10);
}

TEST_F(PartyData, WriteBackTakesOffEveryBuffPair) {
    PLNODE u = Member();
    u.bonusAttack = 1;
    u.bonusDefence = 2;
    u.bonusMagicResistance = 3;
    u.bonusAgility = 4;
    u.movement = 6;
    // Every pair in this range is active with an amount of 1, so each bonus and the movement must
    // fall by exactly 1.
    for (int pair = BUFF_ATTACK; pair <= BUFF_AGILITY; ++pair) u.buffs[pair] = {5, 1};
    WriteBackToRoster(&u);
    EXPECT_EQ(u.bonusAttack, 0);
    EXPECT_EQ(u.bonusDefence, 1);
    EXPECT_EQ(u.bonusMagicResistance, 2);
    EXPECT_EQ(u.bonusAgility, 3);
    EXPECT_EQ(PartyRoster[5].movement, 5);
}

TEST_F(PartyData, WriteBackSaturatesAbsurdBuffs) {
    PLNODE u = Member();
    u.movement = 6;
    u.bonusAttack = INT32_MAX;
    // Taking off INT32_MIN means adding 2147483648 to a bonus already at INT32_MAX, which would
    // overflow; the result stays at INT32_MAX.
    u.buffs[BUFF_ATTACK] = {5, INT32_MIN};
    u.buffs[BUFF_MOVEMENT] = {5, INT32_MAX};
    WriteBackToRoster(&u);
    EXPECT_EQ(u.bonusAttack, INT32_MAX);
    // This difference is -2147483641, which still fits, so it is stored without clamping.
    EXPECT_EQ(PartyRoster[5].movement, 6 - INT32_MAX);
    u = Member();
    // Here -10 - 2147483647 = -2147483657 lies below INT32_MIN, so the lower limit is stored. A
    // new member is needed because the first write-back changed the old one.
    u.movement = -10;
    u.buffs[BUFF_MOVEMENT] = {5, INT32_MAX};
    WriteBackToRoster(&u);
    EXPECT_EQ(PartyRoster[5].movement, INT32_MIN);
}

TEST_F(PartyData, WriteBackOfATypeWithoutSlotChangesNothing) {
    RosterEntry roster[ROSTER_SLOTS];
    std::memcpy(roster, PartyRoster, sizeof roster);
    int32_t inventory[ROSTER_SLOTS][INVENTORY_SLOTS];
    std::memcpy(inventory, PartyInventory, sizeof inventory);

    // The roster does have a slot 14, yet type 14 belongs to none, so a type can't be used as a
    // slot number without the lookup.
    for (int type : {14, 99, 145, 200}) {
        PLNODE u = Member();
        u.type = static_cast<uint8_t>(type);
        u.movement = 9;
        u.buffs[BUFF_MOVEMENT] = {4, 2};
        WriteBackToRoster(&u);
        // The buff stays on too: the write-back gives up before it touches the member, not just
        // before it stores.
        EXPECT_EQ(u.movement, 9) << type;
    }
    WriteBackToRoster(nullptr);
    EXPECT_EQ(std::memcmp(roster, PartyRoster, sizeof roster), 0);
    EXPECT_EQ(std::memcmp(inventory, PartyInventory, sizeof inventory), 0);
}

TEST_F(PartyData, RetryRestoresGoldConsumablesAndALostMember) {
    gGold = 1500;
    BackupPartyRoster();
    // Copied after the backup and before the loss, this is the row that the retry must bring back
    // byte for byte.
    const RosterEntry before = PartyRoster[0];

    // During the stage: gold found, two consumables used and won back, a member dies.
    gGold += 800;
    ItemBag[0] -= 2;
    ItemBag[9] += 1;
    PLNODE hero;
    hero.type = 0;
    hero.level = 2;
    hero.hp = -5;
    hero.maxHp = 55;
    hero.experience = 30;
    hero.items[0] = 42;
    // The write-back is how the loss gets into the roster. It stores the negative HP as it is, and
    // it also replaces weapon 41 with 42 in the inventory.
    WriteBackToRoster(&hero);
    ASSERT_EQ(PartyRoster[0].hp, -5);

    RestorePartyRoster();
    EXPECT_EQ(gGold, 1500);
    EXPECT_EQ(ItemBag[0], 3);
    EXPECT_EQ(ItemBag[9], 3);
    EXPECT_EQ(std::memcmp(&PartyRoster[0], &before, sizeof before), 0);
    // The inventory is part of the backup, so the old weapon returns along with the roster row.
    EXPECT_EQ(PartyInventory[0][0], 41);

    // The backup stays, so a second retry gives the same start.
    gGold = 1;
    RestorePartyRoster();
    EXPECT_EQ(gGold, 1500);
}

TEST(PartySkills, AddSkillAppendsAndRefusesAFifteenthId) {
    PLNODE u;
    EXPECT_TRUE(AddSkill(&u, 61));
    EXPECT_TRUE(AddSkill(&u, 62));
    EXPECT_EQ(u.skillCount, 2);
    EXPECT_EQ(u.skills[0], 61);
    EXPECT_EQ(u.skills[1], 62);
    EXPECT_EQ(u.skills[2], MAGIC_END);

    // Two ids are already in the list, so ids 1 to 12 fill it to 14. The entry after them must
    // stay free for MAGIC_END, which is why a fifteenth id is refused.
    for (int id = 1; u.skillCount < 14; ++id) ASSERT_TRUE(AddSkill(&u, id));
    EXPECT_EQ(u.skills[14], MAGIC_END);
    const PLNODE full = u;
    EXPECT_FALSE(AddSkill(&u, 30));
    EXPECT_EQ(u.skillCount, 14);
    EXPECT_EQ(std::memcmp(u.skills, full.skills, sizeof u.skills), 0);
    // The items are compared as well, to show that the refused id was not written outside the
    // skill list.
    EXPECT_EQ(std::memcmp(u.items, full.items, sizeof u.items), 0);

    u.skillCount = -4;  // a corrupt count never indexes outside the list
    EXPECT_FALSE(AddSkill(&u, 30));
}

TEST(Treasure, RowCountIsClamped) {
    // The list is a global that no fixture resets, so its first word is put back at the end. The
    // loop uses EXPECT so that a mismatch does not skip that step.
    const int32_t saved = TreasureList[0];
    const struct {
        // The stored count is limited to 0 through 8: 8 passes unchanged, 9 becomes 8 and a
        // negative count becomes 0.
        int32_t stored, used;
    } cases[] = {{0, 0}, {3, 3}, {8, 8}, {9, 8}, {1000000, 8}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        TreasureList[0] = c.stored;
        EXPECT_EQ(TreasureRowCount(), c.used) << c.stored;
    }
    TreasureList[0] = saved;
}
