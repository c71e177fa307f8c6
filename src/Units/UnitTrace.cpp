#include "Units/UnitTrace.h"

#include "Platform/Headless.h"

void TraceUnitEvent(const char* event, const char* side, int32_t type, int32_t col, int32_t row) {
    PlatTrace("%s %s %d %d %d", event, side, type, col, row);
}
