#pragma once
// The character types: roster slot, movement and attack kind, hit effects, sounds, element and the
// Johab name and profile of every type that can stand on a map.
#include <cstdint>

constexpr int CHARACTER_TYPES = 146;        // rows 0 to 145
constexpr int CACHED_CHARACTER_TYPES = 145; // types 0 to 144 have a shared sprite set (enemies, allies)
constexpr int NO_ROSTER_SLOT = 99;

enum AttackPattern : int8_t {
    PATTERN_ADJACENT = 0,
    PATTERN_BOW = 1,    // reach 4, the hit flies as an arrow, counters at any distance
    PATTERN_SPEAR = 2,  // reach 2 in a straight line, strikes through to the tile behind
};

struct CharacterRecord {
    int8_t rosterSlot;  // 0 to 14 for party characters, else NO_ROSTER_SLOT
    int8_t flyer;
    int8_t noMelee;
    int8_t attackPattern;
    const char* name;     // Johab
    const char* profile;  // Johab, "^" breaks lines
    uint8_t hitEffectA;   // hit-spark kind of ATTACK_VARIANT_A
    uint8_t hitEffectB;   // hit-spark kind of ATTACK_VARIANT_B
    int8_t unused[2];     // carried in the data, read by no rule
    int8_t attackSound;
    int8_t hurtSound;
    int8_t stepSound;
    int8_t element;
};

extern const CharacterRecord CharacterTable[CHARACTER_TYPES];

// Checked lookup for types that come from files or scripts: null outside 0 to 145.
const CharacterRecord* FindCharacter(int type);

// The roster slot 0 to 14 of a party type, or -1 for any other type (and for ids outside the table).
int RosterSlotOfType(int type);

// The first type 0 to 139 whose roster slot is the given one, or -1 when none is.
int TypeOfRosterSlot(int slot);

// The character types drawn with the large walk cycle.
bool IsLargeSpriteType(int type);
