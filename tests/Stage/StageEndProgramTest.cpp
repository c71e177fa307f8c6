// The built game run headless on the sample tree through a whole battle of stage 1: a party
// that fells the three enemies wins, and the script's outcome block leads into stage 2; a party that
// only ends its phases loses (the enemies kill the escort or the party), the game-over menu
// follows after the countdown and the blinds, and its retry button restarts the stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SampleGameRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs the game on a fresh sample tree with the scripted input; the trace.
std::string RunSample(const testsupport::TempDir& dir, const std::string& input, int frames) {
    const fs::path data = dir / "data";
    EXPECT_EQ(testsupport::MakeSampleTree(data), 0);
    const fs::path registry = testsupport::WriteSampleRegistry(dir.path(), data);
    testsupport::WriteFile(dir / "input.txt", input);
    const fs::path trace = dir / "trace.txt";
    const auto result = testsupport::RunGameHeadless(
        data, registry, trace,
        {{"TAVRENIX_FRAMES", std::to_string(frames)}, {"TAVRENIX_INPUT", (dir / "input.txt").string()}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return testsupport::ReadFile(trace);
}

int FrameOf(const std::string& log, std::size_t at) { return std::stoi(log.substr(log.rfind('\n', at) + 1)); }

TEST(StageEndProgram, AWonBattleContinuesWithTheOutcomeBlockIntoTheNextStage) {
    testsupport::TempDir dir;
    const std::string log =
        RunSample(dir, testsupport::ReadFile(std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/sample-victory.input"), 2802);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    EXPECT_EQ(log.find(" stage-end defeat "), std::string::npos) << log;
    // In this order: two enemies struck down, the decision at the last blow, the banner 2000 ms
    // later, the click's fade, the script's default outcome block, stage 2's closed market handing
    // over to its world map, and the next stage.
    std::size_t at = 0;
    for (const char* event : {" death enemy 23 ", " death enemy 21 ", " stage-end victory 30\n", " sequence 3\n", " sequence 4\n",
                              " script 30\n", " mode 6 3\n", " mode 3 10\n", " mode 10 5\n", " mode 5 7\n", " stage 2\n"}) {
        const std::size_t found = log.find(event, at);
        ASSERT_NE(found, std::string::npos) << event << " after " << at << "\n" << log;
        at = found;
    }
    const std::size_t decided = log.find(" stage-end victory 30\n");
    EXPECT_NEAR((FrameOf(log, log.find(" sequence 3\n")) - FrameOf(log, decided)) * 16, 2000, 32);
    EXPECT_NE(log.find(" death enemy 20 ", decided), std::string::npos) << "the last enemy, still dying, was not counted";
}

TEST(StageEndProgram, APartyThatOnlyEndsItsPhasesLosesAndRetries) {
    testsupport::TempDir dir;
    // A new game into stage 1, clicks through the opening into the battle, the cursor over the
    // game-over menu's retry button; then F10 every 40 frames with clicks for the banners.
    std::string input = testsupport::ReadFile(std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/new-game.input");
    const auto click = [&](int frame) {
        input += std::to_string(frame) + " down left\n" + std::to_string(frame + 1) + " up left\n";
    };
    for (int frame = 20; frame < 392; frame += 4) click(frame);
    input += "394 move -100 -90\n";
    for (int frame = 402; frame < 12002; frame += 40) {
        input += std::to_string(frame) + " keydown f10\n" + std::to_string(frame + 2) + " keyup f10\n";
        for (int c : {10, 20, 30}) click(frame + c);
    }
    const std::string log = RunSample(dir, input, 12002);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;

    const std::size_t end = log.find(" stage-end defeat ");
    ASSERT_NE(end, std::string::npos) << log;
    const int endFrame = FrameOf(log, end);
    EXPECT_LT(endFrame, 12002);
    EXPECT_EQ(log.find(" stage-end victory "), std::string::npos);
    // Killed by the enemies: a member or the escort died first.
    const std::size_t death = log.rfind(" death ", end);
    ASSERT_NE(death, std::string::npos) << log;
    EXPECT_TRUE(log.compare(death, 13, " death party ") == 0 || log.compare(death, 15, " death ally 65 ") == 0)
        << log.substr(death, 40);

    // 2000 ms later the game-over menu starts with its music; the retry button restarts.
    const std::size_t menu = log.find(" sequence 9\n", end);
    ASSERT_NE(menu, std::string::npos) << log;
    const int menuFrame = FrameOf(log, menu);
    EXPECT_NEAR((menuFrame - endFrame) * 16, 2000, 32);
    EXPECT_NE(log.find(" cd play 5\n", menu), std::string::npos);
    const std::size_t retry = log.find(" mode 6 12\n", menu);
    ASSERT_NE(retry, std::string::npos) << log.substr(menu);
    EXPECT_NE(log.find(" stage 1\n", retry), std::string::npos) << "the stage is built again";
}

}  // namespace
