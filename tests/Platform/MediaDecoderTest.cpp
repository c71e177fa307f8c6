/*
 * Exercises the media decoder on files the tests write into a temporary folder. Generated PCM
 * samples are saved as a wave file, opened with PlatOpenMedia and read back to the end, so each
 * expected sample can be worked out from its frame index. The last test replaces the list of
 * module paths, which is state of the whole process, and puts it back before it ends.
 */
#include "Platform/MediaDecoder.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Platform/Internal.h"
#include "TestSupport.h"
#include "WaveWriter.h"

namespace {

// 16-bit mono samples rising by 3 a frame.
std::vector<uint8_t> Ramp(size_t frames) {
    std::vector<uint8_t> pcm;
    for (size_t i = 0; i < frames; ++i) {
        // The casts bring the unsigned size_t arithmetic back to a signed sample: i = 0 gives
        // -15000 and i = 3999 gives -3003. The bytes are stored low first, as 16-bit wave data
        // needs.
        auto v = uint16_t(int16_t(i * 3 - 15000));
        pcm.push_back(uint8_t(v));
        pcm.push_back(uint8_t(v >> 8));
    }
    return pcm;
}

// The decoder counts frames, not samples, so the buffer and each insert are scaled by channels. An
// error (-1) ends the loop just as the end of the data (0) does.
std::vector<int16_t> ReadAll(PlatMediaDecoder* d, int32_t rate, int32_t channels) {
    std::vector<int16_t> all, chunk(size_t(1000) * channels);
    for (;;) {
        int32_t n = PlatMediaReadAudio(d, chunk.data(), 1000, rate, channels);
        if (n <= 0) break;
        all.insert(all.end(), chunk.begin(), chunk.begin() + n * channels);
    }
    return all;
}

}  // namespace

TEST(MediaDecoder, DecodesDurationSamplesAndSeeks) {
    testsupport::TempDir dir;
    const WaveSpec waveSpec{8000, 1, 16};
    ASSERT_TRUE(SaveWave(dir / "ramp.wav", waveSpec, Ramp(4000)));
    PlatMediaDecoder* d = PlatOpenMedia((dir / "ramp.wav").string());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(PlatMediaHasAudio(d));
    // 4000 frames at 8000 Hz last half a second, in microseconds.
    EXPECT_EQ(PlatMediaAudioDuration(d), 500000);

    std::vector<int16_t> same = ReadAll(d, 8000, 1);
    ASSERT_EQ(same.size(), 4000u);
    EXPECT_EQ(same[0], -15000);
    EXPECT_EQ(same[3999], int16_t(3999 * 3 - 15000));
    EXPECT_EQ(PlatMediaReadAudio(d, same.data(), 10, 8000, 1), 0);  // at the end

    // 250000 microseconds is frame 2000, so half the ramp is left and it starts at -9000. The seek
    // must also work after the end was reached.
    ASSERT_TRUE(PlatMediaSeekAudio(d, 250000));
    std::vector<int16_t> half = ReadAll(d, 8000, 1);
    ASSERT_EQ(half.size(), 2000u);
    EXPECT_EQ(half[0], int16_t(2000 * 3 - 15000));

    ASSERT_TRUE(PlatMediaSeekAudio(d, 0));
    std::vector<int16_t> stereo = ReadAll(d, 44100, 2);
    // 4000 frames become 22050 at 44100 Hz; the resampler may be up to 64 frames off.
    EXPECT_NEAR(double(stereo.size()) / 2, 4000 * 44100 / 8000.0, 64);
    EXPECT_EQ(stereo[1000], stereo[1001]);  // mono on both channels
    PlatCloseMedia(d);
}

TEST(MediaDecoder, RefusesWhatItCannotOpen) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "noise.ogg", std::string(300, 'x'));
    EXPECT_EQ(PlatOpenMedia((dir / "noise.ogg").string()), nullptr);
    EXPECT_EQ(PlatOpenMedia((dir / "missing.wav").string()), nullptr);
    EXPECT_FALSE(PlatMediaHasAudio(nullptr));
    EXPECT_EQ(PlatMediaAudioDuration(nullptr), -1);
    int16_t out[4];
    EXPECT_EQ(PlatMediaReadAudio(nullptr, out, 2, 44100, 2), -1);
    PlatCloseMedia(nullptr);
}

// Without the media module every file fails to open, with one diagnostic for the whole run.
TEST(MediaDecoder, WithoutTheModuleNothingOpensAndOneDiagnosticIsWritten) {
    testsupport::TempDir dir;
    ASSERT_TRUE(SaveWave(dir / "ramp.wav", WaveSpec{8000, 1, 16}, Ramp(100)));
    const std::vector<std::string> missing = {(dir / "libtavrenix-media.so").string()};
    PlatMediaModuleOverride(&missing);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PlatMediaAvailable());
    EXPECT_EQ(PlatOpenMedia((dir / "ramp.wav").string()), nullptr);
    EXPECT_EQ(PlatOpenMedia((dir / "ramp.wav").string()), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no media decoder"), std::string::npos) << said;

    // A file that is not a module of this build is refused the same way.
    testsupport::WriteFile(dir / "libtavrenix-media.so", std::string(64, 'x'));
    // The same list is set again because the one diagnostic was already written; the check below
    // needs a fresh one.
    PlatMediaModuleOverride(&missing);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlatOpenMedia((dir / "ramp.wav").string()), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no media decoder"), std::string::npos);

    PlatMediaModuleOverride(nullptr);
    EXPECT_TRUE(PlatMediaAvailable());
    PlatMediaDecoder* d = PlatOpenMedia((dir / "ramp.wav").string());
    EXPECT_NE(d, nullptr);
    PlatCloseMedia(d);
}
