#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/InputState.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"
#include "Platform/Input.h"
#include "Platform/Window.h"
#include "Shell/AppShell.h"
#include "Shell/GameMode.h"
#include "ShellTestEnv.h"
#include "Story/TitleMenu.h"
#include "TestSupport.h"

namespace {

// A headless shell with the mouse acquired, fed by an input script.
class AppShellTest : public ShellTest {
protected:
    void Start(const std::string& script = "") {
        ASSERT_NO_FATAL_FAILURE(OpenShell(script));
        gAppActive = 1;
        ASSERT_EQ(InitInput(), 1);
    }
    void TearDown() override {
        ReleaseInput();
        ShutdownDisplay();
        CloseShell();
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
    }
    // Polls as GameFrame does, frame by frame.
    void Frame() {
        PlatBeginFrame();
        PollMouse();
        PlatEndFrame();
    }
    // Every queued message kind, emptying the queue without dispatching.
    std::vector<uint32_t> TakeMessages() {
        std::vector<uint32_t> kinds;
        PlatMessage message;
        while (PlatPeekMessage(&message)) {
            PlatGetMessage(&message);
            kinds.push_back(message.kind);
        }
        return kinds;
    }
};

TEST_F(AppShellTest, HoldingAButtonGivesOneClick) {
    Start("2 down left\n5 up left\n7 down left\n3 down right\n4 up right\n");
    std::vector<int> left, right;
    for (int frame = 1; frame <= 8; ++frame) {
        Frame();
        left.push_back(LeftClicked() ? frame : 0);
        right.push_back(RightClicked() ? frame : 0);
    }
    EXPECT_EQ(left, (std::vector<int>{0, 2, 0, 0, 0, 0, 7, 0}));
    EXPECT_EQ(right, (std::vector<int>{0, 0, 3, 0, 0, 0, 0, 0}));
}

TEST_F(AppShellTest, MotionIsConstantForTheFrameAndStartsFromZero) {
    Start("2 move 5 -3\n2 move 1 1\n");
    Frame();
    EXPECT_EQ(gMouseDX, 0);
    Frame();
    EXPECT_EQ(gMouseDX, 6);
    EXPECT_EQ(gMouseDY, -2);
    Frame();
    EXPECT_EQ(gMouseDX, 0);
    EXPECT_EQ(gMouseDY, 0);
}

// Another program took the mouse: the same poll takes it back, with no motion and the
// buttons of the frame before, so no click appears from nothing.
TEST_F(AppShellTest, InputLossIsRecoveredWithoutMotionOrClick) {
    Start("1 down left\n2 move 4 4\n3 lose-input\n3 up left\n4 move 3 2\n");
    Frame();
    Frame();
    EXPECT_EQ(gMouseDX, 4);
    Frame();
    EXPECT_EQ(gMouseDX, 0);
    EXPECT_EQ(gMouseDY, 0);
    EXPECT_EQ(gMouseLeft, 0x80u);
    EXPECT_FALSE(LeftClicked());
    Frame();
    EXPECT_EQ(gMouseDX, 3);
    EXPECT_EQ(gMouseLeft, 0u);
}

// Presses and releases that both fall between two polls (a short tap) still give one click:
// pressed at the next poll, released at the one after; a release and press while held give
// a release and then a new click.
TEST_F(AppShellTest, ClicksShorterThanAFrameAreNotLost) {
    Start("2 down left\n2 up left\n4 down right\n6 up right\n6 down right\n8 down left\n8 up left\n8 down left\n");
    std::vector<int> left, right;
    std::vector<uint32_t> levels;
    for (int frame = 1; frame <= 9; ++frame) {
        Frame();
        left.push_back(LeftClicked() ? frame : 0);
        right.push_back(RightClicked() ? frame : 0);
        levels.push_back(gMouseLeft);
    }
    EXPECT_EQ(left, (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 8, 0}));
    EXPECT_EQ(levels, (std::vector<uint32_t>{0, 0x80, 0, 0, 0, 0, 0, 0x80, 0x80}));
    EXPECT_EQ(right, (std::vector<int>{0, 0, 0, 4, 0, 0, 7, 0, 0}));
}

// When the window is no longer in the foreground the mouse cannot be taken back: the poll
// returns the failure with no motion and the last buttons, and the next activation takes it.
TEST_F(AppShellTest, ReacquiringFailsWhileTheWindowIsInTheBackground) {
    Start("1 down left\n2 activate 0\n2 lose-input\n2 move 5 5\n2 up left\n4 activate 1\n5 move 1 2\n");
    Frame();
    ASSERT_EQ(gMouseLeft, 0x80u);
    PlatBeginFrame();
    EXPECT_EQ(PollMouse(), PLAT_INPUT_FAILED);
    PlatEndFrame();
    EXPECT_EQ(gMouseDX, 0);
    EXPECT_EQ(gMouseLeft, 0x80u);
    EXPECT_EQ(MainWndProc(gMainWnd, PLAT_MSG_ACTIVATE, 0, 0), 1);
    Frame();  // 3: inactive
    PlatBeginFrame();  // 4: active again; the release made in the background is read
    EXPECT_EQ(MainWndProc(gMainWnd, PLAT_MSG_ACTIVATE, 1, 0), 1);
    EXPECT_EQ(PollMouse(), PLAT_INPUT_OK);
    PlatEndFrame();
    EXPECT_EQ(gMouseLeft, 0u);
    Frame();
    EXPECT_EQ(gMouseDX, 1);
}

