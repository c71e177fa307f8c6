// The built game run headless on the sample tree: in the first battle the archer casts its
// first spell on the skeleton from its command popup, and once the party's phase has ended the
// wolf casts its spell in the enemy phase.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(SpellProgram, TheArcherAndTheWolfCastTheirSpells) {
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
         {"TAVRENIX_FRAMES", "1300"},
         {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/sample-spell.input"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;

    // In this order: the party phase, the command popup, the spell chosen from the list, the
    // spell's strike from the archer's tile, the skeleton's fall; then the enemy phase and the
    // wolf's spell.
    std::size_t at = log.find(" phase 0 1\n");
    ASSERT_NE(at, std::string::npos) << log;
    for (const char* event : {" sound 62\n", " sound 36\n", " attack party 6 0 9 127\n", " death enemy 23 3 7\n",
                              " phase 2 1\n", " attack enemy 21 "}) {
        const std::size_t found = log.find(event, at);
        ASSERT_NE(found, std::string::npos) << event << " after " << at << "\n" << log;
        at = found;
    }
    EXPECT_NE(log.find("1300 teardown"), std::string::npos) << log;
}

}  // namespace
