// The game run headless on the sample tree: with its font sheets, and without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Engine/FatalError.h"
#include "SampleGameRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs the game as a whole and judges it from outside, by exit code, error output and trace. Every
// test gets its own temporary folder with a freshly built sample tree, so one test can delete
// sheets without affecting the other. Changes to the tree must come before Run, and Trace is read
// after it.
class FontsProgramTest : public testing::Test {
protected:
    void SetUp() override {
        data_ = dir_ / "data";
        ASSERT_EQ(testsupport::MakeSampleTree(data_), 0);
        // CheckInstalled looks for Version under this key.
        testsupport::WriteFile(dir_ / "registry.ini",
                               "[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\nVersion=1.73\n");
    }
    testsupport::RunResult Run() {
        return testsupport::RunGameHeadless(data_, dir_ / "registry.ini", dir_ / "trace.txt",
                                            {{"TAVRENIX_FRAMES", "20"}});
    }
    std::string Trace() const { return testsupport::ReadFile(dir_ / "trace.txt"); }

    testsupport::TempDir dir_;
    fs::path data_;
};

TEST_F(FontsProgramTest, SampleFontsLoadAndTheTitleIsReached) {
    for (const char* sheet : {"hf1-1", "hf2-2", "hf3-3", "ef-1", "ef-3"})
        ASSERT_TRUE(fs::exists(data_ / "Common" / "Spr" / (std::string(sheet) + ".kvb"))) << sheet;
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Both font failure messages contain this word, so one search rules out either.
    EXPECT_EQ(result.err.find("font"), std::string::npos) << result.err;
    const std::string trace = Trace();
    // The newline keeps a longer number, such as 20, from matching.
    EXPECT_NE(trace.find(" mode 1 2\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(" fatal "), std::string::npos) << trace;
}

TEST_F(FontsProgramTest, MissingFontSheetsEndTheProgramAfterTheMessage) {
    for (const auto& entry : fs::directory_iterator(data_ / "Common" / "Spr")) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 is a prefix test: hf1-1.kvb and ef-1.kvb match.
        if (name.rfind("hf", 0) == 0 || name.rfind("ef-", 0) == 0) fs::remove(entry.path());
    }
    const auto result = Run();
    EXPECT_EQ(result.exitCode, EXIT_AFTER_FATAL_ERROR);
    // Both messages must come from one run, so the first failure may not stop the second load.
    EXPECT_NE(result.err.find("Fail to load Hangul font."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Fail to load English font."), std::string::npos) << result.err;
    EXPECT_NE(Trace().find(" teardown"), std::string::npos) << Trace();
}

}  // namespace
