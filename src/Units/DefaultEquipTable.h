#pragma once
// Equipment that a member rejoining the party late is given, by character type.
#include <cstdint>

struct DefaultEquipment {
    int32_t type;
    int32_t items[4];  // weapon, armour, two accessories (0 none)
};

constexpr int DEFAULT_EQUIPMENT_ROWS = 4;
extern const DefaultEquipment DefaultEquipTable[DEFAULT_EQUIPMENT_ROWS];

// The default equipment of a type, or null for a type without one.
const DefaultEquipment* FindDefaultEquipment(int type);
