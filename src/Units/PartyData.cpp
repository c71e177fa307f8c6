/*
 * Holds the party's state between battles in global arrays and moves it between the starting
 * tables, the live rows and one set of backups. A restore brings back whatever the last backup
 * stored; before the first one that is all zeros, since globals start zeroed. A battle unit enters
 * its row through WriteBackToRoster, which also changes the unit by ending its buffs.
 */
#include "Units/PartyData.h"

#include <algorithm>
#include <iterator>

#include "Engine/Treasure.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitRecord.h"
#include "Units/StartingPartyData.h"
#include "Units/WornGains.h"

RosterEntry PartyRoster[ROSTER_SLOTS];
int32_t PartyInventory[ROSTER_SLOTS][INVENTORY_SLOTS];
int32_t ItemBag[BAG_ITEMS];
int32_t gGold;

RosterEntry PartyRosterBackup[ROSTER_SLOTS];
int32_t PartyInventoryBackup[ROSTER_SLOTS][INVENTORY_SLOTS];
int32_t ItemBagBackup[BAG_ITEMS];
int32_t gGoldBackup;

namespace {

// Goes row by row because std::copy assigns elements, and an element of a two-dimensional array is
// itself an array, which cannot be assigned.
void CopyInventory(const int32_t (&from)[ROSTER_SLOTS][INVENTORY_SLOTS], int32_t (&to)[ROSTER_SLOTS][INVENTORY_SLOTS]) {
    for (int slot = 0; slot < ROSTER_SLOTS; ++slot) std::copy(std::begin(from[slot]), std::end(from[slot]), to[slot]);
}

}  // namespace

void InitPartyRoster() {
    for (int slot = 0; slot < ROSTER_SLOTS; ++slot) {
        const StartingStats& s = StartingRoster[slot];
        // Built fresh for each slot, so fields not set below, such as experience and joined, fall
        // back to 0.
        RosterEntry row;
        row.level = s.level;
        row.hp = s.maxHp;
        row.mp = s.maxMp;
        row.movement = s.movement;
        row.attack = s.attack;
        row.defence = s.defence;
        row.intelligence = s.intelligence;
        row.magicResistance = s.magicResistance;
        row.agility = s.agility;
        row.maxHp = s.maxHp;
        row.maxMp = s.maxMp;
        PartyRoster[slot] = row;
        std::copy(std::begin(StartingInventory[slot]), std::end(StartingInventory[slot]), PartyInventory[slot]);
    }
    std::copy(std::begin(StartingBag), std::end(StartingBag), ItemBag);
}

void BackupPartyRoster() {
    gGoldBackup = gGold;
    std::copy(std::begin(PartyRoster), std::end(PartyRoster), PartyRosterBackup);
    CopyInventory(PartyInventory, PartyInventoryBackup);
    std::copy(std::begin(ItemBag), std::end(ItemBag), ItemBagBackup);
}

void RestorePartyRoster() {
    gGold = gGoldBackup;
    std::copy(std::begin(PartyRosterBackup), std::end(PartyRosterBackup), PartyRoster);
    CopyInventory(PartyInventoryBackup, PartyInventory);
    std::copy(std::begin(ItemBagBackup), std::end(ItemBagBackup), ItemBag);
}

void WriteBackToRoster(LPPLNODE unit) {
    if (unit == nullptr) return;
    const int slot = RosterSlotOfType(unit->type);
    if (slot < 0) return;

    // Buffs are temporary: take them off so the roster keeps the member's own values.
    BuffPair* buffs = unit->buffs;
    // The sums saturate, as every stat sum does.
    auto takeOff = [buffs](int32_t& stat, int pair) {
        // A nonzero expiry marks a running buff: a bonus of 12 with an amount of 5 goes back to 7.
        // The amount is widened before the minus sign so that negating the lowest int32 cannot
        // overflow.
        if (buffs[pair].expiry != 0) stat = combat::AddClamped(stat, -static_cast<int64_t>(buffs[pair].amount));
    };
    takeOff(unit->bonusAttack, BUFF_ATTACK);
    takeOff(unit->bonusDefence, BUFF_DEFENCE);
    takeOff(unit->bonusMagicResistance, BUFF_MAGIC_RESISTANCE);
    // Movement has no separate bonus field here, so this one must come off before the row is
    // filled; the four bonus fields are not copied.
    takeOff(unit->movement, BUFF_MOVEMENT);
    takeOff(unit->bonusAgility, BUFF_AGILITY);
    // With the expiries cleared, a second write-back does not subtract the same buffs again.
    for (int pair = BUFF_ATTACK; pair <= BUFF_AGILITY; ++pair) buffs[pair].expiry = 0;

    RosterEntry& row = PartyRoster[slot];
    row.level = unit->level;
    row.hp = unit->hp;
    row.mp = unit->mp;
    row.movement = unit->movement;
    row.attack = unit->attack;
    row.defence = unit->defence;
    row.intelligence = unit->intelligence;
    row.magicResistance = unit->magicResistance;
    row.agility = unit->agility;
    // What worn items of codes 66 and 67 added is worn again at the next stage's start.
    row.maxHp = combat::AddClamped(unit->maxHp, -int64_t{WornMaxHpGain(*unit)});
    row.maxMp = combat::AddClamped(unit->maxMp, -int64_t{WornMaxMpGain(*unit)});
    row.experience = unit->experience;
    row.joined = 1;
    // An entry that HoldsItem rejects is stored as 0.
    for (int i = 0; i < INVENTORY_SLOTS; ++i) PartyInventory[slot][i] = HoldsItem(unit->items[i]) ? unit->items[i] : 0;
}

bool AddSkill(LPPLNODE unit, int magicId) {
    // Two entries are written, the id and the end mark after it, hence the minus one: with 13 ids
    // held, they go to indexes 13 and 14. Duplicates are not looked for.
    if (unit == nullptr || unit->skillCount < 0 || unit->skillCount >= UNIT_SKILL_SLOTS - 1) return false;
    unit->skills[unit->skillCount] = magicId;
    unit->skills[unit->skillCount + 1] = MAGIC_END;
    ++unit->skillCount;
    return true;
}

int TreasureRowCount() { return std::clamp<int32_t>(TreasureList[0], 0, TREASURE_MAX); }
