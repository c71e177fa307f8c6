#include "Stage/StageSequence.h"

#include "Platform/Headless.h"

int32_t gSequenceBusy = 0;
int32_t gPanelOffset[2] = {0, 0};
int32_t gPanelSpeed[2] = {0, 0};
int32_t gSequenceLoadOpen = 0;

void StartStageSequence(int8_t kind) { PlatTrace("sequence %d", kind); }
