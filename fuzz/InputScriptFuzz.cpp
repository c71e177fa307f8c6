// Scripted input (TAVRENIX_INPUT): the parser on the text, and a script it accepts loaded as the
// game loads it at start and played into the headless devices for a few frames, then by the
// headless wait, which jumps to each next scripted frame however far it lies.
#include <cstdlib>
#include <set>

#include "FuzzFile.h"
#include "InputScriptWriter.h"
#include "Platform/Headless.h"
#include "Platform/Input.h"
#include "Platform/ScriptedInput.h"
#include "Platform/Settings.h"
#include "Platform/Video.h"
#include "Platform/Window.h"

namespace {

PlatMouse* gMouse = nullptr;
VideoSurface* gSurface = nullptr;  // a surface for a lost display to mark

void WriteSeeds() {
    auto seed = [](const std::string& name, const InputScriptWriter& script) {
        WriteFuzzSeed(name, std::vector<uint8_t>(script.Text().begin(), script.Text().end()));
    };
    seed("title-clicks", InputScriptWriter()
                             .Comment("the title, then the first menu entry")
                             .Move(2, 320, 240)
                             .Click(3)
                             .Move(5, -40, 12)
                             .Click(6, "right")
                             .Press(8, "enter")
                             .Press(9, "f10"));
    seed("every-event", InputScriptWriter()
                            .Press(1, "escape")
                            .Press(1, "space")
                            .Event(2, "activate 0")
                            .Event(3, "activate 1")
                            .Event(4, "lose-input")
                            .Event(4, "lose-display")
                            .Move(5, 65535, -65535)
                            .Press(4294967294u, "f7"));
    seed("out-of-order", InputScriptWriter().Click(40, "left").Press(7, "up").Move(1, -3, 4).Press(12, "down"));
}

// One frame as the game spends it: the mouse polled (acquired again when lost), a few keys read.
void PlayFrame() {
    int32_t dx = 0, dy = 0, wheel = 0;
    uint8_t buttons[4] = {};
    if (PlatReadMouse(gMouse, &dx, &dy, &wheel, buttons) != PLAT_INPUT_OK) {
        PlatAcquireMouse(gMouse);
        PlatReadMouse(gMouse, &dx, &dy, &wheel, buttons);
    }
    for (int key : {0x0D, 0x1B, 0x20, 0x25, 0x79}) PlatKeyDown(key);
}

void DrainMessages() {
    PlatMessage message;
    while (PlatPeekMessage(&message)) PlatGetMessage(&message);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    setenv("TAVRENIX_HEADLESS", "1", 1);
    setenv("TAVRENIX_INPUT", FuzzFile(nullptr, 0, ".input").c_str(), 1);
    PlatReloadSettings();
    gMouse = PlatCreateMouse(PlatCreateWindow("Tavrenix", nullptr));
    gSurface = PlatCreateSurface(4, 4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptEvent> events;
    std::string error;
    // A script the parser refuses ends the game at start with its message.
    if (!ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
        if (error.empty() || !events.empty()) std::abort();
        return 0;
    }
    FuzzFile(data, size, ".input");
    PlatReloadSettings();  // reads and sorts the script, every device and counter afresh
    PlatAcquireMouse(gMouse);
    for (int frame = 0; frame < 8; ++frame) {
        PlatBeginFrame();
        PlayFrame();
        PlatEndFrame();
        DrainMessages();
    }
    // Each wait applies the next pending frame; one more would close the window, with a line.
    std::set<uint32_t> later;
    for (const ScriptEvent& e : events)
        if (e.frame > 8) later.insert(e.frame);
    for (std::size_t wait = 0; wait < later.size() && wait < 24; ++wait) {
        PlatWaitMessage();
        PlayFrame();
        DrainMessages();
    }
    return 0;
}
