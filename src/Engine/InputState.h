#pragma once
// The mouse and keys as the scenes read them: the state the shell's input layer polls once
// per frame, and the keyboard as levels.
#include <cstdint>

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

extern MouseState gMouseState;
extern int32_t gMouseDX, gMouseDY;
extern uint32_t gMouseLeft, gMouseRight;
extern uint32_t gMouseLeftPrev, gMouseRightPrev;

int IsKeyDown(int virtualKey);

// The shell's mouse poll, for loops that run outside the game frame (the movie player);
// null until the input layer is up.
extern int32_t (*gPollInput)();

// A screen's cursor moved by this frame's motion and kept within low..high. The sum is taken
// in 64 bits, so no motion, however large, can overflow it.
inline int32_t MovedCursor(int32_t position, int32_t delta, int32_t low, int32_t high) {
    const int64_t moved = static_cast<int64_t>(position) + delta;
    return static_cast<int32_t>(moved < low ? low : moved > high ? high : moved);
}

// A click is a press edge: down this frame, up the frame before.
inline bool LeftClicked() { return gMouseLeft != 0 && gMouseLeftPrev == 0; }
inline bool RightClicked() { return gMouseRight != 0 && gMouseRightPrev == 0; }
