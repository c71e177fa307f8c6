#pragma once
// The party's lasting state between battles: the statistics of the fifteen roster slots, their
// equipment and carried items, the shared consumables and the money, each with a backup taken
// before a battle so that a lost stage can be retried from its start.
#include <cstdint>

#include "Units/PartyUnitRecord.h"

constexpr int ROSTER_SLOTS = 15;
constexpr int INVENTORY_SLOTS = 10;  // 0 weapon, 1 armour, 2 and 3 accessories, 4 to 9 carried
constexpr int INVENTORY_FIRST_CARRIED = 4;
constexpr int BAG_ITEMS = 20;        // consumable item ids 0 to 19
constexpr int BAG_MAX_COUNT = 99;

// One roster row: 22 int32, stored as they are in save files.
struct RosterEntry {
    int32_t level = 0;
    int32_t hp = 0;  // at the last write-back; a stage always starts a member at maxHp
    int32_t mp = 0;
    int32_t movement = 0;  // base values, without equipment or buffs
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t intelligence = 0;
    int32_t magicResistance = 0;
    int32_t agility = 0;
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    int32_t joined = 0;  // set by every write-back; nothing reads it
    int32_t experience = 0;
    int32_t reserved[9] = {};
};
static_assert(sizeof(RosterEntry) == 88);

extern RosterEntry PartyRoster[ROSTER_SLOTS];
extern int32_t PartyInventory[ROSTER_SLOTS][INVENTORY_SLOTS];
extern int32_t ItemBag[BAG_ITEMS];
extern int32_t gGold;

// Read only by RestorePartyRoster.
extern RosterEntry PartyRosterBackup[ROSTER_SLOTS];
extern int32_t PartyInventoryBackup[ROSTER_SLOTS][INVENTORY_SLOTS];
extern int32_t ItemBagBackup[BAG_ITEMS];
extern int32_t gGoldBackup;

// A new game's party: roster, bag and inventory. Leaves gGold and the backups alone.
void InitPartyRoster();
// Copies gold, roster, bag and inventory into their backups (the stage's pre-battle state).
void BackupPartyRoster();
// Copies the backups back (retrying a stage).
void RestorePartyRoster();
// Stores a party member's lasting state in its roster and inventory rows, after taking off its
// active buffs. Does nothing for a type without a roster slot.
void WriteBackToRoster(LPPLNODE unit);
// Appends a magic id to the unit's skill list and closes it with 84. A list that already holds
// 14 ids is left as it is (false): a fifteenth id would push the 84 past the end.
bool AddSkill(LPPLNODE unit, int magicId);

// The number of TreasureList rows to walk: its count, clamped to 0 to 8 since a saved game can
// hold any value there.
int TreasureRowCount();
