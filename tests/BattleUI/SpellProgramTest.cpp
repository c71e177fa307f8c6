// The built game run headless on the sample tree: in the first battle the archer casts its
// first spell on the skeleton from its command popup, and once the party's phase has ended the
// wolf casts its spell in the enemy phase.
#include <gtest/gtest.h>

#include <string>

#include "SampleGameRun.h"

namespace {

TEST(SpellProgram, TheArcherAndTheWolfCastTheirSpells) {
    const auto run = testsupport::RunSampleGame("sample-spell.input", 1302);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::string& log = run.log;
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
    EXPECT_NE(log.find("1302 teardown"), std::string::npos) << log;
}

}  // namespace
