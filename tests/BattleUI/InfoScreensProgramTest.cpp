// The built game run headless on the sample tree: in the first battle the overview (F5), the
// character screen (F6, with a click on its outfit tab) and the unit list (F4) open and give
// the battle back, with every picture they load present.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(InfoScreensProgram, OverviewCharacterScreenAndUnitListRunOnTheSampleTree) {
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    const std::string make = std::string(TAVRENIX_TOOLS_DIR) + "/make-sample-data";
    ASSERT_EQ(std::system(("'" + make + "' '" + data.string() + "' >/dev/null").c_str()), 0);
    testsupport::WriteFile(dir / "registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\nVersion=1.73\nFolder=" +
                                                     data.string() + "\n");
    const fs::path trace = dir / "trace.txt";
    const auto result = testsupport::RunProgram(
        TAVRENIX_BINARY, data,
        {{"TAVRENIX_HEADLESS", "1"},
         {"TAVRENIX_REGISTRY", (dir / "registry.ini").string()},
         {"TAVRENIX_TRACE", trace.string()},
         {"TAVRENIX_SEED", "1"},
         {"TAVRENIX_FRAMES", "450"},
         {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/info-screens-keys.txt"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    ASSERT_NE(log.find(" phase 0 1\n"), std::string::npos) << log;
    // The character screen took the tab click: its hover and click sounds.
    EXPECT_NE(log.find("423 sound 36\n"), std::string::npos) << log;
    EXPECT_NE(log.find("450 teardown"), std::string::npos) << log;
}

}  // namespace
