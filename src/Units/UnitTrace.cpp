/*
 * Writes unit events as single trace lines, and nothing while tracing is off. The header's
 * templates find a unit's side through SideOf and pass plain numbers on to the functions here.
 */
#include "Units/UnitTrace.h"

#include "Platform/Headless.h"
#include "Units/PartyUnitGroup.h"

const char* UnitSideName(UnitSide side) {
    switch (side) {
    case UnitSide::Party: return "party";
    case UnitSide::Ally: return "ally";
    default: return "enemy";
    }
}

UnitSide SideOf(const PLNODE& unit) {
    if (gPartyUnitGroup != nullptr) {
        // Addresses are compared, not contents, so a copy of a party member's record counts as an
        // ally.
        for (const PLNODE* m : gPartyUnitGroup->units)
            if (m == &unit) return UnitSide::Party;
    }
    return UnitSide::Ally;
}

void TraceUnitEvent(const char* event, UnitSide side, int32_t type, int32_t col, int32_t row) {
    if (!PlatTraceEnabled()) return;
    PlatTrace("%s %s %d %d %d", event, UnitSideName(side), type, col, row);
}

void TraceAttack(UnitSide side, int32_t type, int32_t col, int32_t row, int32_t damage) {
    if (!PlatTraceEnabled()) return;
    // A hit for 0 damage is logged as 0, not as a miss.
    if (damage < 0) {
        PlatTrace("attack %s %d %d %d miss", UnitSideName(side), type, col, row);
    } else {
        PlatTrace("attack %s %d %d %d %d", UnitSideName(side), type, col, row, damage);
    }
}
