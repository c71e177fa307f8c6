#pragma once
// The game shell started headless for a test: settings reloaded with an input script (no
// trace, no frame limit) and the main window open, in a scratch folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/FatalError.h"
#include "Platform/Settings.h"
#include "Platform/Window.h"
#include "Shell/AppShell.h"
#include "TestSupport.h"

class ShellTest : public ::testing::Test {
protected:
    // Callers close the display and the input first where they were open.
    void OpenShell(const std::string& script) {
        const auto path = dir_ / "input.txt";
        testsupport::WriteFile(path, script);
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_INPUT", path.c_str(), 1);
        unsetenv("TAVRENIX_TRACE");
        unsetenv("TAVRENIX_FRAMES");
        PlatReloadSettings();
        gMainWnd = nullptr;  // the reload closed the windows
        ASSERT_EQ(CreateMainWindow(), 1);
    }
    // Drops the input script; the reload closes the windows again.
    void CloseShell() {
        unsetenv("TAVRENIX_INPUT");
        PlatReloadSettings();
        gMainWnd = nullptr;
    }

    testsupport::TempDir dir_;
};
