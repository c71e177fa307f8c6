// The program itself: without a display it prints the result; under Xvfb its dialog is found
// by its caption, Enter presses the confirm button, and the program ends with its status.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "UpdateEnv.h"
#include "UpdateTexts.h"

// Declared outside the namespaces so that it names the C library's variable; inside updatetest it
// would be a different one.
extern char** environ;

namespace updatetest {
namespace {

// GTK's own start-up allocations live until the process ends.
const std::string kLeakSuppressions = std::string("print_suppressions=0:suppressions=") + UPDATE_TEST_DIR + "/gtk-leaks.supp";

// Runs the built program as a separate process, with its registry file and install folder
// redirected to those of the test.
class ProgramTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        NameInstallFolder(install_);
    }
    std::map<std::string, std::string> Env() const {
        return {{"TAVRENIX_REGISTRY", registry_.string()}, {"LSAN_OPTIONS", kLeakSuppressions}};
    }
    // Run with no display to open.
    testsupport::RunResult RunHeadless(const std::string& program = UPDATE_PROGRAM) {
        auto env = Env();
        // Empty values replace those inherited from the desktop the tests run on. With GTK held to
        // X11, an empty DISPLAY leaves it nothing to open.
        env["DISPLAY"] = "";
        env["WAYLAND_DISPLAY"] = "";
        env["GDK_BACKEND"] = "x11";
        return testsupport::RunProgram(program, start_, env);
    }
};

TEST_F(ProgramTest, WithoutADisplayTheResultIsPrinted) {
    WriteZip(start_ / "update.clp", {{"Common/new.kvb", "new"}});
    testsupport::RunResult done = RunHeadless();
    EXPECT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(done.out, std::string(TEXT_UPDATE_DONE) + "\n");
    EXPECT_EQ(testsupport::ReadFile(install_ / "Common/new.kvb"), "new");

    // Without the archive the same program must fail: the result text still goes to standard
    // output, the detailed zip error to the error stream.
    fs::remove(start_ / "update.clp");
    testsupport::RunResult failed = RunHeadless();
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, std::string(TEXT_UPDATE_FAILED) + "\n");
    EXPECT_NE(failed.err.find("update: Zip error 2:\n"), std::string::npos) << failed.err;

    // A copy of the program without its library beside it.
    fs::create_directories(dir_ / "bin");
    fs::copy_file(UPDATE_PROGRAM, dir_ / "bin/update");
    // The library is put in the start folder, not beside the copied program, and must still count
    // as missing.
    fs::copy_file(UPDATE_LIBRARY, start_ / "update.so");
    testsupport::RunResult alone = RunHeadless((dir_ / "bin/update").string());
    // The status stays 0 here, so only the text on the error stream tells this case from a
    // finished update.
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, std::string("update: ") + TEXT_FILES_MISSING + "\n");
}

bool HaveTool(const char* name) { return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0; }

// Starts a program without waiting and returns its process id, or -1 if it could not be started.
// Entries of extraEnv replace inherited ones of the same name. The caller has to collect the
// process with WaitFor.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv, int outFd = -1) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!extraEnv.count(entry.substr(0, entry.find('=')))) envStrings.push_back(entry);
    }
    for (const auto& [k, v] : extraEnv) envStrings.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    // The pointer lists borrow the characters of args and envStrings. All strings must therefore
    // be in place before the pointers are taken, and stay unchanged until the spawn call has
    // returned.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    pid_t pid = -1;
    // posix_spawnp looks up a name without a slash in PATH, and reports failure through its return
    // value. The id is then unspecified, so it is set back to -1.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when the process has not ended within the time (it is then killed
// unless told otherwise).
int WaitFor(pid_t pid, std::chrono::seconds limit, bool killLate = true) {
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // A process ended by a signal gives 128 plus the signal number, 137 for SIGKILL, so a
        // crash is never taken for -1. The process is collected here, and its id must not be
        // waited for again.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // With a limit of zero the loop above does not run, so the process is killed and collected at
    // once; the dialog test cleans up this way. With killLate false it keeps running and can be
    // waited for again.
    if (killLate) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return -1;
}

// Returns what the command prints, or an empty string if it cannot be started. The command's exit
// status is dropped.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

