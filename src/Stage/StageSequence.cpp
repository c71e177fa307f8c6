#include "Stage/StageSequence.h"

int32_t gSequenceBusy = 0;
int32_t gPanelOffset[2] = {0, 0};
int32_t gPanelSpeed[2] = {0, 0};
int32_t gSequenceLoadOpen = 0;
