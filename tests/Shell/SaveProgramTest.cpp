// The whole program saves the running battle of sample stage 1 through the battle menu and
// loads it again: the units after the load stand where they stood when the game was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGameRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

int FrameOf(const std::string& line) { return std::atoi(line.c_str()); }
std::string EventOf(const std::string& line) { return line.substr(line.find(' ') + 1); }

// "SIDE TYPE TX TY" of every unit alive at the end of the lines: joins, walks and deaths.
std::vector<std::string> UnitsAfter(const std::vector<std::string>& lines) {
    std::vector<std::string> units;
    for (const std::string& line : lines) {
        std::istringstream in(EventOf(line));
        std::string event, side, type;
        int tx = 0, ty = 0;
        in >> event >> side >> type >> tx >> ty;
        const std::string unit = side + " " + type + " " + std::to_string(tx) + " " + std::to_string(ty);
        const std::string who = side + " " + type + " ";
        if (event == "unit") units.push_back(unit);
        if (event == "death") std::erase(units, unit);
        if (event == "walk") {
            // The walker is the one unit of its side and type, when there is only one.
            if (std::count_if(units.begin(), units.end(), [&](const std::string& u) { return u.starts_with(who); }) == 1)
                *std::find_if(units.begin(), units.end(), [&](const std::string& u) { return u.starts_with(who); }) = unit;
        }
    }
    std::sort(units.begin(), units.end());
    return units;
}

TEST(SaveProgramTest, ASavedBattleLoadsWithItsUnitsWhereTheyStood) {
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    ASSERT_EQ(testsupport::MakeSampleTree(data), 0);
    const fs::path registry = testsupport::WriteSampleRegistry(dir.path(), data);
    const fs::path trace = dir / "trace.txt";
    const auto result = testsupport::RunGameHeadless(
        data, registry, trace,
        {{"TAVRENIX_FRAMES", "442"},
         {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/sample-save.input"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(data / "MSAVE_01.KVD"));

    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The save is written by the Yes of frame 410; the load mode runs in frame 422.
    const auto load = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return EventOf(l) == "mode 6 4"; });
    ASSERT_NE(load, lines.end()) << log;
    EXPECT_EQ(FrameOf(*load), 422);
    const auto back = std::find_if(load, lines.end(), [](const std::string& l) { return EventOf(l) == "mode 4 6"; });
    ASSERT_NE(back, lines.end()) << log;
    std::vector<std::string> beforeSave;
    std::copy_if(lines.begin(), load, std::back_inserter(beforeSave), [](const std::string& l) { return FrameOf(l) <= 410; });
    const std::vector<std::string> saved = UnitsAfter(beforeSave);
    const std::vector<std::string> loaded = UnitsAfter({load, back});
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(loaded, saved) << log;
    // The loaded battle starts again at its new-turn banner.
    EXPECT_NE(std::find_if(load, back, [](const std::string& l) { return EventOf(l) == "stage 1"; }), back);
}

}  // namespace
