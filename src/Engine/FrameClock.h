#pragma once
// The frame clock: the tick of the last frame, the milliseconds since the one before, and
// the shared animation phase, all advanced once per frame before the mode step.
#include <cstdint>

extern uint32_t gLastTick;
extern uint32_t gFrameDelta;  // uncapped; consumers that need a cap apply their own
extern double gAnimPhase;     // 0 <= phase < 8

// Measures gFrameDelta against gLastTick and advances gAnimPhase by 0.007 per millisecond.
void AdvanceFrameClock(uint32_t now);
