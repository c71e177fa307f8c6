// The built game run headless on the sample tree: in the first battle the save box, the
// character screen and the system popup each give the battle back, and a held F10 ends the
// party phase once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& log, const std::string& needle) {
    int count = 0;
    for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
    return count;
}

TEST(BattleMenuProgram, BoxesGiveTheBattleBackAndF10EndsThePhaseOnce) {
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
         {"TAVRENIX_FRAMES", "460"},
         {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/battle-menu-keys.txt"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    // The banner click gave the party phase before the keys.
    const std::size_t party = log.find(" phase 0 1\n");
    ASSERT_NE(party, std::string::npos) << log;
    EXPECT_LT(std::stoi(log.substr(log.rfind('\n', party) + 1)), 400) << log;
    // The right click opened the popup (its sound), so every box before had closed.
    EXPECT_NE(log.find("422 sound 62\n"), std::string::npos) << log;
    // F10 acted at its press, once, after the popup had closed.
    EXPECT_EQ(Count(log, " phase 1 1\n"), 1) << log;
    EXPECT_NE(log.find("430 phase 1 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("460 teardown"), std::string::npos) << log;
}

}  // namespace
