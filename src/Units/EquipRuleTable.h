#pragma once
// Which weapons and armour each roster slot may wear: two weapon id ranges and one armour range.
#include <cstdint>

constexpr int EQUIP_RULE_ROWS = 15;

struct EquipRule {
    int32_t weaponAFirst, weaponALast;
    int32_t weaponBFirst, weaponBLast;
    int32_t armourFirst, armourLast;
};

extern const EquipRule EquipRuleTable[EQUIP_RULE_ROWS];

// False for a slot outside 0 to 14.
bool WeaponFitsSlot(int slot, int itemId);
bool ArmourFitsSlot(int slot, int itemId);
