// Equipment changes: wearing, carrying, taking off and throwing away the items of a party
// member's ten slots (0 weapon, 1 armour, 2 and 3 accessories, 4 to 9 carried), with the
// worn items' bonuses and the screen's copy of the member kept up to date.
#include <algorithm>
#include <iterator>

#include "BattleUI/CharInfoScreen.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/EquipRuleTable.h"
#include "Units/ItemTable.h"
#include "Units/PartyUnitGroup.h"

namespace {

using combat::AddClamped;

constexpr int kWeaponSlot = 0;
constexpr int kArmourSlot = 1;
constexpr int kFirstAccessory = 2;
constexpr int kSecondAccessory = 3;
constexpr int kCarriedSlots = UNIT_ITEM_SLOTS - INVENTORY_FIRST_CARRIED;

void MoveSlot(PLNODE& u, int from, int to) {
    u.items[to] = u.items[from];
    u.wornGains[to] = u.wornGains[from];
    u.items[from] = 0;
    u.wornGains[from] = {};
}

void EmptySlot(PLNODE& u, int slot) {
    u.items[slot] = 0;
    u.wornGains[slot] = {};
}

// One pass closes the single gap that one operation leaves.
void Pack(PLNODE& u) {
    if (!HoldsItem(u.items[kFirstAccessory]) && HoldsItem(u.items[kSecondAccessory])) MoveSlot(u, kSecondAccessory, kFirstAccessory);
    for (int s = INVENTORY_FIRST_CARRIED; s < UNIT_ITEM_SLOTS - 1; ++s)
        if (!HoldsItem(u.items[s])) MoveSlot(u, s + 1, s);
}

// The bonus that stat codes 14 to 18 raise, and its copy on the screen.
struct BonusField {
    int32_t PLNODE::*unit;
    int32_t CharInfoSlot::*copy;
};

const BonusField* BonusOf(int code) {
    static const BonusField kFields[] = {
        {&PLNODE::bonusAttack, &CharInfoSlot::bonusAttack},
        {&PLNODE::bonusDefence, &CharInfoSlot::bonusDefence},
        {&PLNODE::bonusIntelligence, &CharInfoSlot::bonusIntelligence},
        {&PLNODE::bonusMagicResistance, &CharInfoSlot::bonusMagicResistance},
        {&PLNODE::bonusAgility, &CharInfoSlot::bonusAgility},
    };
    if (code < STAT_ATTACK || code > STAT_AGILITY) return nullptr;
    return &kFields[code - STAT_ATTACK];
}

// The slot that wearing the item fills, or -1 when the member may not wear it. Any member
// wears any accessory; weapons and armour follow the roster slot's ranges, and type 1 may
// also wear armour 212 and 213.
int WornSlotFor(const PLNODE& u, int itemId) {
    const ItemCategory category = CategoryOfItem(itemId);
    const int slot = RosterSlotOfType(u.type);
    if (category == ITEM_ACCESSORY) return HoldsItem(u.items[kFirstAccessory]) ? kSecondAccessory : kFirstAccessory;
    if (category == ITEM_WEAPON) return WeaponFitsSlot(slot, itemId) ? kWeaponSlot : -1;
    const bool fits = ArmourFitsSlot(slot, itemId) || (u.type == 1 && (itemId == 212 || itemId == 213));
    return fits ? kArmourSlot : -1;
}

int PairCount(const ItemRecord& item) { return std::clamp(item.pairCount, 0, ITEM_PAIR_SLOTS); }

}  // namespace

int CharInfoScreen::PercentOf(int a, int p) { return combat::Trunc(a * (p / 100.0)); }

