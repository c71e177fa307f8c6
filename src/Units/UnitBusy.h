#pragma once
// Set by each unit group's draw while one of its units is in an action other than idle;
// cleared by the stage frame before the draws. A group starts a unit's turn only while it
// was 0 when the previous frame was drawn.
#include <cstdint>

extern int32_t gUnitBusy;

// The units' share of the stage-start reset.
void ResetUnitsStageState();
