#pragma once
// A new game's party, by roster slot: statistics, equipment and carried items, and the bag.
#include <cstdint>

#include "Units/PartyData.h"

struct StartingStats {
    int32_t level, maxHp, maxMp, movement, attack, defence, intelligence, magicResistance, agility;
};

extern const StartingStats StartingRoster[ROSTER_SLOTS];
extern const int32_t StartingInventory[ROSTER_SLOTS][INVENTORY_SLOTS];
extern const int32_t StartingBag[BAG_ITEMS];