// A small 24-bit picture of the dialog's picture size: a blue band on white.
std::string PictureBmp() {
    // Bitmap rows are padded to a multiple of four bytes: 126 * 3 = 378 becomes 380, and the whole
    // file 54 + 380 * 25 = 9554 bytes.
    const int w = 126, h = 25, row = (w * 3 + 3) & ~3;
    std::string bmp(54 + row * h, '\0');
    auto put = [&](std::size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<uint32_t>(bmp.size()), 4);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows 8 to 16 leave eight white rows on either side, so the picture looks the same
            // although bitmaps store their bottom row first.
            bool band = y >= 8 && y < 17;
            std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
            // Pixel bytes go in the order blue, green, red.
            put(at, band ? 0x98 : 0xFF, 1);
            put(at + 1, band ? 0x7D : 0xFF, 1);
            put(at + 2, band ? 0x2C : 0xFF, 1);
        }
    return bmp;
}

TEST_F(ProgramTest, DialogUnderXvfbEndsWithEnter) {
    if (!HaveTool("Xvfb") || !HaveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // The program, its library and its picture in a folder of their own.
    fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    fs::copy_file(UPDATE_PROGRAM, bin / "update");
    fs::copy_file(UPDATE_LIBRARY, bin / "update.so");
    testsupport::WriteFile(bin / "update.bmp", PictureBmp());
    WriteZip(start_ / "update.clp", {{"Tavrenix/Script/script001.sct", "patched"}});

    // Xvfb picks a free display and writes its number to the pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The child inherits the pipe's write end under the same number, which is why the number can
    // go on its command line. The test closes its own copy straight after; otherwise the read
    // below would never see the end of the pipe if Xvfb died without writing.
    pid_t xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp", "-screen", "0", "800x600x24"}, {});
    ::close(pipeFds[1]);
    ASSERT_GT(xvfb, 0);
    std::string number;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (number.empty()) {
        WaitFor(xvfb, std::chrono::seconds(0));
        FAIL() << "Xvfb did not start";
    }
    const std::string display = ":" + number;

    auto env = Env();
    env["DISPLAY"] = display;
    env["GDK_BACKEND"] = "x11";
    env["WAYLAND_DISPLAY"] = "";
    fs::path before = fs::current_path();
    // Spawn takes no working folder, so the test moves to the start folder, lets the child inherit
    // it, and moves back.
    fs::current_path(start_);
    pid_t update = Spawn({(bin / "update").string()}, env);
    fs::current_path(before);
    ASSERT_GT(update, 0);

    const std::string xdo = "DISPLAY=" + display + " xdotool ";
    std::string window;
    // Up to 200 tries with pauses of 100 ms, so the window has at least 20 seconds to appear.
    for (int i = 0; i < 200 && window.empty(); ++i) {
        window = Capture(xdo + "search --onlyvisible --name '^Tavrenix Update v1\\.73$' 2>/dev/null");
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
    // The search prints one window id per line; the first is used.
    window = window.substr(0, window.find('\n'));
    EXPECT_FALSE(window.empty()) << "no window with the caption appeared";
    int status = -1;
    // A key that arrives before the window has taken the focus is lost: press again until
    // the program has ended (a second Enter is harmless).
    for (int attempt = 0; attempt < 10 && !window.empty() && status < 0; ++attempt) {
        std::system((xdo + "windowfocus --sync " + window + " >/dev/null 2>&1").c_str());
        std::system((xdo + "key --clearmodifiers Return >/dev/null 2>&1").c_str());
        // A late program is left alive here so that the next round can press Enter again. Any
        // status of 0 or more, a crash included, ends the loop.
        status = WaitFor(update, std::chrono::seconds(2), false);
    }
    // Still running after the last try, or no window was found: kill it. The status stays -1 and
    // fails the check below.
    if (status < 0) WaitFor(update, std::chrono::seconds(0));
    ::kill(xvfb, SIGTERM);
    WaitFor(xvfb, std::chrono::seconds(10));

    EXPECT_EQ(status, 0) << "the program ends with the status of a finished update";
    EXPECT_EQ(testsupport::ReadFile(install_ / "Tavrenix/Script/script001.sct"), "patched");
}

}  // namespace
}  // namespace updatetest
