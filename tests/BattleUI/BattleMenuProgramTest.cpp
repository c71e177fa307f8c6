// The built game run headless on the sample tree: in the first battle the save box, the
// character screen and the system popup each give the battle back, and a held F10 ends the
// party phase once.
#include <gtest/gtest.h>

#include <string>

#include "SampleGameRun.h"

namespace {

int Count(const std::string& log, const std::string& needle) {
    int count = 0;
    for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
    return count;
}

TEST(BattleMenuProgram, BoxesGiveTheBattleBackAndF10EndsThePhaseOnce) {
    const auto run = testsupport::RunSampleGame("battle-menu-keys.txt", 462);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::string& log = run.log;
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    // The banner click gave the party phase before the keys.
    const std::size_t party = log.find(" phase 0 1\n");
    ASSERT_NE(party, std::string::npos) << log;
    EXPECT_LT(std::stoi(log.substr(log.rfind('\n', party) + 1)), 402) << log;
    // The right click opened the popup (its sound), so every box before had closed.
    EXPECT_NE(log.find("424 sound 62\n"), std::string::npos) << log;
    // F10 acted at its press, once, after the popup had closed.
    EXPECT_EQ(Count(log, " phase 1 1\n"), 1) << log;
    EXPECT_NE(log.find("432 phase 1 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("462 teardown"), std::string::npos) << log;
}

}  // namespace
