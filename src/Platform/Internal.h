#pragma once
// What the pieces of the platform layer share among themselves; not for game code.
#include <cstdint>

#include "Platform/Settings.h"
#include "Platform/Video.h"

struct PlatWindow;

// Video.cpp
PlatPixelFormat PlatFormatFor(PlatFormatChoice choice);
void PlatMarkAllSurfacesLost();                            // the display was lost
void PlatSwapSurfacePixels(VideoSurface* a, VideoSurface* b);  // a flip (same size and pitch)

// VideoDisplay.cpp: the renderer lost its textures; the display counts as lost and is
// rebuilt at the next flip.
void PlatDisplayDeviceReset();

// Time.cpp: the headless clock, advanced only by a flip.
void PlatAdvanceVirtualClock(uint32_t milliseconds);

// Window.cpp
PlatWindow* PlatMainWindowHandle();  // the first window created, null before
void PlatPumpEvents();               // SDL events into the queue and the input state
bool PlatWindowHasSdl();          // SDL video is running and the layer is not headless
struct SDL_Window* PlatSdlWindow(PlatWindow* window);

// Input.cpp: the device state that events and scripted input change.
void PlatInputMotion(int32_t dx, int32_t dy, int32_t wheel);
void PlatInputButton(int index, bool down);
void PlatInputKey(int virtualKey, bool down);
void PlatInputLose();  // another program took the mouse
void PlatInputFocus(bool focused);  // the window came to the foreground or left it
void PlatInputSuspendGrab();  // a message box needs the system cursor
void PlatInputResumeGrab();

// ScriptedInput.cpp
void PlatLoadInputScript();                // at start; a malformed script ends the program (exit 2)
void PlatApplyScriptFrame(uint32_t frame);  // the events of that frame
bool PlatApplyNextScriptFrame();           // headless wait: the next pending frame's events, false if none

// The reset hooks of PlatReloadSettings.
void PlatResetFrames();
void PlatResetTrace();
void PlatResetClock();
void PlatResetInput();
void PlatResetMessages();
void PlatResetScript();
