// The market's trade and equipment rules: buying, selling, equipping, unequipping and
// handing over, the equipment totals of the status page and the outfit page's equip preview.
// The market never swaps: an occupied target slot refuses.
#include <algorithm>
#include <iterator>

#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Story/Market.h"
#include "Units/EquipRuleTable.h"
#include "Units/ItemTable.h"

namespace {

// Worn slots have fixed meanings: 0 takes the weapon, 1 the armour, 2 and 3 the accessories. The
// slots after them are carried.
constexpr int32_t kEquipSlots = 4;
constexpr int32_t kAccessoryA = 2;
constexpr int32_t kAccessoryB = 3;

void PlayClick() {
    if (gSoundManager != nullptr) gSoundManager->Play(S_CLICK);
}

int32_t PriceOf(int32_t item) {
    const ItemRecord* record = FindItem(item);
    return record != nullptr ? record->price : 0;
}

// Money from the market saturates: a damaged save's gold cannot wrap around.
void AddGold(int32_t amount) {
    // The sum is made in 64 bits and then cut to range: 2147483600 plus 100 becomes 2147483647.
    gGold = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(gGold) + amount, INT32_MIN, INT32_MAX));
}

// An empty slot reads as item 0, whose row serves unchanged.
const ItemRecord& RecordOf(int32_t item) {
    const ItemRecord* record = FindItem(item);
    return record != nullptr ? *record : ItemTable[0];
}

}  // namespace

// Slot s is overwritten, so its item must already have been moved or sold. A, B, C packed at B
// becomes A, C, empty. It is meant for carried slots only; from a worn one it would pull carried
// items into the worn places.
void PackCarriedSlots(int32_t* row, int32_t s) {
    for (int32_t i = s; i < INVENTORY_SLOTS - 1; ++i) row[i] = row[i + 1];
    row[INVENTORY_SLOTS - 1] = 0;
}

int32_t FirstEmptyCarriedSlot(const int32_t* row) {
    for (int32_t i = INVENTORY_FIRST_CARRIED; i < INVENTORY_SLOTS; ++i)
        if (row[i] < 1) return i;
    return -1;
}

// Finds the p-th kind held, counting from 1 in id order. If only ids 3, 7 and 9 have a count, p =
// 2 returns 7. The count is tested first, so p goes down only for kinds that are held.
int32_t Market::BagKind(int32_t p) {
    if (p < 1) return -1;
    for (int32_t id = 0; id < BAG_ITEMS; ++id)
        if (ItemBag[id] != 0 && --p == 0) return id;
    return -1;
}

void Market::BuyEquipment(int32_t item) {
    int32_t* row = InventoryRow(member);
    if (row == nullptr) return;
    const int32_t slot = FirstEmptyCarriedSlot(row);
    const int32_t price = PriceOf(item);
    // Everything is checked before anything is written, so a refusal leaves gold, slots and
    // selection as they were. The item need not fit the member, as it is only carried.
    if (slot < 0 || price > gGold) return;
    row[slot] = item;
    gGold -= price;
    selection = {};
    traded = 1;
    PlayClick();
}

void Market::SellSlot(int32_t slot) {
    int32_t* row = InventoryRow(member);
    if (row == nullptr || slot < 0 || slot >= INVENTORY_SLOTS || row[slot] < 1) return;
    AddGold(PriceOf(row[slot]) / 2);
    row[slot] = 0;
    // Only the carried slots close up. A worn slot stays empty in place, since its position
    // decides what it may hold.
    if (slot >= INVENTORY_FIRST_CARRIED) PackCarriedSlots(row, slot);
    // Hover can be on the sell button, which is offered only while a slot is selected, so it is
    // cleared with the selection before the page is drawn.
    hover = 0;
    selection = {};
    traded = 1;
    PlayClick();
}

