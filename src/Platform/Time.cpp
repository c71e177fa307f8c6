// The millisecond tick count (monotonic, wrapping at 32 bits) and calendar seconds; in
// headless mode a virtual clock that only flips advance, so runs repeat exactly.
#include "Platform/Time.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "Platform/Headless.h"
#include "Platform/Internal.h"

namespace {
uint32_t gVirtualMs = 0;
}

uint32_t PlatTickCount() {
    if (PlatHeadless()) return gVirtualMs;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int64_t PlatCalendarSeconds() { return int64_t(std::time(nullptr)); }

void PlatSleep(uint32_t milliseconds) {
    if (PlatHeadless()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PlatAdvanceVirtualClock(uint32_t milliseconds) { gVirtualMs += milliseconds; }

void PlatResetClock() { gVirtualMs = 0; }
