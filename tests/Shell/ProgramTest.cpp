#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/FatalError.h"
#include "SampleGameRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

bool HasFatal(const std::vector<std::string>& lines) {
    for (const auto& l : lines)
        if (l.find(" fatal ") != std::string::npos) return true;
    return false;
}

// The built game run headless in a sample data tree (made once), with a registry file naming it.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        made_ = testsupport::MakeSampleTree(*tree_ / "data") == 0;
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_) << "make-sample-data failed";
        data_ = *tree_ / "data";
        registry_ = testsupport::WriteSampleRegistry(dir_.path(), data_);
    }
    testsupport::RunResult Run(const fs::path& workDir, std::map<std::string, std::string> env) {
        return testsupport::RunGameHeadless(workDir, registry_, trace(), std::move(env));
    }
    fs::path trace() const { return dir_ / "trace.txt"; }

    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool made_ = false;
    testsupport::TempDir dir_;
    fs::path data_;
    fs::path registry_;
};

TEST_F(ProgramTest, WithoutInstallationShowsTheMessageAndEnds) {
    const auto result = Run(data_, {{"TAVRENIX_REGISTRY", (dir_ / "missing.ini").string()}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("TAVRENIX"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("타브레닉스가 설치되어있지 않습니다.\n다시 인스톨 해주세요."), std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(trace()));  // nothing ran
}

// The frame limit posts a destroy: the program ends through its own teardown.
TEST_F(ProgramTest, RunsItsFramesAndEndsThroughTheTeardown) {
    const auto result = Run(data_, {{"TAVRENIX_FRAMES", "32"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto lines = Lines(testsupport::ReadFile(trace()));
    EXPECT_FALSE(HasFatal(lines)) << testsupport::ReadFile(trace());
    EXPECT_TRUE(HasLine(lines, "3 mode 1 2"));
    EXPECT_TRUE(HasLine(lines, "32 teardown")) << testsupport::ReadFile(trace());
}

// The opening movie's pictures are frames inside the game frame that plays it: a limit on
// that outer frame is passed before it ends, and still ends the program there.
TEST_F(ProgramTest, FrameLimitInsideTheOpeningMovieStillEnds) {
    const auto result = Run(data_, {{"TAVRENIX_FRAMES", "1"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace());
    const auto lines = Lines(log);
    EXPECT_TRUE(HasLine(lines, "1 movie .\\Common\\Data\\tvop.kvv")) << log;
    EXPECT_TRUE(HasLine(lines, "2 movie-end .\\Common\\Data\\tvop.kvv")) << log;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "2 teardown") << log;
}

// A new game through the title's entry and difficulty panel, stage 1's closed market and its
// world map, into the stage.
TEST_F(ProgramTest, ClicksWalkTheCampaign) {
    const auto result = Run(data_, {{"TAVRENIX_FRAMES", "22"},
                                    {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/new-game.input"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> shell;
    for (const auto& line : Lines(testsupport::ReadFile(trace())))
        if (line.find(" mode ") != std::string::npos || line.find(" teardown") != std::string::npos) shell.push_back(line);
    // The new game reaches stage 1, whose script then runs its battle until the frames run out.
    const std::vector<std::string> expected = {"3 mode 1 2",  "8 mode 2 3",  "9 mode 3 10", "10 mode 10 5",
                                               "14 mode 5 7", "15 mode 7 6", "22 teardown"};
    EXPECT_EQ(shell, expected);
}

// A fatal error while starting (no font sheets here) shows its box; the program ends as
// soon as the message loop runs, through the teardown, before any frame, and its exit status
// says that it failed.
TEST_F(ProgramTest, FatalErrorAtStartEndsTheProgram) {
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    const auto result = Run(empty, {{"TAVRENIX_FRAMES", "30"}});
    EXPECT_EQ(result.exitCode, EXIT_AFTER_FATAL_ERROR) << result.err;
    EXPECT_NE(result.err.find("Tavrenix: Fail to load Hangul font."), std::string::npos) << result.err;
    const auto lines = Lines(testsupport::ReadFile(trace()));
    EXPECT_TRUE(HasLine(lines, "0 fatal Fail to load Hangul font.")) << testsupport::ReadFile(trace());
    EXPECT_TRUE(HasLine(lines, "0 teardown"));
    for (const auto& line : lines) EXPECT_EQ(line.rfind("0 ", 0), 0u) << "a frame ran: " << line;
}

}  // namespace

// The game loads FFmpeg only on first use, through its media module: the program itself needs
// none of FFmpeg's libraries, directly or through another.
TEST(ProgramLinking, NeedsNoFfmpegLibrary) {
    if (std::system("command -v ldd >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ldd";
    testsupport::TempDir dir;
    const fs::path out = dir / "ldd.txt";
    ASSERT_EQ(std::system(("ldd '" + std::string(TAVRENIX_BINARY) + "' > '" + out.string() + "'").c_str()), 0);
    const std::string libraries = testsupport::ReadFile(out);
    EXPECT_NE(libraries.find("libSDL2"), std::string::npos) << libraries;
    for (const char* ffmpeg : {"libavformat", "libavcodec", "libavutil", "libswresample", "libswscale"})
        EXPECT_EQ(libraries.find(ffmpeg), std::string::npos) << ffmpeg;
}
