#include "Units/UnitBusy.h"

int32_t gUnitBusy = 0;
