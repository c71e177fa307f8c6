// The built game run headless on the sample tree: in the first battle's party phase, scripted
// clicks select the first member, walk it up to the enemy two tiles above it, choose the attack
// from its command popup and strike the enemy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SampleGameRun.h"

namespace {

TEST(PartyProgram, AMemberWalksToTheEnemyAndAttacksIt) {
    const auto run = testsupport::RunSampleGame("party-attack.txt", 662);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::string& log = run.log;
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;

    // In this order: the party phase, a step of the walk, its end two tiles up, the command
    // popup, the attack's resolution from the member's new tile: a blow from behind, which
    // cannot miss and here fells the enemy.
    std::size_t at = log.find(" phase 0 1\n");
    ASSERT_NE(at, std::string::npos) << log;
    for (const char* event : {" sound 1\n", " walk party 0 3 8\n", " sound 62\n", " attack party 0 3 8 ", " death enemy 23 3 7\n"}) {
        const std::size_t found = log.find(event, at);
        ASSERT_NE(found, std::string::npos) << event << " after " << at << "\n" << log;
        at = found;
    }
    const std::size_t attack = log.find(" attack party 0 3 8 ");
    const std::string damage = log.substr(attack + 20, log.find('\n', attack) - attack - 20);
    EXPECT_GT(std::atoi(damage.c_str()), 0) << log;
    EXPECT_NE(log.find(" unit enemy 23 3 7\n"), std::string::npos) << log;
    EXPECT_NE(log.find("662 teardown"), std::string::npos) << log;
}

}  // namespace
