/*
 * Tests scripted input from its text form to its effect on the devices. The first tests give text
 * straight to ParseInputScript; the others name a script file in TAVRENIX_INPUT, which is read
 * when the settings are reloaded. From then on PlatBeginFrame applies the events due in that
 * frame, and the tests look at the mouse, the keys, the message queue and a surface to see them.
 * The script must therefore be on disk before the reload.
 */
#include "Platform/ScriptedInput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Platform/Headless.h"
#include "Platform/Input.h"
#include "Platform/Video.h"
#include "Platform/Window.h"
#include "PlatformEnv.h"
#include "TestSupport.h"

TEST(ScriptedInput, ParsesEveryEvent) {
    std::vector<ScriptEvent> ev;
    std::string error;
    ASSERT_TRUE(ParseInputScript("# a comment\n"
                                 "1 move 5 -3\r\n"
                                 "\n"
                                 "  2   down left\n"
                                 "2 up right\n"
                                 "3 keydown f10\n"
                                 "3 keyup enter\n"
                                 "4 activate 0\n"
                                 "5 lose-input\n"
                                 "6 lose-display\n"
                                 "4294967295 move -65535 65535",
                                 ev, error))
        << error;
    ASSERT_EQ(ev.size(), 9u);
    EXPECT_EQ(ev[0].kind, ScriptEventKind::Move);
    EXPECT_EQ(ev[0].frame, 1u);
    EXPECT_EQ(ev[0].a, 5);
    EXPECT_EQ(ev[0].b, -3);
    EXPECT_EQ(ev[0].line, 2);
    EXPECT_EQ(ev[1].kind, ScriptEventKind::ButtonDown);
    // Buttons are numbered from 0: left is 0 and right is 1.
    EXPECT_EQ(ev[1].a, 0);
    EXPECT_EQ(ev[2].kind, ScriptEventKind::ButtonUp);
    EXPECT_EQ(ev[2].a, 1);
    EXPECT_EQ(ev[3].kind, ScriptEventKind::KeyDown);
    // Keys are stored as Windows virtual-key codes; 0x79 is F10.
    EXPECT_EQ(ev[3].a, 0x79);
    EXPECT_EQ(ev[4].kind, ScriptEventKind::KeyUp);
    EXPECT_EQ(ev[4].a, 0x0D);
    EXPECT_EQ(ev[5].kind, ScriptEventKind::Activate);
    EXPECT_EQ(ev[5].a, 0);
    EXPECT_EQ(ev[6].kind, ScriptEventKind::LoseInput);
    EXPECT_EQ(ev[7].kind, ScriptEventKind::LoseDisplay);
    // The largest 32-bit frame number is accepted, and the last line needs no newline.
    EXPECT_EQ(ev[8].frame, 4294967295u);
    EXPECT_EQ(ev[8].a, -65535);

    const struct {
        const char* name;
        int key;
    } keys[] = {{"escape", 0x1B}, {"space", 0x20}, {"up", 0x26}, {"down", 0x28}, {"left", 0x25},
                {"right", 0x27},  {"f1", 0x70},    {"f7", 0x76}};
    for (const auto& k : keys) {
        // The vector still holds events from the previous parse, so checking ev[0] also shows that
        // a parse replaces the old contents.
        ASSERT_TRUE(ParseInputScript(std::string("1 keydown ") + k.name, ev, error)) << k.name;
        EXPECT_EQ(ev[0].a, k.key) << k.name;
    }
}

TEST(ScriptedInput, MalformedLinesNameTheLine) {
    // Frame numbers start at 1, carry no sign and must fit in 32 bits. Moves go up to 65535 either
    // way, words are matched in lower case only, and both absent and extra arguments are errors.
    const char* bad[] = {
        "0 move 1 1",        "-1 move 1 1",        "+1 move 1 1",      "x move 1 1",
        "4294967296 move 1 1", "5",                "5 jump",           "5 move 1",
        "5 move 1 2 3",      "5 move a 1",         "5 move 2147483648 0", "5 move 1.5 0",
        "5 down",            "5 down middle",      "5 up left right",  "5 keydown f8",
        "5 keydown ESCAPE",  "5 keyup",            "5 activate 2",     "5 activate",
        "5 lose-input now",  "5 lose-display 1",   "5 MOVE 1 1",       "5 move 65536 0",
        "5 move 0 -65536",   "5 move 2147483647 0",
    };
    for (const char* line : bad) {
        std::vector<ScriptEvent> ev;
        std::string error;
        EXPECT_FALSE(ParseInputScript(std::string("1 move 0 0\n") + line + "\n3 move 0 0\n", ev, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(line), std::string::npos) << error;
        EXPECT_TRUE(ev.empty());
    }
}

TEST(ScriptedInputDeathTest, MalformedScriptEndsTheProgramAtStart) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "input.txt", "1 move 1 1\n2 jump\n");
    setenv("TAVRENIX_INPUT", (dir / "input.txt").c_str(), 1);
    // The reload runs in a child process that inherits the variable, so its exit with code 2 does
    // not end the test run.
    EXPECT_EXIT(PlatReloadSettings(), ::testing::ExitedWithCode(2), "line 2: unknown event \"jump\"");
    setenv("TAVRENIX_INPUT", (dir / "missing.txt").c_str(), 1);
    EXPECT_EXIT(PlatReloadSettings(), ::testing::ExitedWithCode(2), "missing.txt");
    // Only a regular file of bounded size is read: a folder is no empty script, and a device
    // or a FIFO would read for ever.
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.path().string(), std::string("/dev/zero"), fifo}) {
        setenv("TAVRENIX_INPUT", path.c_str(), 1);
        EXPECT_EXIT(PlatReloadSettings(), ::testing::ExitedWithCode(2), path + ": not a regular file");
    }
    // The variable goes before this reload, which runs in the test process itself and would
    // otherwise end it.
    unsetenv("TAVRENIX_INPUT");
    PlatReloadSettings();
}

