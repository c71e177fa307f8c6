#include "Platform/CdAudio.h"

#include <chrono>
#include <thread>

#include "../Hardware/HeadlessAudio.h"
#include "WaveWriter.h"

namespace {

bool SaveTrack(const std::filesystem::path& path, double seconds) {
    const WaveSpec waveSpec{22050, 2, 16};
    return SaveWave(path, waveSpec, WaveTone(waveSpec, seconds, 300, 600, 0.5));
}

uint32_t Mode(uint32_t id) {
    uint32_t mode = 99;
    PlatCdGetMode(id, &mode);
    return mode;
}

// The real-output check, run in a process of its own; exits 0 when all went well.
[[noreturn]] void StreamAndExit() {
    setenv("TAVRENIX_HEADLESS", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatReloadSettings();
    uint32_t id = PlatCdOpen();
    if (id == 0) std::exit(10);
    if (!PlatCdPlay(id, 2, 0, 45)) std::exit(11);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Mode(id) == PLAT_CD_PLAYING && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t track = 0, sector = 0;
    PlatCdPosition(id, &track, &sector);
    if (Mode(id) != PLAT_CD_STOPPED || sector != 45) std::exit(12);
    // Stopping in the middle ends the decoder thread at once.
    if (!PlatCdPlay(id, 2, 0, 45)) std::exit(13);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PlatCdStop(id);
    PlatCdPlay(id, 2, 0, 45);
    PlatCdClose(id);  // the last close stops it too
    std::exit(Mode(id) == 99 ? 0 : 14);
}

}  // namespace

class CdAudioTest : public HeadlessAudio {};

TEST_F(CdAudioTest, OpensOnlyWithAMusicFolder) {
    EXPECT_EQ(PlatCdOpen(), 0u);
    uint32_t sectors = 0;
    EXPECT_FALSE(PlatCdTrackLength(0, 2, &sectors));
    EXPECT_FALSE(PlatCdPlay(0, 2, 0, 75));
    EXPECT_FALSE(PlatCdStop(0));

    std::filesystem::create_directory(root() / "MUSIC");
    uint32_t id = PlatCdOpen();
    ASSERT_NE(id, 0u);
    uint32_t count = 9;
    EXPECT_TRUE(PlatCdTrackCount(id, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(PlatCdPlay(id, 2, 0, 75));  // no such track
    EXPECT_EQ(Mode(id), PLAT_CD_STOPPED);
    EXPECT_FALSE(PlatCdEject(id));
    PlatCdClose(id);
    EXPECT_FALSE(PlatCdGetMode(id, &count));
}

TEST_F(CdAudioTest, PrefersTheListedExtensionsInOrder) {
    ASSERT_TRUE(SaveTrack(root() / "Music" / "Track04.wav", 1.0));
    ASSERT_TRUE(SaveTrack(root() / "Music" / "Track04.flac.bak", 3.0));
    testsupport::WriteFile(root() / "Music" / "Track06.txt", "not music");
    uint32_t id = PlatCdOpen();
    ASSERT_NE(id, 0u);
    uint32_t sectors = 0;
    ASSERT_TRUE(PlatCdTrackLength(id, 4, &sectors));
    EXPECT_EQ(sectors, 75u);
    EXPECT_FALSE(PlatCdTrackLength(id, 6, &sectors));
    // A file that does not decode has no length and plays nothing.
    testsupport::WriteFile(root() / "Music" / "Track07.ogg", "OggS but not really");
    EXPECT_FALSE(PlatCdTrackLength(id, 7, &sectors));
    EXPECT_FALSE(PlatCdPlay(id, 7, 0, 75));
    PlatCdClose(id);
}

TEST_F(CdAudioTest, RatesAndChannelsNoDevicePlaysCountAsMissing) {
    // These once stalled the game for seconds at each replay while they were converted. Their
    // byte-rate fields say 1,000 bytes a second, so each lasts whole seconds by its header.
    auto save = [&](const char* name, WaveSpec format, size_t bytes) {
        WaveChunk fmt = WaveFmtChunk(format);
        fmt.bytes[8] = 0xE8;  // 1000
        fmt.bytes[9] = 0x03;
        fmt.bytes[10] = fmt.bytes[11] = 0;
        const auto image = WriteRiffWave({fmt, WaveDataChunk(std::vector<uint8_t>(bytes, 1))});
        testsupport::WriteFile(root() / "Music" / name, std::string(image.begin(), image.end()));
    };
    save("Track08.wav", WaveSpec{400000000, 2, 16}, 4000);
    save("Track09.wav", WaveSpec{402000000, 3, 16}, 57);  // 101 bytes in all
    save("Track10.wav", WaveSpec{22050, 9, 16}, 3600);
    uint32_t id = PlatCdOpen();
    ASSERT_NE(id, 0u);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t track : {8u, 9u, 10u}) {
        uint32_t sectors = 0;
        EXPECT_FALSE(PlatCdTrackLength(id, track, &sectors)) << track;
        EXPECT_FALSE(PlatCdPlay(id, track, 0, 75)) << track;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    for (const char* name : {"Track08.wav: audio of 400000000 Hz", "Track09.wav", "Track10.wav"}) {
        const size_t at = diagnostics.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_EQ(diagnostics.find(name, at + 1), std::string::npos) << "one line for " << name;
    }
    PlatCdClose(id);
}

TEST_F(CdAudioTest, PlayRangeRunsWithTheVirtualClock) {
    PlatCdSetTrackModel({{9, 750}});
    uint32_t id = PlatCdOpen();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PlatCdPlay(id, 9, 150, 300));  // from 0:02 to 0:04
    uint32_t track = 0, sector = 0;
    Advance(1000);
    ASSERT_TRUE(PlatCdPosition(id, &track, &sector));
    EXPECT_EQ(track, 9u);
    EXPECT_EQ(sector, 225u);
    Advance(1000);
    EXPECT_EQ(Mode(id), PLAT_CD_STOPPED);
    PlatCdPosition(id, &track, &sector);
    EXPECT_EQ(sector, 300u);
    // A range past the end of the track is cut to it; an empty one plays nothing.
    ASSERT_TRUE(PlatCdPlay(id, 9, 700, 5000));
    Advance(1000);
    PlatCdPosition(id, &track, &sector);
    EXPECT_EQ(sector, 750u);
    EXPECT_FALSE(PlatCdPlay(id, 9, 750, 800));
    PlatCdClose(id);
}

// With a real output (SDL's dummy driver), in a process of its own: the decoder thread
// streams the file and the callback drains it until the range ends.
TEST_F(CdAudioTest, StreamsThroughARealOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(SaveTrack(root() / "Music" / "Track02.wav", 0.6));
    EXPECT_EXIT(StreamAndExit(), ::testing::ExitedWithCode(0), "");
}
