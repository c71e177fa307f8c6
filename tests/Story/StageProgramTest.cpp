// The built game run headless on the sample tree: a new game reaches the first stage, whose
// script sets the stage up, plays its cut-scene and hands the stage to the battle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGameRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(StageProgram, NewGameRunsTheFirstStagesScriptIntoItsBattle) {
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    ASSERT_EQ(testsupport::MakeSampleTree(data), 0);
    const fs::path registry = testsupport::WriteSampleRegistry(dir.path(), data);
    // The title menu starts a new game and the world map leads into stage 1; later clicks come
    // before the battle is armed (no effect) and after (the battle starts).
    std::string input = testsupport::ReadFile(std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/new-game.input");
    for (int frame = 20; frame < 560; frame += 4)
        input += std::to_string(frame) + " down left\n" + std::to_string(frame + 1) + " up left\n";
    testsupport::WriteFile(dir / "input.txt", input);
    const fs::path trace = dir / "trace.txt";
    const auto result = testsupport::RunGameHeadless(
        data, registry, trace, {{"TAVRENIX_FRAMES", "702"}, {"TAVRENIX_INPUT", (dir / "input.txt").string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    EXPECT_EQ(log.find("script-error"), std::string::npos) << log;

    // In this order: the stage starts, its map loads, its music plays, the cut-scene waits, the opening panels,
    // the pre-battle state, the click's battle start, the battle.
    std::size_t at = 0;
    for (const char* event : {" mode 7 6\n", " stage 1\n", " cd play 4\n", " script 21\n", " sequence 1\n", " script 26\n",
                              " sequence 2\n", " script 23\n"}) {
        const std::size_t found = log.find(event, at);
        ASSERT_NE(found, std::string::npos) << event << " after " << at << "\n" << log;
        at = found;
    }
    // The script's two party members joined on their tiles once the map was loaded.
    const std::size_t stage = log.find(" stage 1\n");
    for (const char* member : {" unit party 0 3 10\n", " unit party 1 3 12\n"}) {
        const std::size_t found = log.find(member);
        EXPECT_NE(found, std::string::npos) << member << "\n" << log;
        if (found != std::string::npos) {
            EXPECT_GT(found, stage) << member;
        }
    }
    // The battle runs on: the stage does not end, and the script stays in it.
    EXPECT_EQ(log.find(" script ", at + 1), std::string::npos) << log;
    EXPECT_EQ(log.find(" mode 6 3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("702 teardown"), std::string::npos) << log;
}

}  // namespace