void Market::EquipFromSlot(int32_t slot) {
    int32_t* row = InventoryRow(member);
    if (row == nullptr || slot < INVENTORY_FIRST_CARRIED || slot >= INVENTORY_SLOTS) return;
    const int32_t item = row[slot];
    const int32_t roster = RosterSlot(member);
    // A target of -1 stands for refusal, whether the place is taken, the item doesn't fit or its
    // category is never worn. Nothing has been changed at that point.
    int32_t target = -1;
    switch (CategoryOfItem(item)) {
    case ITEM_ACCESSORY:
        if (row[kAccessoryA] < 1) {
            target = kAccessoryA;
        } else if (row[kAccessoryB] < 1) {
            target = kAccessoryB;
        }
        break;
    case ITEM_WEAPON:
        if (row[0] < 1 && WeaponFitsSlot(roster, item)) target = 0;
        break;
    case ITEM_ARMOUR:
        if (row[1] < 1 && ArmourFitsSlot(roster, item)) target = 1;
        break;
    default: break;  // consumables and the key item are never worn
    }
    if (target < 0) return;
    // The item is put on before its carried slot is cleared and packed, because packing overwrites
    // that slot.
    row[target] = item;
    row[slot] = 0;
    PackCarriedSlots(row, slot);
    selection = {};
    PlayClick();
}

void Market::Unequip(int32_t slot) {
    int32_t* row = InventoryRow(member);
    if (row == nullptr || slot < 0 || slot >= kEquipSlots) return;
    const int32_t free = FirstEmptyCarriedSlot(row);
    if (free < 0) return;
    row[free] = row[slot];
    row[slot] = 0;
    selection = {};
    PlayClick();
}

// With a full receiver nothing moves, yet the selection is dropped and the click still sounds.
// Giver and receiver may be the same: a carried item then goes to the end of the list, so handing
// over B turns A, B, C into A, C, B, and a worn item is taken off.
void Market::HandOver(int32_t slot, int32_t receiver) {
    int32_t* from = InventoryRow(member);
    int32_t* to = InventoryRow(receiver);
    if (from != nullptr && to != nullptr && slot >= 0 && slot < INVENTORY_SLOTS) {
        const int32_t free = FirstEmptyCarriedSlot(to);
        if (free >= 0) {
            to[free] = from[slot];
            from[slot] = 0;
            if (slot >= INVENTORY_FIRST_CARRIED) PackCarriedSlots(from, slot);
        }
    }
    handOver = 0;
    hover = 0;
    selection = {};
    PlayClick();
}

// The bag holds at most 99 of a kind (a save keeps one byte per count): a purchase beyond it
// is refused like one the party cannot afford.
void Market::BuyConsumable(int32_t item) {
    if (item < 0 || item >= BAG_ITEMS) return;
    const int32_t price = PriceOf(item);
    if (price > gGold || ItemBag[item] >= BAG_MAX_COUNT) return;
    if (ItemBag[item] == 0) {
        bagKinds += 1;
        // The bar appears with the eighteenth kind, as 17 fit on the page. A non-zero thumb is
        // also what lets DragBagBar call ScrollOf, which needs more entries than a short list has.
        if (bagKinds > 17) bagThumb = 21;
    }
    ItemBag[item] += 1;
    gGold -= price;
    selection = {};
    traded = 1;
    PlayClick();
}

void Market::SellBagRow(int32_t p) {
    const int32_t item = BagKind(p);
    if (item < 0) return;
    ItemBag[item] -= 1;
    AddGold(PriceOf(item) / 2);
    if (ItemBag[item] == 0) {
        bagKinds -= 1;
        // One kind fewer means one scroll position fewer, so the view moves back a row. With 18
        // kinds and 1 row scrolled past, selling out a kind leaves 17 at scroll 0, and the bar
        // goes.
        if (bagScroll > 0) bagScroll -= 1;
        if (bagKinds < 18) bagThumb = 0;
    }
    selection = {};
    traded = 1;
    PlayClick();
}

