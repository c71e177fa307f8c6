/*
 * Looks up items by id, sorts ids into categories and sums an item's effect values, with bounds on
 * ids and pair counts.
 */
#include "Units/ItemTable.h"

#include <algorithm>

const ItemRecord* FindItem(int id) {
    if (id < 0 || id >= ITEM_COUNT) return nullptr;
    return &ItemTable[id];
}

ItemCategory CategoryOfItem(int id) {
    if (id < 0 || id >= ITEM_COUNT) return ITEM_INVALID;
    if (id < CONSUMABLE_COUNT) return ITEM_CONSUMABLE;
    if (id == KEY_ITEM) return ITEM_KEY;
    // The returns above took the ids up to 20, so this covers 21 to 40 and 214 to 219.
    if (id <= 40 || (id >= 214 && id <= 219)) return ITEM_ACCESSORY;
    if (id <= 175 || (id >= 208 && id <= 211) || id >= 220) return ITEM_WEAPON;
    return ITEM_ARMOUR;
}

int32_t ItemStat(const ItemRecord& item, int code) {
    const int count = std::clamp(item.pairCount, 0, ITEM_PAIR_SLOTS);
    int32_t sum = 0;
    for (int i = 0; i < count; ++i) {
        if (item.pairs[i].code == code) sum += item.pairs[i].value;
    }
    return sum;
}
