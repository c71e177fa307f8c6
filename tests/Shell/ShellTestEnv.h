#pragma once
// The game shell started headless for a test: settings reloaded with an input script (no
// trace, no frame limit) and the main window open, in a scratch folder of its own; for the
// game-mode tests also the display and the mouse, as the game starts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Platform/Settings.h"
#include "Platform/Time.h"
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
    // The shell opened on the script with the display (640x480, 16 bits) and the mouse open,
    // the virtual clock read, no button down and no stage chosen.
    void StartGameShell(const std::string& script) {
        ShutdownDisplay();
        ReleaseInput();
        ASSERT_NO_FATAL_FAILURE(OpenShell(script));
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
        gAppActive = 1;
        ASSERT_EQ(InitInput(), 1);
        gLastTick = PlatTickCount();
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gStage = gNextStage = gStageCounter = gStageOverride = gAltCostume = 0;
        gFinalRoute = 0;
    }
    // Drops the input script; the reload closes the windows again.
    void CloseShell() {
        unsetenv("TAVRENIX_INPUT");
        PlatReloadSettings();
        gMainWnd = nullptr;
    }

    testsupport::TempDir dir_;
};
