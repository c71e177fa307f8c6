// The input layer: the system mouse polled once per frame into the scenes' input state.
#include "Shell/AppShell.h"

#include "Platform/Input.h"

PlatMouse* lpMouse = nullptr;

int InitInput() {
    lpMouse = PlatCreateMouse(gMainWnd);
    if (lpMouse == nullptr) return 0;
    gPollInput = PollMouse;
    AcquireInput();
    gMouseDX = 0;
    gMouseDY = 0;
    return 1;
}

int AcquireInput() {
    if (lpMouse == nullptr) return 0;
    const int32_t result = gAppActive != 0 ? PlatAcquireMouse(lpMouse) : PlatUnacquireMouse(lpMouse);
    return result >= 0 ? 1 : 0;
}

void ReleaseInput() {
    if (lpMouse == nullptr) return;
    PlatUnacquireMouse(lpMouse);
    PlatReleaseMouse(lpMouse);
    lpMouse = nullptr;
    gPollInput = nullptr;
}

int32_t PollMouse() {
    if (lpMouse == nullptr) return 0;
    gMouseState.x = 0;
    gMouseState.y = 0;
    gMouseDX = 0;
    gMouseDY = 0;
    gMouseLeftPrev = gMouseLeft;
    gMouseRightPrev = gMouseRight;

    MouseState read = gMouseState;
    int32_t result = PlatReadMouse(lpMouse, &read.x, &read.y, &read.wheel, read.buttons);
    if (result >= 0) {
        gMouseState = read;
    } else if (result == PLAT_INPUT_LOST) {
        // Taken back in the same poll: this frame keeps zero motion and the last buttons.
        result = PlatAcquireMouse(lpMouse);
        if (result < 0) return result;
    }
    if (result < 0) return result;

    gMouseDX = gMouseState.x;
    gMouseDY = gMouseState.y;
    gMouseLeft = gMouseState.buttons[0];
    gMouseRight = gMouseState.buttons[1];
    return result;
}
