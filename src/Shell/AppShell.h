#pragma once
// The program's entry, its main window and message loop, and the input layer that polls
// the mouse into the state the scenes read (Engine/InputState.h).
#include <cstdint>

#include "Engine/FatalError.h"
#include "Engine/InputState.h"

struct PlatWindow;
struct PlatMouse;

extern PlatMouse* lpMouse;  // null when there is no mouse device
extern int32_t gAppActive;

int WinMain(int argc, char** argv);
int CheckInstalled();
int CreateMainWindow();
intptr_t MainWndProc(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam);
int InitInput();
int AcquireInput();
void ReleaseInput();
int32_t PollMouse();
int32_t ParseLeadingNumber(const char* text, int32_t fallback);
