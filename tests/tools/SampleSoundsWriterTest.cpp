/*
 * Writes the sample sounds and the sample scripts into one temporary folder, then collects track
 * numbers in a set from four constants and from the cd_track lines of each script's disassembly.
 * At the end each collected number must have its WAV file in the Music folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "Hardware/CdPlayer.h"
#include "SampleData.h"
#include "ScriptAssembler.h"
#include "TestSupport.h"

namespace {

// Every track that a scene starts or a sample script names has its file, so no sample stage
// plays in silence.
TEST(SampleSoundsWriterTest, EveryTrackTheScenesAndScriptsAskForIsWritten) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteSampleSounds(dir.path()));
    ASSERT_TRUE(WriteSampleScripts(dir.path()));
    std::set<int> wanted = {TRACK_TITLE, TRACK_MARKET, TRACK_GAME_OVER, TRACK_ENDING};
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Tavrenix" / "Script")) {
        const std::string bytes = testsupport::ReadFile(entry.path());
        std::istringstream text(DisassembleScript(std::vector<uint8_t>(bytes.begin(), bytes.end())));
        ++scripts;
        for (std::string line; std::getline(text, line);) {
            int track = 0;
            if (std::sscanf(line.c_str(), "cd_track %d", &track) == 1) wanted.insert(track);
        }
    }
    ASSERT_GT(scripts, 0);
    // The constants give at most four numbers, so a fifth proves that the parse above really found
    // a track in a script.
    EXPECT_GT(wanted.size(), 4u) << "the sample scripts name their tracks";
    for (int track : wanted) {
        char name[32];
        // Numbers are padded to two digits: 2 asks for Track02.wav.
        std::snprintf(name, sizeof name, "Track%02d.wav", track);
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Music" / name)) << name;
    }
}

}  // namespace
