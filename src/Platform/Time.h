#pragma once
// Time: a 32-bit millisecond tick count that wraps, and calendar seconds.
// Headless: a virtual clock that only a flip advances (16 ms each).
#include <cstdint>

uint32_t PlatTickCount();
int64_t PlatCalendarSeconds();
// Sleeps (does nothing in headless mode).
void PlatSleep(uint32_t milliseconds);
