// The mouse as an exclusive relative device (SDL's relative mode, cursor hidden while
// acquired) and the keyboard as levels by virtual-key number. Scripted input feeds the same state.
#include "Platform/Input.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "Platform/Headless.h"
#include "Platform/Internal.h"

struct PlatMouse {
    PlatWindow* window = nullptr;
};

namespace {

struct DeviceState {
    bool acquired = false;
    bool lost = false;     // taken away while acquired: the next read reports it
    bool focused = true;   // the window is in the foreground: only then can the mouse be acquired
    int32_t dx = 0, dy = 0, wheel = 0;
    bool down[4] = {};      // each button's level as its events left it
    bool pressed[4] = {};   // pressed since the last read
    bool released[4] = {};  // released since the last read
    bool reported[4] = {};  // the level the last read gave
    bool keys[256] = {};    // scripted key levels
};

DeviceState gState;

// Relative mode hides the cursor and reports motion past the screen edges. Where a video
// driver lacks it, the cursor is hidden and the window grabbed instead, which keeps the game
// playable (motion still arrives as relative steps).
void SetRelativeMode(bool on) {
    if (!PlatWindowHasSdl()) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) return;
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    if (SDL_Window* w = PlatSdlWindow(PlatMainWindowHandle())) SDL_SetWindowGrab(w, on ? SDL_TRUE : SDL_FALSE);
}

SDL_Scancode ScancodeFor(int virtualKey) {
    switch (virtualKey) {
        case 0x0D: return SDL_SCANCODE_RETURN;
        case 0x1B: return SDL_SCANCODE_ESCAPE;
        case 0x20: return SDL_SCANCODE_SPACE;
        case 0x25: return SDL_SCANCODE_LEFT;
        case 0x26: return SDL_SCANCODE_UP;
        case 0x27: return SDL_SCANCODE_RIGHT;
        case 0x28: return SDL_SCANCODE_DOWN;
        case 0x79: return SDL_SCANCODE_F10;
        default: break;
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x76) return SDL_Scancode(SDL_SCANCODE_F1 + (virtualKey - 0x70));
    return SDL_SCANCODE_UNKNOWN;
}

// A read gives each button's level, except that a press and release both made since the last
// read give "down" now (and "up" at the next read), and a release and press "up" now: the game
// polls levels once a frame, and a click shorter than a frame must not be lost.
uint8_t ReadButton(int i) {
    bool level = gState.down[i];
    if (!gState.reported[i] && gState.pressed[i]) level = true;
    else if (gState.reported[i] && gState.released[i]) level = false;
    gState.pressed[i] = gState.released[i] = false;
    gState.reported[i] = level;
    return level ? 0x80 : 0;
}

}  // namespace

PlatMouse* PlatCreateMouse(PlatWindow* window) {
    auto* m = new PlatMouse;
    m->window = window;
    return m;
}

void PlatReleaseMouse(PlatMouse* mouse) {
    if (!mouse) return;
    PlatUnacquireMouse(mouse);
    delete mouse;
}

namespace {

// The buttons as the system holds them now: a release made while another window had the
// mouse never reached us as an event.
void RereadButtons() {
    if (!PlatWindowHasSdl()) return;
    const Uint32 held = SDL_GetGlobalMouseState(nullptr, nullptr);
    const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    for (int i = 0; i < 4; ++i) gState.down[i] = (held & masks[i]) != 0;
}

}  // namespace

int32_t PlatAcquireMouse(PlatMouse* mouse) {
    if (!mouse) return PLAT_INPUT_FAILED;
    // An exclusive foreground device cannot be taken by a window in the background.
    if (!gState.focused) return PLAT_INPUT_FAILED;
    SetRelativeMode(true);
    // Acquiring starts afresh: motion made while the device was not ours is not reported, and
    // the buttons are read again.
    gState.acquired = true;
    gState.lost = false;
    gState.dx = gState.dy = gState.wheel = 0;
    RereadButtons();
    for (int i = 0; i < 4; ++i) gState.pressed[i] = gState.released[i] = false;
    return PLAT_INPUT_OK;
}

int32_t PlatUnacquireMouse(PlatMouse* mouse) {
    if (!mouse) return PLAT_INPUT_FAILED;
    SetRelativeMode(false);
    gState.acquired = false;
    gState.lost = false;
    return PLAT_INPUT_OK;
}

int32_t PlatReadMouse(PlatMouse* mouse, int32_t* dx, int32_t* dy, int32_t* wheel, uint8_t buttons[4]) {
    if (!mouse) return PLAT_INPUT_FAILED;
    PlatPumpEvents();
    if (gState.lost) return PLAT_INPUT_LOST;
    if (!gState.acquired) return PLAT_INPUT_NOT_ACQUIRED;
    if (dx) *dx = gState.dx;
    if (dy) *dy = gState.dy;
    if (wheel) *wheel = gState.wheel;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = ReadButton(i);
        if (buttons) buttons[i] = b;
    }
    gState.dx = gState.dy = gState.wheel = 0;
    return PLAT_INPUT_OK;
}

bool PlatKeyDown(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return false;
    if (gState.keys[virtualKey]) return true;
    if (!PlatWindowHasSdl()) return false;
    SDL_PumpEvents();  // the level at this moment; the events stay queued for the pump
    SDL_Scancode code = ScancodeFor(virtualKey);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (keys[code]) return true;
    return virtualKey == 0x0D && keys[SDL_SCANCODE_KP_ENTER];
}

namespace {

// Motion piles up between reads; the sums saturate rather than wrap.
void Accumulate(int32_t& sum, int32_t delta) {
    const int64_t v = static_cast<int64_t>(sum) + delta;
    sum = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

}  // namespace

void PlatInputMotion(int32_t dx, int32_t dy, int32_t wheel) {
    if (!gState.acquired) return;  // a device not acquired sees nothing
    Accumulate(gState.dx, dx);
    Accumulate(gState.dy, dy);
    Accumulate(gState.wheel, wheel);
}

void PlatInputButton(int index, bool down) {
    if (index < 0 || index >= 4 || gState.down[index] == down) return;
    gState.down[index] = down;
    (down ? gState.pressed : gState.released)[index] = true;
}

void PlatInputFocus(bool focused) { gState.focused = focused; }

void PlatInputKey(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256) gState.keys[virtualKey] = down;
}

void PlatInputLose() {
    if (!gState.acquired) return;
    SetRelativeMode(false);
    gState.acquired = false;
    gState.lost = true;
    gState.dx = gState.dy = gState.wheel = 0;
}

void PlatInputSuspendGrab() {
    if (gState.acquired) SetRelativeMode(false);
}

void PlatInputResumeGrab() {
    if (gState.acquired) SetRelativeMode(true);
}

void PlatResetInput() { gState = DeviceState{}; }
