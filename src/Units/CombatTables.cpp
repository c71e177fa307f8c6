/*
 * Linear searches through small tables, so row order matters only if an id is repeated.
 */
#include "Units/CombatTables.h"

double SkillFactorOf(int skill) {
    for (const SkillFactor& row : SkillFactorTable) {
        if (row.skill == skill) return row.factor;
    }
    return 1.0;
}

bool IsStatusImmune(int type) {
    for (int32_t t : StatusImmuneTypes) {
        if (t == type) return true;
    }
    return false;
}

// Does not consult StatusImmuneTypes; ask both for full immunity.
bool IsHoldImmune(int type) {
    for (int32_t t : HoldImmuneTypes) {
        if (t == type) return true;
    }
    return false;
}
