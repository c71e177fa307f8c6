/*
 * Holds the busy flag the unit groups share, 0 between stages.
 */
#include "Units/UnitBusy.h"

int32_t gUnitBusy = 0;

void ResetUnitsStageState() { gUnitBusy = 0; }
