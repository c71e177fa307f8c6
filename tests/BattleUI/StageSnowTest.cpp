// Sample stage 30 run frame by frame: its script's snow falls over the stage in the frames the
// display writes out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../Story/ScriptTestEnv.h"
#include "EffectTree.h"
#include "SampleData.h"

namespace {

class StageSnowTest : public scripttest::ScriptTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSampleScripts(tree_->path()));
        setenv("TAVRENIX_DUMP", (dir_ / "dump").c_str(), 1);
        StartInput("");
    }
    void TearDown() override {
        unsetenv("TAVRENIX_DUMP");
        ScriptTest::TearDown();
    }

    // Pixels of a dumped 24-bit frame (blue, green, red) with full red and blue: the white
    // flakes. The sample stage 30 picture's blue stays below full.
    static int FlakePixels(const std::string& bmp) {
        if (bmp.size() < 54 + 640 * 480 * 3) return -1;
        int count = 0;
        for (std::size_t at = 54; at + 2 < bmp.size(); at += 3)
            count += static_cast<uint8_t>(bmp[at]) == 255 && static_cast<uint8_t>(bmp[at + 1]) >= 248 &&
                     static_cast<uint8_t>(bmp[at + 2]) == 255;
        return count;
    }
};

TEST_F(StageSnowTest, SampleStageThirtysSnowShowsInADumpedFrame) {
    gStage = 30;
    Build(30);
    Frames(90);
    EXPECT_FALSE(TraceHas(" fatal ")) << Trace();
    const std::string trace = Trace();
    int flakes = 0;
    for (std::size_t at = trace.find(" effect 38 "); at != std::string::npos; at = trace.find(" effect 38 ", at + 1)) ++flakes;
    EXPECT_EQ(flakes, 40);

    // The last frame before the opening's blinds cover the battle.
    const std::size_t opening = trace.find(" sequence 1\n");
    ASSERT_NE(opening, std::string::npos) << trace;
    const int before = std::stoi(trace.substr(trace.rfind('\n', opening) + 1)) - 1;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.bmp", before);
    const std::filesystem::path last = dir_ / "dump" / name;
    ASSERT_TRUE(std::filesystem::exists(last)) << last;
    // Forty 5x5 flakes of two to nine pixels each, a few of them cut by the screen's edges.
    const int white = FlakePixels(testsupport::ReadFile(last));
    EXPECT_GT(white, 40) << last;
    EXPECT_LT(white, 40 * 9) << last;
}

}  // namespace
