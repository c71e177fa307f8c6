// Scripted input: parsed once at start, applied frame by frame into the input state.
#include "Platform/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Platform/Files.h"
#include "Platform/Internal.h"
#include "Platform/Window.h"

namespace {

// Turns a text script into a list of events ordered by frame and replays them through the
// platform's input, message and display calls. PlatLoadInputScript reads the file, has
// ParseInputScript check it line by line and sorts the result into gEvents; an unreadable or
// malformed script ends the program. PlatApplyScriptFrame then moves gNext forward and passes each
// event that is due to Apply. The position never steps back except when the script is loaded again
// or reset.
constexpr int64_t kMaxMove = 65535;
constexpr std::size_t kMaxScriptBytes = std::size_t(64) << 20;  // a few million events

std::vector<ScriptEvent> gEvents;  // sorted by frame, file order kept within a frame
// Index of the first event not yet applied; it equals gEvents.size() when the script is used up.
// It must return to 0 whenever gEvents is replaced.
size_t gNext = 0;

// Takes an optional sign and decimal digits, nothing else. The digits are checked by hand because
// strtoll alone would skip leading blanks and read "12x" as 12. out is left untouched on failure.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    // strtoll reports overflow through errno but never clears it, so an older error would
    // otherwise look like a bad number.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Names match exactly, in lower case. No key in the table is negative, so -1 can stand for an
// unknown name.
int KeyByName(const std::string& name) {
    static const struct {
        const char* name;
        int key;
    } kKeys[] = {{"escape", 0x1B}, {"space", 0x20}, {"enter", 0x0D}, {"up", 0x26}, {"down", 0x28},
                 {"left", 0x25},   {"right", 0x27}, {"f1", 0x70},    {"f2", 0x71}, {"f3", 0x72},
                 {"f4", 0x73},     {"f5", 0x74},    {"f6", 0x75},    {"f7", 0x76}, {"f10", 0x79}};
    for (const auto& k : kKeys)
        if (name == k.name) return k.key;
    return -1;
}

// Parses one line's words after the frame; an empty result means success.
std::string ParseEvent(const std::vector<std::string>& w, ScriptEvent& ev) {
    const std::string& name = w[1];
    // Needs at least two words, or the unsigned subtraction would wrap; ParseInputScript checks
    // this before calling.
    size_t args = w.size() - 2;
    // Gives an empty string when the count fits, else the message, such as "down takes 1
    // argument". Each branch calls it before touching w[2] or w[3], which may not exist.
    auto want = [&](size_t n) { return args == n ? std::string() : name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"); };
    if (name == "move") {
        if (auto e = want(2); !e.empty()) return e;
        int64_t dx, dy;
        // A frame's motion from a real mouse is a few hundred units; the bound keeps every sum
        // the game makes of it far from overflowing.
        if (!ParseInt(w[2], -kMaxMove, kMaxMove, dx) || !ParseInt(w[3], -kMaxMove, kMaxMove, dy))
            return "move needs two whole numbers from -65535 to 65535";
        ev.kind = ScriptEventKind::Move;
        ev.a = int32_t(dx);
        ev.b = int32_t(dy);
    } else if (name == "down" || name == "up") {
        // As events, down and up are mouse buttons; the same words after keydown or keyup name
        // arrow keys.
        if (auto e = want(1); !e.empty()) return e;
        if (w[2] != "left" && w[2] != "right") return "unknown button \"" + w[2] + "\" (left or right)";
        ev.kind = name == "down" ? ScriptEventKind::ButtonDown : ScriptEventKind::ButtonUp;
        ev.a = w[2] == "left" ? 0 : 1;
    } else if (name == "keydown" || name == "keyup") {
        if (auto e = want(1); !e.empty()) return e;
        int key = KeyByName(w[2]);
        if (key < 0) return "unknown key \"" + w[2] + "\"";
        ev.kind = name == "keydown" ? ScriptEventKind::KeyDown : ScriptEventKind::KeyUp;
        ev.a = key;
    } else if (name == "activate") {
        if (auto e = want(1); !e.empty()) return e;
        if (w[2] != "0" && w[2] != "1") return "activate takes 0 or 1";
        ev.kind = ScriptEventKind::Activate;
        ev.a = w[2] == "1";
    } else if (name == "lose-input" || name == "lose-display") {
        if (auto e = want(0); !e.empty()) return e;
        ev.kind = name == "lose-input" ? ScriptEventKind::LoseInput : ScriptEventKind::LoseDisplay;
    } else {
        return "unknown event \"" + name + "\"";
    }
    return {};
}

// What a and b mean depends on the kind, as ParseEvent stored them; b is used for Move alone.
void Apply(const ScriptEvent& ev) {
    switch (ev.kind) {
        case ScriptEventKind::Move: PlatInputMotion(ev.a, ev.b, 0); break;
        case ScriptEventKind::ButtonDown: PlatInputButton(ev.a, true); break;
        case ScriptEventKind::ButtonUp: PlatInputButton(ev.a, false); break;
        case ScriptEventKind::KeyDown: PlatInputKey(ev.a, true); break;
        case ScriptEventKind::KeyUp: PlatInputKey(ev.a, false); break;
        case ScriptEventKind::Activate:
            // The focus change is made before the message is posted, so whoever takes the message
            // finds it already done.
            PlatInputFocus(ev.a != 0);
            PlatPostMessage(PlatMainWindowHandle(), PLAT_MSG_ACTIVATE, uintptr_t(ev.a), 0);
            break;
        case ScriptEventKind::LoseInput: PlatInputLose(); break;
        case ScriptEventKind::LoseDisplay: PlatLoseDisplay(); break;
    }
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Splitting into words would drop the carriage return anyway, but raw is also quoted in
        // the error message.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Extraction never yields an empty word, so w[0][0] exists. A '#' after leading blanks
        // starts a comment too.
        if (w.empty() || w[0][0] == '#') continue;
        std::string problem;
        ScriptEvent ev;
        ev.line = lineNo;
        int64_t frame;
        // ParseInt accepts signs, so "+5" would pass as 5 without the extra test. The upper limit
        // makes the later cast to uint32_t lossless.
        if (!ParseInt(w[0], 1, UINT32_MAX, frame) || w[0][0] == '+' || w[0][0] == '-')
            problem = "the frame must be a number from 1";
        else if (w.size() < 2)
            problem = "an event must follow the frame";
        else
            problem = ParseEvent(w, ev);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + problem + ": \"" + raw + "\"";
            events.clear();
            return false;
        }
        ev.frame = uint32_t(frame);
        events.push_back(ev);
    }
    return true;
}

