/*
 * Holds the mouse state as zeroed globals for a poll to fill; keys are asked of the platform
 * directly.
 */
#include "Engine/InputState.h"

#include "Platform/Input.h"

MouseState gMouseState = {};
int32_t gMouseDX = 0;
int32_t gMouseDY = 0;
uint32_t gMouseLeft = 0;
uint32_t gMouseRight = 0;
uint32_t gMouseLeftPrev = 0;
uint32_t gMouseRightPrev = 0;

int32_t (*gPollInput)() = nullptr;

int IsKeyDown(int virtualKey) { return PlatKeyDown(virtualKey) ? 1 : 0; }
