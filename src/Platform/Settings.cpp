// The environment settings, read once; a malformed value ends the program with a clear message.
#include "Platform/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Platform/Headless.h"
#include "Platform/Internal.h"

namespace {

// Reads the environment variables of the platform layer into one shared record. The first
// PlatGetSettings call fills it and then loads the input script; later calls return the same
// object. PlatReloadSettings fills it again and resets the state that grew out of the old values.
// An empty variable counts as unset, and a number, format or frame list that cannot be parsed ends
// the process with status 2.
PlatSettings gSettings;
bool gLoaded = false;

// Being noreturn, it lets callers use the parsed number after the check without another return
// path.
[[noreturn]] void BadSetting(const char* name, const char* value, const char* expected) {
    std::fprintf(stderr, "Tavrenix: %s=\"%s\" is not valid (expected %s)\n", name, value, expected);
    std::exit(2);
}

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// Only unset, empty or exactly "0" is off; "false" and "00" both switch the flag on.
bool Flag(const char* name) {
    const char* v = Env(name);
    return v && std::strcmp(v, "0") != 0;
}

bool ParseU32(const char* text, uint32_t& out) {
    // strtoull would accept blanks and a minus sign, turning "-1" into a huge value, so the first
    // character must be a digit.
    if (!text || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    // Three separate failures: beyond 64 bits, trailing characters, and beyond 32 bits, as with
    // 4294967296.
    if (errno || *end || v > 0xFFFFFFFFull) return false;
    out = uint32_t(v);
    return true;
}

std::optional<uint32_t> Number(const char* name) {
    const char* v = Env(name);
    if (!v) return std::nullopt;
    uint32_t n;
    if (!ParseU32(v, n)) BadSetting(name, v, "a decimal number");
    return n;
}

void Load() {
    // Starting from defaults keeps a reload from mixing old values in, above all in dumpFrames,
    // which is only added to.
    gSettings = PlatSettings{};
    gSettings.headless = Flag("TAVRENIX_HEADLESS");
    gSettings.windowed = Flag("TAVRENIX_WINDOWED");
    if (const char* f = Env("TAVRENIX_PIXEL_FORMAT")) {
        if (!std::strcmp(f, "565")) gSettings.pixelFormat = PlatFormatChoice::Rgb565;
        else if (!std::strcmp(f, "555")) gSettings.pixelFormat = PlatFormatChoice::Rgb555;
        else if (!strcasecmp(f, "bgr565")) gSettings.pixelFormat = PlatFormatChoice::Bgr565;
        else BadSetting("TAVRENIX_PIXEL_FORMAT", f, "565, 555 or bgr565");
    }
    gSettings.frames = Number("TAVRENIX_FRAMES");
    // A limit of 0 frames would mean no limit at all; unset is the way to ask for that.
    if (gSettings.frames && *gSettings.frames == 0) BadSetting("TAVRENIX_FRAMES", "0", "a frame count from 1");
    gSettings.seed = Number("TAVRENIX_SEED");
    if (const char* v = Env("TAVRENIX_INPUT")) gSettings.inputPath = v;
    if (const char* v = Env("TAVRENIX_DUMP")) gSettings.dumpDir = v;
    if (const char* v = Env("TAVRENIX_TRACE")) gSettings.tracePath = v;
    if (const char* v = Env("TAVRENIX_DUMP_FRAMES")) {
        // "a,b,c"; blanks around the numbers are allowed.
        std::string list = v;
        size_t pos = 0;
        // With <=, a trailing comma still yields an empty last item, which is refused. For "3, 7"
        // the items are "3" and " 7"; pos then becomes 5, past the size of 4, and the loop ends.
        while (pos <= list.size()) {
            size_t comma = list.find(',', pos);
            if (comma == std::string::npos) comma = list.size();
            std::string item = list.substr(pos, comma - pos);
            size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
            uint32_t n;
            if (a == std::string::npos || !ParseU32(item.substr(a, b - a + 1).c_str(), n))
                BadSetting("TAVRENIX_DUMP_FRAMES", v, "frame numbers separated by commas");
            gSettings.dumpFrames.insert(n);
            pos = comma + 1;
        }
    }
    // Must be set before PlatLoadInputScript runs, since that calls PlatGetSettings and would
    // otherwise load again without end.
    gLoaded = true;
}

}  // namespace

const PlatSettings& PlatGetSettings() {
    if (!gLoaded) {
        Load();
        PlatLoadInputScript();
    }
    return gSettings;
}

// The script is loaded last because PlatResetScript empties the event list. The record is assigned
// in place, so references already handed out see the new values.
void PlatReloadSettings() {
    Load();
    PlatResetFrames();
    PlatResetTrace();
    PlatResetClock();
    PlatResetInput();
    PlatResetMessages();
    PlatResetScript();
    PlatLoadInputScript();
}

bool PlatHeadless() { return PlatGetSettings().headless; }

// An empty result means no seed was given, which differs from a seed of 0.
std::optional<uint32_t> PlatSeedSetting() { return PlatGetSettings().seed; }