void PlatLoadInputScript() {
    // PlatGetSettings calls this function on first use, which does not recurse because Load has
    // already set gLoaded.
    const std::string& path = PlatGetSettings().inputPath;
    gEvents.clear();
    gNext = 0;
    if (path.empty()) return;
    std::string text;
    std::string error;
    if (!PlatReadRegularFile(path, kMaxScriptBytes, text, error)) {
        std::fprintf(stderr, "Tavrenix: TAVRENIX_INPUT: cannot read %s: %s\n", path.c_str(), error.c_str());
        std::exit(2);
    }
    if (!ParseInputScript(text, gEvents, error)) {
        std::fprintf(stderr, "Tavrenix: TAVRENIX_INPUT %s: %s\n", path.c_str(), error.c_str());
        std::exit(2);
    }
    // Stability matters: a press and a release written for the same frame must keep their order,
    // or the button could end up held.
    std::stable_sort(gEvents.begin(), gEvents.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
}

// Using <= means that events of a skipped frame are applied late rather than lost: with events at
// 2 and 5, a call for 4 applies the first.
void PlatApplyScriptFrame(uint32_t frame) {
    while (gNext < gEvents.size() && gEvents[gNext].frame <= frame) Apply(gEvents[gNext++]);
}

// Jumps to the next frame that has events and applies all of them together; false means the script
// is used up.
bool PlatApplyNextScriptFrame() {
    if (gNext >= gEvents.size()) return false;
    PlatApplyScriptFrame(gEvents[gNext].frame);
    return true;
}

void PlatResetScript() {
    gEvents.clear();
    gNext = 0;
}
