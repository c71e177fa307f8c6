#pragma once
// The main window and the fatal-error report, which every layer may call.
struct PlatWindow;

extern PlatWindow* gMainWnd;

// Shows the message in a box titled "Tavrenix", writes it to the debugger output and posts
// the destroy message to the main window, so the program ends when the message loop next
// runs; returns 0 and the caller carries on until then.
int FatalError(const char* message);
