#pragma once
// The items: consumables, the key item, accessories, weapons and armour, with their prices,
// effect pairs, elements and Johab texts.
#include <cstdint>

constexpr int ITEM_COUNT = 225;  // ids 0 to 224
constexpr int ITEM_PAIR_SLOTS = 7;
constexpr int CONSUMABLE_COUNT = 20;  // ids 0 to 19 are counted in the bag
constexpr int KEY_ITEM = 20;

// Codes of an item's effect pairs. As a consumable an item applies its first pair alone; worn
// equipment adds up the pairs of the four equipped slots (EquipAbility).
enum StatCode : int32_t {
    STAT_NONE = 0,
    STAT_HP = 1,               // consumable: HP + value, capped at max HP
    STAT_MP = 2,               // consumable: MP + value, capped at max MP
    STAT_FULL_RESTORE = 3,     // consumable: HP and MP to their maxima
    STAT_CURE_POISON = 4,
    STAT_CURE_CONFUSION = 5,
    STAT_CURE_FREEZE = 6,
    STAT_CURE_PARALYSIS = 7,
    STAT_CURE_ALL = 8,         // any status, back to idle
    STAT_MAX_HP = 9,
    STAT_MAX_MP = 10,
    STAT_LEVEL_UP = 11,
    STAT_MOVEMENT = 13,
    STAT_ATTACK = 14,
    STAT_DEFENCE = 15,
    STAT_INTELLIGENCE = 16,
    STAT_MAGIC_RESISTANCE = 17,
    STAT_AGILITY = 18,
    STAT_MAGIC_ABSORB = 19,
    STAT_ATTACK_ABSORB = 20,
    STAT_HP_REGEN = 21,
    STAT_MP_REGEN = 22,
    STAT_EVASION = 23,
    STAT_ACCURACY = 24,        // read by no rule
    STAT_PHYSICAL_DAMAGE = 25,
    STAT_MAGIC_DAMAGE = 26,
    STAT_CRITICAL = 27,
    STAT_DOUBLE_DAMAGE = 30,
    STAT_TWO_HITS = 31,
    STAT_DAMAGE_TAKEN = 32,
    STAT_GUARD = 33,
    STAT_COUNTER = 35,
    STAT_DRAIN = 42,
    STAT_EXTRA_GOLD = 44,
    STAT_EXTRA_EXP = 45,
    STAT_HP_STRIKE = 64,
    STAT_ATTACK_GROWTH = 65,
    STAT_MAX_HP_PERCENT = 66,
    STAT_MAX_MP_PERCENT = 67,
};

enum ItemCategory : int {
    ITEM_INVALID = 0,  // no item id
    ITEM_CONSUMABLE,   // 0..19, counted in the bag
    ITEM_KEY,          // 20, carried, never worn
    ITEM_ACCESSORY,    // 21..40, 214..219: equipment slots 2 and 3
    ITEM_WEAPON,       // 41..175, 208..211, 220..224: slot 0
    ITEM_ARMOUR,       // 176..207, 212..213: slot 1
};

struct ItemPair {
    int32_t code;
    int32_t value;
};

struct ItemRecord {
    int32_t id;  // equals the row index
    int32_t price;
    int32_t inflictStatus;  // UnitStatus a weapon inflicts on a hit
    int32_t pairCount;      // only the first pairCount pairs count
    ItemPair pairs[ITEM_PAIR_SLOTS];
    const char* name;  // Johab
    const char* text[3];
    int32_t element;  // armour: the wearer's defence element; weapon: the attack element
};

extern const ItemRecord ItemTable[ITEM_COUNT];

// Checked lookup for ids that come from files or scripts: null outside 0 to 224.
const ItemRecord* FindItem(int id);

ItemCategory CategoryOfItem(int id);

// The sum of the values of the counted pairs with the code; 0 when none has it.
int32_t ItemStat(const ItemRecord& item, int code);
