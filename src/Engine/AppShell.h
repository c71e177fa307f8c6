#pragma once
// The program's entry, its main window and message loop, the fatal-error report, and input.
#include <cstdint>

struct PlatWindow;
struct PlatMouse;

// Keys the game asks for, by their Windows virtual-key numbers.
enum GameKey : int {
    KEY_RETURN = 0x0D,
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_F1 = 0x70,
    KEY_F2 = 0x71,
    KEY_F3 = 0x72,
    KEY_F4 = 0x73,
    KEY_F5 = 0x74,
    KEY_F6 = 0x75,
    KEY_F7 = 0x76,
    KEY_F10 = 0x79,
};

struct MouseState {
    int32_t x, y, wheel;
    uint8_t buttons[4];  // 0x80 = down
};

extern PlatWindow* gMainWnd;
extern PlatMouse* lpMouse;  // null when there is no mouse device
extern int32_t gAppActive;
extern MouseState gMouseState;
extern int32_t gMouseDX, gMouseDY;
extern uint32_t gMouseLeft, gMouseRight;
extern uint32_t gMouseLeftPrev, gMouseRightPrev;

int WinMain(int argc, char** argv);
int CheckInstalled();
int CreateMainWindow();
intptr_t MainWndProc(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam);
int FatalError(const char* message);
// The program's exit status once any fatal error was reported (the teardown's quit code is 0).
constexpr int EXIT_AFTER_FATAL_ERROR = 3;
int InitInput();
int AcquireInput();
void ReleaseInput();
int32_t PollMouse();
int IsKeyDown(int virtualKey);
int32_t ParseLeadingNumber(const char* text, int32_t fallback);

// A click is a press edge: down this frame, up the frame before.
inline bool LeftClicked() { return gMouseLeft != 0 && gMouseLeftPrev == 0; }
inline bool RightClicked() { return gMouseRight != 0 && gMouseRightPrev == 0; }