int CharInfoScreen::ChangeEquipment(int rosterSlot, int itemId, int position, int8_t operation) {
    // The screen keeps one copy per roster slot; positions name slots 1 to 10 (0: from outside).
    if (rosterSlot < 0 || rosterSlot >= ROSTER_SLOTS || position < 0 || position > UNIT_ITEM_SLOTS) return 0;
    int type = TypeOfRosterSlot(rosterSlot);
    if (type < 0) type = rosterSlot;
    const LPPLNODE member = combat::PartyMemberOfType(type);
    if (member == nullptr) return 0;
    PLNODE& u = *member;
    CharInfoSlot& copy = slotCopies[rosterSlot];

    int free = 0;
    while (free < kCarriedSlots && HoldsItem(u.items[INVENTORY_FIRST_CARRIED + free])) ++free;
    const int source = position - 1;
    int32_t replaced = 0;
    WornGain replacedGain;
    int worn = -1;

    switch (operation) {
    case EQUIP_WEAR: {
        worn = WornSlotFor(u, itemId);
        if (worn < 0) return 0;
        if (HoldsItem(u.items[worn])) {
            // The replaced item takes the new one's place; an item from outside has none.
            if (position == 0) return 0;
            replaced = u.items[worn];
            replacedGain = u.wornGains[worn];
            u.items[source] = replaced;
            u.wornGains[source] = {};
        }
        u.items[worn] = itemId;
        u.wornGains[worn] = {};
        if (position != 0 && !HoldsItem(replaced)) EmptySlot(u, source);
        break;
    }
    case EQUIP_CARRY:
        if (free == kCarriedSlots) return 0;
        u.items[INVENTORY_FIRST_CARRIED + free] = itemId;
        break;
    case EQUIP_TAKE_OFF:
        if (free == kCarriedSlots || position == 0) return 0;
        u.items[INVENTORY_FIRST_CARRIED + free] = itemId;
        replaced = u.items[source];
        replacedGain = u.wornGains[source];
        EmptySlot(u, source);
        break;
    case EQUIP_DISCARD:
        if (position == 0) return 0;
        if (position <= 4) {
            replaced = u.items[source];
            replacedGain = u.wornGains[source];
        }
        EmptySlot(u, source);
        break;
    default:
        break;
    }

    // What wearing adds is recorded on the slot before packing, which moves it with its item.
    if (operation == EQUIP_WEAR) {
        if (const ItemRecord* item = FindItem(itemId)) {
            WornGain& gain = u.wornGains[worn];
            gain.known = 1;
            for (int i = 0; i < PairCount(*item); ++i) {
                const ItemPair& pair = item->pairs[i];
                if (const BonusField* bonus = BonusOf(pair.code)) {
                    u.*bonus->unit = AddClamped(u.*bonus->unit, pair.value);
                    copy.*bonus->copy = u.*bonus->unit;
                } else if (pair.code == STAT_MAX_HP_PERCENT) {
                    const int32_t amount = PercentOf(u.maxHp, pair.value);
                    u.maxHp = AddClamped(u.maxHp, amount);
                    gain.maxHp = AddClamped(gain.maxHp, amount);
                    copy.maxHp = u.maxHp;
                } else if (pair.code == STAT_MAX_MP_PERCENT) {
                    const int32_t amount = PercentOf(u.maxMp, pair.value);
                    u.maxMp = AddClamped(u.maxMp, amount);
                    gain.maxMp = AddClamped(gain.maxMp, amount);
                    copy.maxMp = u.maxMp;
                }
            }
        }
    }

    Pack(u);
    std::copy(std::begin(u.items), std::end(u.items), copy.items);
    if (!HoldsItem(replaced)) return 1;

    const ItemRecord* item = FindItem(replaced);
    if (item == nullptr) return 1;
    // A recorded amount comes off whole, once; without one the percentage of the current
    // maximum does, pair by pair.
    bool hpTaken = false;
    bool mpTaken = false;
    for (int i = 0; i < PairCount(*item); ++i) {
        const ItemPair& pair = item->pairs[i];
        if (const BonusField* bonus = BonusOf(pair.code)) {
            u.*bonus->unit = AddClamped(u.*bonus->unit, -int64_t{pair.value});
            copy.*bonus->copy = u.*bonus->unit;
        } else if (pair.code == STAT_MAX_HP || pair.code == STAT_MAX_HP_PERCENT) {
            if (pair.code == STAT_MAX_HP_PERCENT && replacedGain.known != 0) {
                if (!hpTaken) u.maxHp = AddClamped(u.maxHp, -int64_t{replacedGain.maxHp});
                hpTaken = true;
            } else {
                u.maxHp = AddClamped(u.maxHp, -int64_t{PercentOf(u.maxHp, pair.value)});
            }
            copy.maxHp = u.maxHp;
        } else if (pair.code == STAT_MAX_MP || pair.code == STAT_MAX_MP_PERCENT) {
            if (pair.code == STAT_MAX_MP_PERCENT && replacedGain.known != 0) {
                if (!mpTaken) u.maxMp = AddClamped(u.maxMp, -int64_t{replacedGain.maxMp});
                mpTaken = true;
            } else {
                u.maxMp = AddClamped(u.maxMp, -int64_t{PercentOf(u.maxMp, pair.value)});
            }
            copy.maxMp = u.maxMp;
        }
    }
    return 1;
}
