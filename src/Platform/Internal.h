#pragma once
// What the pieces of the platform layer share among themselves; not for game code.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Settings.h"
#include "Platform/Video.h"

struct PlatWindow;

// Video.cpp
PlatPixelFormat PlatFormatFor(PlatFormatChoice choice);
void PlatMarkAllSurfacesLost();                            // the display was lost
void PlatSwapSurfacePixels(VideoSurface* a, VideoSurface* b);  // a flip (same size and pitch)
// Before a write into the surface: a surface sharing pixels gets its own again, a copy of the
// shared picture unless the write replaces every pixel.
void PlatPrepareWrite(VideoSurface* surface, bool replacesAll);
// The borrower shows the lender's pixels (same size and pitch) until either is written.
void PlatSharePixels(VideoSurface* lender, VideoSurface* borrower);

// VideoDisplay.cpp: the renderer lost its textures; the display counts as lost and is
// rebuilt at the next flip.
void PlatDisplayDeviceReset();

// Time.cpp: the headless clock, advanced only by a flip.
void PlatAdvanceVirtualClock(uint32_t milliseconds);

// MediaLoader.cpp: the media module's table, loaded on the first call; null without one.
struct PlatMediaModule;
const PlatMediaModule* PlatMediaModuleTable();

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

// MediaLoader.cpp, tests: look for the media module only at these paths (null: the normal
// search again); the next open searches anew.
void PlatMediaModuleOverride(const std::vector<std::string>* paths);

// The reset hooks of PlatReloadSettings.
void PlatResetFrames();
void PlatResetTrace();
void PlatResetClock();
void PlatResetInput();
void PlatResetMessages();
void PlatResetScript();
