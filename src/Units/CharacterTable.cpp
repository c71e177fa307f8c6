/*
 * Looks up character types in both directions; lookups by type pass the range check of
 * FindCharacter, the reverse search scans the table itself.
 */
#include "Units/CharacterTable.h"

const CharacterRecord* FindCharacter(int type) {
    if (type < 0 || type >= CHARACTER_TYPES) return nullptr;
    return &CharacterTable[type];
}

int RosterSlotOfType(int type) {
    const CharacterRecord* row = FindCharacter(type);
    if (row == nullptr || row->rosterSlot < 0 || row->rosterSlot > 14) return -1;
    return row->rosterSlot;
}

// Pass 0 to 14 only: NO_ROSTER_SLOT would match the first row that holds it instead of giving -1.
int TypeOfRosterSlot(int slot) {
    for (int type = 0; type <= 139; ++type) {
        if (CharacterTable[type].rosterSlot == slot) return type;
    }
    return -1;
}

bool IsLargeSpriteType(int type) {
    switch (type) {
    case 7: case 68: case 71: case 72: case 75: case 76: case 77: case 78: case 79:
    case 83: case 84: case 86: case 87: case 112: case 113: case 114:
        return true;
    default:
        return false;
    }
}
