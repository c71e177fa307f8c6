// The built game run headless on the sample tree through a whole battle of stage 1: a party
// that only ends its phases loses (the enemies kill the escort or the party), the game-over
// menu follows after the countdown and the blinds, and its retry button restarts the stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(StageEndProgram, APartyThatOnlyEndsItsPhasesLosesAndRetries) {
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    const std::string make = std::string(TAVRENIX_TOOLS_DIR) + "/make-sample-data";
    ASSERT_EQ(std::system(("'" + make + "' '" + data.string() + "' >/dev/null").c_str()), 0);
    testsupport::WriteFile(dir / "registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\nVersion=1.73\nFolder=" +
                                                     data.string() + "\n");
    // A new game into stage 1, clicks through the opening into the battle, the cursor over the
    // game-over menu's retry button; then F10 every 40 frames with clicks for the banners.
    std::string input = testsupport::ReadFile(std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/new-game.input");
    const auto click = [&](int frame) {
        input += std::to_string(frame) + " down left\n" + std::to_string(frame + 1) + " up left\n";
    };
    for (int frame = 18; frame < 390; frame += 4) click(frame);
    input += "392 move -100 -90\n";
    for (int frame = 400; frame < 12000; frame += 40) {
        input += std::to_string(frame) + " keydown f10\n" + std::to_string(frame + 2) + " keyup f10\n";
        for (int c : {10, 20, 30}) click(frame + c);
    }
    testsupport::WriteFile(dir / "input.txt", input);
    const fs::path trace = dir / "trace.txt";
    const auto result = testsupport::RunProgram(TAVRENIX_BINARY, data,
                                                {{"TAVRENIX_HEADLESS", "1"},
                                                 {"TAVRENIX_REGISTRY", (dir / "registry.ini").string()},
                                                 {"TAVRENIX_TRACE", trace.string()},
                                                 {"TAVRENIX_SEED", "1"},
                                                 {"TAVRENIX_FRAMES", "12000"},
                                                 {"TAVRENIX_INPUT", (dir / "input.txt").string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;

    const std::size_t end = log.find(" stage-end defeat ");
    ASSERT_NE(end, std::string::npos) << log;
    const int endFrame = std::stoi(log.substr(log.rfind('\n', end) + 1));
    EXPECT_LT(endFrame, 12000);
    EXPECT_EQ(log.find(" stage-end victory "), std::string::npos);
    // Killed by the enemies: a member or the escort died first.
    const std::size_t death = log.rfind(" death ", end);
    ASSERT_NE(death, std::string::npos) << log;
    EXPECT_TRUE(log.compare(death, 13, " death party ") == 0 || log.compare(death, 15, " death ally 65 ") == 0)
        << log.substr(death, 40);

    // 2000 ms later the game-over menu starts with its music; the retry button restarts.
    const std::size_t menu = log.find(" sequence 9\n", end);
    ASSERT_NE(menu, std::string::npos) << log;
    const int menuFrame = std::stoi(log.substr(log.rfind('\n', menu) + 1));
    EXPECT_NEAR((menuFrame - endFrame) * 16, 2000, 32);
    EXPECT_NE(log.find(" cd play 5\n", menu), std::string::npos);
    const std::size_t retry = log.find(" mode 6 12\n", menu);
    ASSERT_NE(retry, std::string::npos) << log.substr(menu);
    EXPECT_NE(log.find(" stage 1\n", retry), std::string::npos) << "the stage is built again";
}

}  // namespace
