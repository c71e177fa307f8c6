#pragma once
// The mouse as relative motion and button bytes (0x80 = down), and the keyboard as levels.
#include <cstdint>

struct PlatWindow;
struct PlatMouse;

enum PlatInputResult : int32_t {
    PLAT_INPUT_OK = 0,
    PLAT_INPUT_LOST = -100,          // another program took the mouse: acquire again
    PLAT_INPUT_NOT_ACQUIRED = -101,
    PLAT_INPUT_FAILED = -102,
};

// Null when there is no mouse.
PlatMouse* PlatCreateMouse(PlatWindow* window);
void PlatReleaseMouse(PlatMouse* mouse);
// Acquired: SDL's relative mode with the system cursor hidden.
int32_t PlatAcquireMouse(PlatMouse* mouse);
int32_t PlatUnacquireMouse(PlatMouse* mouse);
// Motion since the last read and the button bytes (left, right, middle, x1).
int32_t PlatReadMouse(PlatMouse* mouse, int32_t* dx, int32_t* dy, int32_t* wheel, uint8_t buttons[4]);
// The level of a key (Windows virtual-key number) at the moment of the call.
bool PlatKeyDown(int virtualKey);
