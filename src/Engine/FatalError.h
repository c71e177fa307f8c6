#pragma once
// The main window and the fatal-error report, which every layer may call.
struct PlatWindow;

extern PlatWindow* gMainWnd;

// Shows the message in a box titled "Tavrenix", writes it to the debugger output and posts
// the destroy message to the main window, so the program ends when the message loop next
// runs; returns 0 and the caller carries on until then.
int FatalError(const char* message);

// Set by the first FatalError: the program then ends with EXIT_AFTER_FATAL_ERROR instead of
// the teardown's quit code 0, so a calling script can tell a failed run from a good one.
extern bool gFatalErrorReported;
constexpr int EXIT_AFTER_FATAL_ERROR = 3;
