/*
 * Routes installer messages through a replaceable function pointer, which must not be null when
 * called.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {

void PrintMessage(const std::string& text) { std::fprintf(stderr, "update: %s\n", text.c_str()); }

}  // namespace

MessageBoxFn gMessageBox = PrintMessage;

void ShowMessageBox(const std::string& text) { gMessageBox(text); }
