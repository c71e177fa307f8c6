// Equipment changes, minimal: a member receives an item into its first free carried slot
// (operation 2). Wearing, taking off and throwing away are refused for now.
#include "BattleUI/CharInfoScreen.h"

#include "Units/CharacterTable.h"
#include "Units/PartyUnitGroup.h"
#include "Units/PartyUnitRecord.h"

namespace {

constexpr int FIRST_CARRIED = 4;
constexpr int CARRIED_SLOTS = 6;

LPPLNODE MemberOfSlot(int rosterSlot) {
    if (gPartyUnitGroup == nullptr) return nullptr;
    int type = TypeOfRosterSlot(rosterSlot);
    if (type < 0) type = rosterSlot;  // no type has the slot: the slot number stands for the type
    for (PLNODE* u : gPartyUnitGroup->units) {
        if (u->type == type) return u;
    }
    return nullptr;
}

// One pass closes the single gap that one operation leaves.
void Pack(PLNODE& u) {
    if (!HoldsItem(u.items[2]) && HoldsItem(u.items[3])) {
        u.items[2] = u.items[3];
        u.items[3] = 0;
    }
    for (int s = FIRST_CARRIED; s < FIRST_CARRIED + CARRIED_SLOTS - 1; ++s) {
        if (!HoldsItem(u.items[s])) {
            u.items[s] = u.items[s + 1];
            u.items[s + 1] = 0;
        }
    }
}

}  // namespace

int CharInfoScreen::ChangeEquipment(int rosterSlot, int itemId, int, int8_t operation) {
    LPPLNODE member = MemberOfSlot(rosterSlot);
    if (member == nullptr || operation != 2) return 0;
    int free = 0;
    while (free < CARRIED_SLOTS && HoldsItem(member->items[FIRST_CARRIED + free])) ++free;
    if (free == CARRIED_SLOTS) return 0;
    member->items[FIRST_CARRIED + free] = itemId;
    Pack(*member);
    return 1;
}