// Inactive, the mouse is given up: polls report no motion and keep the buttons.
TEST_F(AppShellTest, ActivationAcquiresAndReleasesTheMouse) {
    Start("1 down left\n2 move 9 9\n3 move 2 0\n");
    Frame();
    EXPECT_EQ(MainWndProc(gMainWnd, PLAT_MSG_ACTIVATE, 0, 0), 1);
    EXPECT_EQ(gAppActive, 0);
    PlatBeginFrame();
    EXPECT_EQ(PollMouse(), PLAT_INPUT_NOT_ACQUIRED);
    PlatEndFrame();
    EXPECT_EQ(gMouseDX, 0);
    EXPECT_EQ(gMouseLeft, 0x80u);
    MainWndProc(gMainWnd, PLAT_MSG_ACTIVATE, 1, 0);
    EXPECT_EQ(gAppActive, 1);
    Frame();
    EXPECT_EQ(gMouseDX, 2);
}

TEST_F(AppShellTest, NoMouseDeviceChangesNothing) {
    Start("1 down left\n");
    ReleaseInput();
    gMouseDX = 7;
    PlatBeginFrame();
    EXPECT_EQ(PollMouse(), 0);
    PlatEndFrame();
    EXPECT_EQ(gMouseDX, 7);
    EXPECT_EQ(gMouseLeft, 0u);
    EXPECT_EQ(AcquireInput(), 0);
    gMouseDX = 0;
}

TEST_F(AppShellTest, KeyIsALevelWhileHeld) {
    Start("2 keydown space\n5 keyup space\n3 keydown f10\n");
    std::vector<int> space;
    for (int frame = 1; frame <= 6; ++frame) {
        Frame();
        space.push_back(IsKeyDown(KEY_SPACE));
    }
    EXPECT_EQ(space, (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(IsKeyDown(KEY_F10), 1);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
}

TEST_F(AppShellTest, DestroyRunsTheTeardownAndPostsQuit) {
    Start();
    ASSERT_EQ(InitDisplay(640, 480, 16), 1);
    gTitleMenu = new TitleMenu;
    gCdPlayer = new CdPlayer;
    gSoundManager = new SoundManager;
    TakeMessages();
    MainWndProc(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
    EXPECT_EQ(gTitleMenu, nullptr);
    EXPECT_EQ(gCdPlayer, nullptr);
    EXPECT_EQ(gSoundManager, nullptr);
    EXPECT_EQ(lpDD, nullptr);
    EXPECT_EQ(lpBuffer, nullptr);
    EXPECT_EQ(lpMouse, nullptr);
    // A second destroy (two fatal errors in one frame) finds nothing left to release.
    MainWndProc(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
    PlatMessage message;
    ASSERT_TRUE(PlatPeekMessage(&message));
    EXPECT_FALSE(PlatGetMessage(&message));
    EXPECT_EQ(message.kind, PLAT_MSG_QUIT);
    EXPECT_EQ(message.wParam, 0u);
}

// The teardown waits for the main loop: FatalError only posts the destroy.
TEST_F(AppShellTest, FatalErrorDefersTheTeardown) {
    Start();
    ASSERT_EQ(InitDisplay(640, 480, 16), 1);
    TakeMessages();
    EXPECT_EQ(FatalError("Fail to load Hangul font."), 0);
    EXPECT_NE(lpDD, nullptr);
    EXPECT_NE(lpMouse, nullptr);
    EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{PLAT_MSG_DESTROY}));
}

TEST(AppShell, ParseLeadingNumber) {
    struct Case {
        const char* text;
        int32_t fallback;
        int32_t expected;
    };
    const Case cases[] = {
        {"abc123def", 7, 123},
        {"42", 7, 42},
        {"12a34", 7, 12},
        {"", 7, 7},
        {"none", 7, 7},
        {"0", 7, 7},
        {"x000", 5, 5},
        {"2147483647", 1, 2147483647},
        {"99999999999", 1, 999999999},  // reading stops before the digit that would overflow
        {nullptr, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingNumber(c.text, c.fallback), c.expected) << (c.text ? c.text : "(null)");
    }
}

// Installed means: the value "Version" exists and fits a 128-byte buffer with its NUL.
TEST(AppShell, CheckInstalled) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string file;
        int expected;
    };
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\n";
    const Case cases[] = {
        {"version", key + "Version=1.73\n", 1},
        {"127 bytes", key + "Version=" + std::string(127, '7') + "\n", 1},
        {"128 bytes", key + "Version=" + std::string(128, '7') + "\n", 0},
        {"no value", key + "Folder=/games\n", 0},
        {"other key", "[HKEY_LOCAL_MACHINE\\Software\\Other]\nVersion=1\n", 0},
        {"no file", "", 0},
    };
    for (const Case& c : cases) {
        const auto path = dir / (std::string(c.name) + ".ini");
        if (!c.file.empty()) testsupport::WriteFile(path, c.file);
        setenv("TAVRENIX_REGISTRY", path.c_str(), 1);
        EXPECT_EQ(CheckInstalled(), c.expected) << c.name;
    }
    unsetenv("TAVRENIX_REGISTRY");
}

}  // namespace