// Each frame's events reach the devices before that frame's mouse poll.
TEST(ScriptedInput, EventsApplyAtTheirFrame) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "input.txt",
                           "2 move 3 4\n"
                           "2 move 1 1\n"
                           "2 down left\n"
                           "2 keydown space\n"
                           "3 up left\n"
                           "3 down right\n"
                           "1 keydown escape\n"  // out of order in the file
                           "4 lose-input\n"
                           "5 activate 0\n"
                           "5 lose-display\n"
                           "5 keyup space\n");
    // The script is written first because the constructor reloads the settings. Being declared
    // after dir, env is also destroyed before it, so the settings drop the script while the folder
    // object still exists.
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}, {"TAVRENIX_INPUT", (dir / "input.txt").string()}});
    PlatWindow* window = PlatCreateWindow("Tavrenix", nullptr);
    PlatMouse* mouse = PlatCreateMouse(window);
    ASSERT_NE(mouse, nullptr);
    VideoSurface* surface = PlatCreateSurface(4, 4);
    int32_t dx = 0, dy = 0, wheel = 0;
    uint8_t buttons[4] = {};

    EXPECT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_NOT_ACQUIRED);
    ASSERT_EQ(PlatAcquireMouse(mouse), PLAT_INPUT_OK);

    PlatBeginFrame();  // 1
    // Escape stands seventh in the file but is due in frame 1: the frame number decides, not the
    // place in the file.
    EXPECT_TRUE(PlatKeyDown(0x1B));
    EXPECT_FALSE(PlatKeyDown(0x20));
    ASSERT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_OK);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(buttons[0], 0);
    PlatEndFrame();

    PlatBeginFrame();  // 2
    ASSERT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_OK);
    // Both moves of frame 2 are added up: 3 + 1 across and 4 + 1 down.
    EXPECT_EQ(dx, 4);
    EXPECT_EQ(dy, 5);
    EXPECT_EQ(buttons[0], 0x80);
    EXPECT_TRUE(PlatKeyDown(0x20));
    // Motion is reported once; the button and the key stay down.
    ASSERT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_OK);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(buttons[0], 0x80);
    PlatEndFrame();

    PlatBeginFrame();  // 3
    ASSERT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_OK);
    EXPECT_EQ(buttons[0], 0);
    EXPECT_EQ(buttons[1], 0x80);
    // Space stays down through frame 3, since its keyup is not due until frame 5.
    EXPECT_TRUE(PlatKeyDown(0x20));
    PlatEndFrame();

    PlatBeginFrame();  // 4: another program took the mouse; acquiring again brings it back
    // The loss lasts until the mouse is acquired again; no new frame is needed for it to come
    // back.
    EXPECT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_LOST);
    EXPECT_EQ(PlatAcquireMouse(mouse), PLAT_INPUT_OK);
    EXPECT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_OK);
    PlatEndFrame();

    // Activation messages already waiting are removed first, each one peeked at and then taken.
    // With the queue shown to be empty, the message found in frame 5 must come from the script.
    PlatMessage m;
    while (PlatPeekMessage(&m) && m.kind == PLAT_MSG_ACTIVATE && m.wParam == 1) PlatGetMessage(&m);
    EXPECT_FALSE(PlatPeekMessage(&m));
    PlatBeginFrame();  // 5
    EXPECT_FALSE(PlatKeyDown(0x20));
    EXPECT_TRUE(PlatIsSurfaceLost(surface));
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_EQ(m.kind, uint32_t(PLAT_MSG_ACTIVATE));
    // The wParam carries the script's argument, 0 for a window that loses activation.
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.window, window);
    PlatEndFrame();

    PlatReleaseSurface(surface);
    PlatReleaseMouse(mouse);
}

// However many large moves pile up before a read, the motion saturates instead of wrapping.
TEST(ScriptedInput, MotionSumsSaturate) {
    testsupport::TempDir dir;
    std::string script;
    // The sum would be 40000 * 65535 = 2621400000, beyond the 32-bit maximum of 2147483647, which
    // the 32769th move already passes.
    for (int i = 0; i < 40000; ++i) script += "1 move 65535 -65535\n";
    testsupport::WriteFile(dir / "input.txt", script);
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}, {"TAVRENIX_INPUT", (dir / "input.txt").string()}});
    PlatWindow* window = PlatCreateWindow("Tavrenix", nullptr);
    PlatMouse* mouse = PlatCreateMouse(window);
    ASSERT_EQ(PlatAcquireMouse(mouse), PLAT_INPUT_OK);
    // All the moves are due in frame 1, so they pile up before the single read below.
    PlatBeginFrame();
    int32_t dx = 0, dy = 0, wheel = 0;
    uint8_t buttons[4] = {};
    ASSERT_EQ(PlatReadMouse(mouse, &dx, &dy, &wheel, buttons), PLAT_INPUT_OK);
    EXPECT_EQ(dx, INT32_MAX);
    // The negative side stops at INT32_MIN itself, one further from zero than the positive limit.
    EXPECT_EQ(dy, INT32_MIN);
    PlatEndFrame();
    PlatReleaseMouse(mouse);
    PlatDestroyWindow(window);
}
