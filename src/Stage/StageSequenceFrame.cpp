#include "Stage/StageSequenceFrame.h"

// Minimal until the stage sequences are built: nothing to draw, so the battle frame runs.
int32_t RunStageSequence() { return 0; }
