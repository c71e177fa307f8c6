#pragma once
// Settings for tests, read once from the environment:
//   TAVRENIX_HEADLESS=1      no window or sound device, boxes only logged, a virtual clock
//   TAVRENIX_FRAMES=N        a destroy is posted after N frames
//   TAVRENIX_INPUT=FILE      scripted input, "FRAME EVENT ARGS" a line
//   TAVRENIX_DUMP=DIR        every flip written as DIR/frame-NNNNNN.bmp
//   TAVRENIX_DUMP_FRAMES=a,b only those frames
//   TAVRENIX_SEED=N          the random seed, in place of the time
//   TAVRENIX_TRACE=FILE      a plain-text event log, a line per event
#include <cstdint>
#include <optional>

bool PlatHeadless();
std::optional<uint32_t> PlatSeedSetting();

// The game tells the layer where a frame begins and ends: frame numbers (from 1) drive the
// scripted input, the dumps, the trace and TAVRENIX_FRAMES.
void PlatBeginFrame();
void PlatEndFrame();
uint32_t PlatFrameNumber();
// True in the frame that TAVRENIX_FRAMES names (its end posts the destroy).
bool PlatFrameLimitReached();

// One trace line "FRAME text"; nothing without TAVRENIX_TRACE.
bool PlatTraceEnabled();
void PlatTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