void Market::SumEquipmentBonuses() {
    for (int32_t r = 0; r < ROSTER_SLOTS; ++r) {
        // Each total is rebuilt from zero, so the method can be called again after any change
        // without counting a bonus twice.
        std::fill(std::begin(equipTotals[r]), std::end(equipTotals[r]), 0);
        for (int32_t s = 0; s < kEquipSlots; ++s) {
            const ItemRecord* item = PartyInventory[r][s] >= 1 ? FindItem(PartyInventory[r][s]) : nullptr;
            if (item == nullptr) continue;
            // The limit keeps the loop within the pairs array whatever count the record holds.
            const int32_t pairs = std::clamp(item->pairCount, 0, ITEM_PAIR_SLOTS);
            for (int32_t p = 0; p < pairs; ++p) {
                const ItemPair& pair = item->pairs[p];
                if (pair.code >= STAT_ATTACK && pair.code <= STAT_AGILITY) equipTotals[r][pair.code - STAT_ATTACK] += pair.value;
            }
        }
    }
}

// Unlike EquipFromSlot, this accepts an occupied slot, because it compares the new item with the
// one worn there. It returns 1 once preview[m] is filled; m counts from 0, while members count
// from 1.
int32_t Market::PreviewEquipSlot(int32_t m, int32_t item) {
    const int32_t* row = InventoryRow(m + 1);
    if (row == nullptr || m < 0 || m >= 8) return 0;
    const int32_t roster = RosterSlot(m + 1);
    int32_t slot = -1;
    switch (CategoryOfItem(item)) {
    case ITEM_ACCESSORY: {
        const int32_t code = RecordOf(item).pairs[0].code;
        if (row[kAccessoryA] < 1) {
            slot = kAccessoryA;
        } else if (row[kAccessoryB] < 1) {
            // With both places taken, the accessory whose first code matches the new one is
            // compared, so that like is set against like; failing that, the first place is used.
            slot = kAccessoryB;
        } else if (RecordOf(row[kAccessoryA]).pairs[0].code == code) {
            slot = kAccessoryA;
        } else if (RecordOf(row[kAccessoryB]).pairs[0].code == code) {
            slot = kAccessoryB;
        } else {
            slot = kAccessoryA;
        }
        break;
    }
    case ITEM_WEAPON:
        if (WeaponFitsSlot(roster, item)) slot = 0;
        break;
    case ITEM_ARMOUR:
        if (ArmourFitsSlot(roster, item)) slot = 1;
        break;
    default: break;
    }
    if (slot < 0) return 0;
    PreviewEquipDelta(m, item, slot);
    return 1;
}

void Market::PreviewEquipDelta(int32_t m, int32_t item, int32_t slot) {
    const int32_t* row = InventoryRow(m + 1);
    if (row == nullptr || m < 0 || m >= 8 || slot < 0 || slot >= kEquipSlots) return;
    const ItemRecord& n = RecordOf(item);
    const ItemRecord& c = RecordOf(row[slot] < 1 ? 0 : row[slot]);
    EquipPreview& line = preview[m];
    // A codeB of 0 means that there is no second line, which the lambda below and the page drawing
    // both test.
    line = {n.pairs[0].code, n.pairs[0].value, 0, 0};
    if (n.pairCount == 2) {
        line.codeB = n.pairs[1].code;
        line.changeB = n.pairs[1].value;
    }
    // The other pair of the current item: a line of its own when the new item has none.
    const auto against = [&line](const ItemPair& other) {
        if (line.codeB == 0) {
            line.codeB = other.code;
            line.changeB = -other.value;
        } else if (line.codeB == other.code) {
            line.changeB -= other.value;
        }
    };
    // The worn pair with the new item's first code is subtracted from the first line, and the
    // other pair goes to the second. If the worn item gives X 5 and Y 8 and the new one Y 12, the
    // lines read Y +4 and X -5.
    if (line.codeA == c.pairs[0].code) {
        line.changeA -= c.pairs[0].value;
        if (c.pairCount == 2) against(c.pairs[1]);
    } else if (c.pairCount == 2 && line.codeA == c.pairs[1].code) {
        line.changeA -= c.pairs[1].value;
        against(c.pairs[0]);
    }
}
