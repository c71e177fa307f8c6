/*
 * Tests an item id against the inclusive id ranges in a slot's row, two for weapons and one for
 * armour, refusing slots without a row.
 */
#include "Units/EquipRuleTable.h"

bool WeaponFitsSlot(int slot, int itemId) {
    if (slot < 0 || slot >= EQUIP_RULE_ROWS) return false;
    const EquipRule& rule = EquipRuleTable[slot];
    return (itemId >= rule.weaponAFirst && itemId <= rule.weaponALast) ||
           (itemId >= rule.weaponBFirst && itemId <= rule.weaponBLast);
}

bool ArmourFitsSlot(int slot, int itemId) {
    if (slot < 0 || slot >= EQUIP_RULE_ROWS) return false;
    const EquipRule& rule = EquipRuleTable[slot];
    return itemId >= rule.armourFirst && itemId <= rule.armourLast;
}
