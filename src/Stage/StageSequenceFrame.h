#pragma once
// One frame of a running stage sequence (gBattleCommand BCMD_STAGE_SEQUENCE).
#include <cstdint>

// Non-zero when the sequence has drawn the whole frame; 0 when the battle frame follows.
int32_t RunStageSequence();
