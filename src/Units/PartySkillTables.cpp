/*
 * Finds an attack's row by linear search over the constant table.
 */
#include "Units/PartySkillTables.h"

const PartySkillRow* PartySkillOf(int32_t skill) {
    for (const PartySkillRow& row : PartySkillTable)
        if (row.skill == skill) return &row;
    return nullptr;
}
