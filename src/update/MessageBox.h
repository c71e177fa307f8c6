#pragma once
// Message boxes of the installer: an OK box titled with the program's file name. The dialog
// program points gMessageBox at its windowed form; without a display, and in the tests, the
// text goes elsewhere.
#include <string>

using MessageBoxFn = void (*)(const std::string& text);

// Where message boxes go; by default the text is written to stderr.
extern MessageBoxFn gMessageBox;

void ShowMessageBox(const std::string& text);
