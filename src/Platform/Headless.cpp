// Frame bookkeeping for the test settings: the frame counter, the scripted input of each
// frame, the frame limit, and the trace log.
#include "Platform/Headless.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Platform/Internal.h"
#include "Platform/Window.h"

namespace {

uint32_t gFrame = 0;
bool gLimitPosted = false;
FILE* gTrace = nullptr;
bool gTraceFailed = false;

}  // namespace

void PlatBeginFrame() {
    ++gFrame;
    PlatApplyScriptFrame(gFrame);
}

// Frames nest (a movie's pictures are frames inside the game frame that plays it), so the
// counter can pass the limit before the outer frame ends: the destroy goes out once, at the
// first end of a frame at or past it.
void PlatEndFrame() {
    const auto& frames = PlatGetSettings().frames;
    if (frames && gFrame >= *frames && !gLimitPosted) {
        gLimitPosted = true;
        PlatPostMessage(PlatMainWindowHandle(), PLAT_MSG_DESTROY, 0, 0);
    }
}

uint32_t PlatFrameNumber() { return gFrame; }

bool PlatFrameLimitReached() {
    const auto& frames = PlatGetSettings().frames;
    return frames && gFrame >= *frames;
}

void PlatResetFrames() {
    gFrame = 0;
    gLimitPosted = false;
}

bool PlatTraceEnabled() { return !PlatGetSettings().tracePath.empty() && !gTraceFailed; }

void PlatTrace(const char* format, ...) {
    if (!PlatTraceEnabled()) return;
    if (!gTrace) {
        gTrace = std::fopen(PlatGetSettings().tracePath.c_str(), "w");
        if (!gTrace) {
            std::fprintf(stderr, "Tavrenix: cannot write the trace file %s\n", PlatGetSettings().tracePath.c_str());
            gTraceFailed = true;
            return;
        }
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    // One event a line: a line break inside the text (a fatal message) is written as "\n".
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string line = std::to_string(gFrame) + " ";
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), gTrace);
    std::fflush(gTrace);  // a test reads it while or after the program ends, however it ends
}

void PlatResetTrace() {
    if (gTrace) std::fclose(gTrace);
    gTrace = nullptr;
    gTraceFailed = false;
}
