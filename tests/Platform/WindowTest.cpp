#include "Platform/Window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "Platform/Headless.h"
#include "PlatformEnv.h"
#include "TestSupport.h"

namespace {

std::vector<uint32_t> gSeen;

intptr_t RecordingProc(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam) {
    gSeen.push_back(kind);
    return PlatDefWindowProc(window, kind, wParam, lParam);
}

// Takes and dispatches what is queued, as the main loop does; the quit code or -1.
int Drain() {
    PlatMessage m;
    while (PlatPeekMessage(&m)) {
        if (!PlatGetMessage(&m)) return int(m.wParam);
        PlatDispatchMessage(&m);
    }
    return -1;
}

}  // namespace

TEST(Window, QueueOrderCloseAndQuit) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    gSeen.clear();
    PlatWindow* w = PlatCreateWindow("Tavrenix", RecordingProc);
    ASSERT_NE(w, nullptr);

    // The application is active from the start: an activate waits, and peeking leaves it there.
    PlatMessage m;
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_ACTIVATE));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_ACTIVATE));

    // A close becomes a destroy through the default procedure, queued behind what was there.
    PlatPostMessage(w, PLAT_MSG_CLOSE, 0, 0);
    PlatPostMessage(w, PLAT_MSG_ACTIVATE, 0, 0);
    EXPECT_EQ(Drain(), -1);
    EXPECT_EQ(gSeen, (std::vector<uint32_t>{PLAT_MSG_ACTIVATE, PLAT_MSG_CLOSE, PLAT_MSG_ACTIVATE, PLAT_MSG_DESTROY}));

    PlatPostQuit(7);
    PlatPostMessage(w, PLAT_MSG_ACTIVATE, 1, 0);
    ASSERT_FALSE(PlatGetMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    ASSERT_TRUE(PlatGetMessage(&m));  // what follows the quit stays in order
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_ACTIVATE));
}

// A destroy posted during a frame is not handled by a message box shown later in that frame:
// it waits for the main loop, so the teardown never runs inside the frame.
TEST(Window, DestroyStaysQueuedWhileABoxIsShown) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    gSeen.clear();
    PlatWindow* w = PlatCreateWindow("Tavrenix", RecordingProc);
    Drain();
    gSeen.clear();

    PlatBeginFrame();
    PlatPostMessage(w, PLAT_MSG_DESTROY, 0, 0);
    ::testing::internal::CaptureStderr();
    PlatMessageBox(w, "첫 번째\n오류", "Tavrenix", PLAT_ICON_STOP);
    PlatMessageBox(w, "second", "Tavrenix", PLAT_ICON_STOP);
    std::string err = ::testing::internal::GetCapturedStderr();
    PlatEndFrame();
    EXPECT_TRUE(gSeen.empty());
    EXPECT_NE(err.find("Tavrenix: 첫 번째\n오류\n"), std::string::npos);
    EXPECT_NE(err.find("Tavrenix: second\n"), std::string::npos);

    PlatMessage m;
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_DESTROY));
    Drain();
    EXPECT_EQ(gSeen, (std::vector<uint32_t>{PLAT_MSG_DESTROY}));
}

// Ctrl-C closes the game the way its window's close box does: through the destroy path.
TEST(Window, InterruptBecomesCloseThenDestroy) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    gSeen.clear();
    PlatCreateWindow("Tavrenix", RecordingProc);
    Drain();
    gSeen.clear();
    std::raise(SIGINT);
    EXPECT_EQ(Drain(), -1);
    EXPECT_EQ(gSeen, (std::vector<uint32_t>{PLAT_MSG_CLOSE, PLAT_MSG_DESTROY}));
}

// Headless waiting never blocks; with no input left to come, the run is closed instead of hanging.
TEST(Window, HeadlessWaitWithNothingLeftCloses) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    PlatWindow* w = PlatCreateWindow("Tavrenix", RecordingProc);
    Drain();
    ::testing::internal::CaptureStderr();
    PlatWaitMessage();
    ::testing::internal::GetCapturedStderr();
    PlatMessage m;
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_CLOSE));
    EXPECT_EQ(m.window, w);
}

// The frame limit posts the destroy at the end of frame N; trace lines carry the frame number.
TEST(Headless, FrameLimitAndTrace) {
    testsupport::TempDir dir;
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"},
                     {"TAVRENIX_FRAMES", "2"},
                     {"TAVRENIX_SEED", "12345"},
                     {"TAVRENIX_TRACE", (dir / "trace.txt").string()}});
    PlatWindow* w = PlatCreateWindow("Tavrenix", RecordingProc);
    Drain();
    EXPECT_EQ(PlatSeedSetting(), std::optional<uint32_t>(12345));
    EXPECT_TRUE(PlatTraceEnabled());
    PlatTrace("start");
    PlatBeginFrame();
    PlatTrace("mode %d %d", 1, 2);
    PlatEndFrame();
    PlatMessage m;
    EXPECT_FALSE(PlatPeekMessage(&m));
    PlatBeginFrame();
    PlatTrace("fatal %s", "two\nlines\n");
    PlatEndFrame();
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_DESTROY));
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(PlatFrameNumber(), 2u);
    EXPECT_EQ(testsupport::ReadFile(dir / "trace.txt"), "0 start\n1 mode 1 2\n2 fatal two\\nlines\n");
}

TEST(Headless, NothingIsTracedWithoutTheSetting) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    EXPECT_FALSE(PlatTraceEnabled());
    EXPECT_EQ(PlatSeedSetting(), std::nullopt);
    PlatTrace("mode %d %d", 1, 2);  // does nothing, and must not fail
}

TEST(HeadlessDeathTest, MalformedSettingsAreClearErrors) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"TAVRENIX_FRAMES", "ten"}, {"TAVRENIX_FRAMES", "0"}, {"TAVRENIX_SEED", "-1"},
                 {"TAVRENIX_PIXEL_FORMAT", "888"}, {"TAVRENIX_DUMP_FRAMES", "1,,2"}};
    for (const auto& c : cases) {
        setenv(c.name, c.value, 1);
        EXPECT_EXIT(PlatReloadSettings(), ::testing::ExitedWithCode(2), c.name);
        unsetenv(c.name);
    }
    PlatReloadSettings();
}
