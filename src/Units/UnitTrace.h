#pragma once
// The event-log lines of the units: "unit" when a unit joins its group, "walk" when a walk
// ends on its tile, "attack" and "death", each with the side ("party", "ally" or "enemy"),
// the character type and the tile.
#include <cstdint>

void TraceUnitEvent(const char* event, const char* side, int32_t type, int32_t col, int32_t row);
