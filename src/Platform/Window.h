#pragma once
// The main window, its message queue, message boxes and debug output.
#include <cstdint>

struct PlatWindow;

// The message kinds the game uses.
enum PlatMessageKind : uint32_t {
    PLAT_MSG_NONE = 0,
    PLAT_MSG_ACTIVATE = 1,  // wParam: non-zero = active
    PLAT_MSG_DESTROY = 2,
    PLAT_MSG_QUIT = 3,      // wParam: exit code
    PLAT_MSG_CLOSE = 4,
};

struct PlatMessage {
    PlatWindow* window = nullptr;
    uint32_t kind = PLAT_MSG_NONE;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using PlatWndProc = intptr_t (*)(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam);

// Null on failure. Focus changes and minimising arrive as PLAT_MSG_ACTIVATE, a window close
// or SIGINT as PLAT_MSG_CLOSE, which the default procedure turns into the destroy path.
PlatWindow* PlatCreateWindow(const char* title, PlatWndProc proc);
// Messages still queued for the window are dropped with it.
void PlatDestroyWindow(PlatWindow* window);
void PlatShowWindow(PlatWindow* window);
void PlatSetFocus(PlatWindow* window);

// True when a message waits; it stays in the queue.
bool PlatPeekMessage(PlatMessage* message);
// Takes the next message, waiting for one; false when it is PLAT_MSG_QUIT.
bool PlatGetMessage(PlatMessage* message);
// Blocks until a message waits (returns at once in headless mode).
void PlatWaitMessage();
intptr_t PlatDispatchMessage(const PlatMessage* message);
intptr_t PlatDefWindowProc(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam);
void PlatPostMessage(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam);
void PlatPostQuit(int exitCode);

enum PlatBoxIcon { PLAT_ICON_STOP, PLAT_ICON_QUESTION, PLAT_ICON_INFO };
// A blocking box with an OK button; title and text (UTF-8) also go to stderr.
// Headless: only logged, never blocks.
void PlatMessageBox(PlatWindow* owner, const char* text, const char* title, PlatBoxIcon icon);
// The debugger output: stderr.
void PlatDebugOutput(const char* text);
