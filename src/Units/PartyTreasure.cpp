// Treasures taken by a party member that ends an action on their tile.
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "Engine/Treasure.h"
#include "Units/CombatAccess.h"
#include "Units/ItemTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int32_t kFirstGold = 300;
constexpr int32_t kTaken = -1;

void Notify(int8_t kind, int32_t value) {
    if (gBattleMenu != nullptr) gBattleMenu->PostNotice(kind, -1, -1, -1, value);
}

// The first empty carried slot, or -1 when all six are full.
int FreeCarriedSlot(const PLNODE& unit) {
    for (int s = INVENTORY_FIRST_CARRIED; s < UNIT_ITEM_SLOTS; ++s)
        if (!HoldsItem(unit.items[s])) return s;
    return -1;
}

}  // namespace

void PartyUnitGroup::PickUpTreasure(LPPLNODE unit) {
    if (unit == nullptr) return;
    const int rows = TreasureRowCount();
    for (int i = 0; i < rows; ++i) {
        int32_t* row = &TreasureList[1 + 3 * i];
        int32_t& item = row[2];
        if (row[0] != unit->col || row[1] != unit->row || item < 0) continue;
        if (item >= kFirstGold) {
            gGold = combat::AddClamped(gGold, item);
            Notify(NOTICE_GOLD, item);
            item = kTaken;
        } else if (item >= CONSUMABLE_COUNT) {
            // 225 to 299 name no item: such a treasure stays where it lies.
            const int slot = FindItem(item) != nullptr ? FreeCarriedSlot(*unit) : -1;
            if (slot < 0) continue;
            unit->items[slot] = item;
            Notify(NOTICE_ITEM, item);
            item = kTaken;
        } else if (bag[item] < BAG_MAX_COUNT) {
            ++bag[item];
            Notify(NOTICE_ITEM, item);
            item = kTaken;
        }
    }
}
