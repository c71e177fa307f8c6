// The built game run headless on the sample tree: in the first battle's party phase, scripted
// clicks select the first member, walk it up to the enemy beside its row, choose the attack
// from its command popup and strike the enemy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(PartyProgram, AMemberWalksToTheEnemyAndAttacksIt) {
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
         {"TAVRENIX_FRAMES", "660"},
         {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/party-attack.txt"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;

    // In this order: the party phase, one step sound per tile of the four-tile walk, its end,
    // the command popup, the attack's resolution from the member's new tile.
    std::size_t at = log.find(" phase 0 1\n");
    ASSERT_NE(at, std::string::npos) << log;
    for (int tile = 0; tile < 4; ++tile) {
        at = log.find(" sound 1\n", at + 1);
        ASSERT_NE(at, std::string::npos) << "step " << tile << "\n" << log;
    }
    for (const char* event : {" walk party 0 7 10\n", " sound 62\n", " attack party 0 7 10 "}) {
        const std::size_t found = log.find(event, at);
        ASSERT_NE(found, std::string::npos) << event << " after " << at << "\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find(" sound 1\n", log.find(" walk party ")), std::string::npos) << "a step after the walk\n" << log;
    // The blow was dealt (a number, not "miss"); the struck enemy stood on the next tile.
    const std::string damage = log.substr(at + 21, log.find('\n', at) - at - 21);
    EXPECT_NE(damage, "miss") << log;
    EXPECT_GT(std::atoi(damage.c_str()), 0) << log;
    EXPECT_NE(log.find("unit enemy 20 8 10\n"), std::string::npos) << log;
    EXPECT_NE(log.find("660 teardown"), std::string::npos) << log;
}

}  // namespace
