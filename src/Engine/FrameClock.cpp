#include "Engine/FrameClock.h"

uint32_t gLastTick = 0;
uint32_t gFrameDelta = 0;
double gAnimPhase = 0.0;

void AdvanceFrameClock(uint32_t now) {
    gFrameDelta = now - gLastTick;  // unsigned: right across a wrap of the tick count
    gLastTick = now;
    gAnimPhase += gFrameDelta * 0.007;
    if (gAnimPhase >= 8.0) gAnimPhase = 0.0;  // set to 0, not reduced by 8
}
