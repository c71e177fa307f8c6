#include "Engine/FatalError.h"

#include <string>

#include "Platform/Headless.h"
#include "Platform/Window.h"

PlatWindow* gMainWnd = nullptr;
bool gFatalErrorReported = false;

int FatalError(const char* message) {
    gFatalErrorReported = true;
    const char* text = message != nullptr ? message : "";
    PlatSetFocus(gMainWnd);
    PlatMessageBox(gMainWnd, text, "Tavrenix", PLAT_ICON_STOP);
    // A debugger shows each output as a line of its own; stderr needs the line break.
    std::string line(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    PlatDebugOutput(line.c_str());
    PlatTrace("fatal %s", text);
    // The teardown runs when the main loop next takes messages, after the current frame.
    PlatPostMessage(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
    return 0;
}
