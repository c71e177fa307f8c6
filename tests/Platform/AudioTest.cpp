/*
 * Checks the sound buffers themselves: conversion to the 44100 Hz stereo output, cursor and state,
 * lost buffers and volume. A test builds a format record and samples in memory, and Make turns
 * them into a filled buffer that TearDown releases. Playback then runs on the virtual clock
 * between the start and stop of a recording. Recordings interleave left and right 16-bit samples,
 * so they hold two values a frame, whereas positions count bytes of the source format.
 */
#include "Platform/Audio.h"

#include <cstring>

#include "../Hardware/HeadlessAudio.h"
#include "WaveWriter.h"

namespace {

std::vector<uint8_t> Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16) {
    WaveSpec waveSpec{rate, channels, bits};
    WaveChunk fmt = WaveFmtChunk(waveSpec, size);
    // The spec has no field for the tag, so its low byte is patched into the finished record. This
    // serves tags below 256.
    fmt.bytes[0] = uint8_t(tag);
    return fmt.bytes;
}

// `frames` frames of one sample value per channel.
std::vector<uint8_t> Constant(uint16_t bits, std::vector<int32_t> perChannel, size_t frames) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < frames; ++i)
        for (int32_t v : perChannel) {
            // 8-bit samples are unsigned with silence at 0x80, so callers pass 0x80 plus or minus
            // the level they want.
            if (bits == 8) {
                out.push_back(uint8_t(v));
            } else {
                // 16-bit samples are signed with the low byte first: -2000 is 0xF830 and is stored
                // as 0x30, 0xF8.
                out.push_back(uint8_t(v));
                out.push_back(uint8_t(uint32_t(v) >> 8));
            }
        }
    return out;
}

// The frames of a recording that are not silent.
size_t Heard(const std::vector<int16_t>& rec) {
    size_t n = 0;
    // A frame counts once if either channel is not zero. The bound skips a last sample that has no
    // partner.
    for (size_t i = 0; i + 1 < rec.size(); i += 2) n += rec[i] != 0 || rec[i + 1] != 0;
    return n;
}

}  // namespace

class AudioTest : public HeadlessAudio {
protected:
    void SetUp() override {
        HeadlessAudio::SetUp();
        device_ = PlatAcquireSoundDevice();
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override {
        for (PlatSoundBuffer* b : buffers_) PlatReleaseSoundBuffer(b);
        HeadlessAudio::TearDown();
    }
    // Returns null for a refused format and keeps nothing then. Otherwise the buffer belongs to
    // the fixture, so tests must not release it themselves.
    PlatSoundBuffer* Make(const std::vector<uint8_t>& format, const std::vector<uint8_t>& pcm) {
        PlatSoundBuffer* b = PlatCreateSoundBuffer(device_, format.data(), uint32_t(format.size()), uint32_t(pcm.size()));
        if (b) {
            buffers_.push_back(b);
            EXPECT_TRUE(PlatWriteSoundBuffer(b, pcm.data(), uint32_t(pcm.size())));
        }
        return b;
    }
    static uint32_t Status(PlatSoundBuffer* b) {
        uint32_t s = 0;
        EXPECT_TRUE(PlatGetSoundStatus(b, &s));
        return s;
    }
    static uint32_t Position(PlatSoundBuffer* b) {
        uint32_t p = 0;
        EXPECT_TRUE(PlatGetSoundPosition(b, &p));
        return p;
    }
    PlatSoundDevice* device_ = nullptr;
    std::vector<PlatSoundBuffer*> buffers_;
};

TEST_F(AudioTest, ConvertsEachPcmFormatOnceToTheOutput) {
    struct Case {
        const char* name;
        uint16_t bits, channels;
        uint32_t rate;
        std::vector<int32_t> values;  // a source frame
        size_t frames;
        int16_t left, right;  // as heard
        size_t heardFrames;
    };
    // An 8-bit value is centred and scaled by 256, so 0xC0 becomes (192 - 128) * 256 = 16384.
    // Frames grow with the ratio of the rates: 100 at 22050 Hz become 200, and 80 at 8000 Hz last
    // 10 ms, which is 441.
    const Case cases[] = {
        {"16-bit mono at the output rate", 16, 1, 44100, {1000}, 441, 1000, 1000, 441},
        {"8-bit mono at half the rate", 8, 1, 22050, {0xC0}, 100, 16384, 16384, 200},
        {"16-bit stereo at a quarter", 16, 2, 11025, {1000, -2000}, 50, 1000, -2000, 200},
        {"8-bit stereo at an odd rate", 8, 2, 8000, {0x80 + 10, 0x80 - 10}, 80, 2560, -2560, 441},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatSoundBuffer* b = Make(Format(1, c.channels, c.rate, c.bits), Constant(c.bits, c.values, c.frames));
        ASSERT_NE(b, nullptr);
        PlatAudioStartRecording();
        ASSERT_TRUE(PlatPlaySoundBuffer(b, 0));
        // Longer than any of these sounds, so the frames heard give the full length and a second
        // pass would raise the count.
        Advance(100);
        std::vector<int16_t> rec = PlatAudioStopRecording();
        ASSERT_EQ(rec.size(), 4410u * 2);
        EXPECT_EQ(Heard(rec), c.heardFrames);
        EXPECT_EQ(rec[0], c.left);
        EXPECT_EQ(rec[1], c.right);
        EXPECT_EQ(Status(b) & PLAT_SOUND_PLAYING, 0u);
    }
}

TEST_F(AudioTest, RefusesWhatTheMixerCannotPlay) {
    struct Case {
        const char* name;
        std::vector<uint8_t> format;
        uint32_t bytes;
    };
    // The sizes of the 24-bit and three-channel rows are whole frames, 33 of 3 bytes and 16 of 6,
    // so the format alone is to blame.
    const Case cases[] = {
        {"format record of 14 bytes", Format(1, 1, 22050, 16, 14), 100},
        {"compressed", Format(2, 1, 22050, 16), 100},
        {"24-bit", Format(1, 1, 22050, 24), 99},
        {"three channels", Format(1, 3, 22050, 16), 96},
        {"rate 0", Format(1, 1, 0, 16), 100},
        {"less than a frame", Format(1, 2, 22050, 16), 3},
        {"longer than the mixer holds", Format(1, 2, 1, 16), 0x40000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatCreateSoundBuffer(device_, c.format.data(), uint32_t(c.format.size()), c.bytes), nullptr);
    }
    std::vector<uint8_t> ok = Format(1, 1, 22050, 16);
    EXPECT_EQ(PlatCreateSoundBuffer(nullptr, ok.data(), 16, 100), nullptr);
    PlatSoundBuffer* b = Make(ok, Constant(16, {5}, 50));
    ASSERT_NE(b, nullptr);
    std::vector<uint8_t> big(101);
    EXPECT_FALSE(PlatWriteSoundBuffer(b, big.data(), 101));  // more than the buffer
}

TEST_F(AudioTest, CursorAndStateOfPlayStopAndLoop) {
    // 100 ms at the output rate, the value rising every frame.
    std::vector<uint8_t> pcm;
    // Each sample equals its own frame number, so the first value heard tells where playback went
    // on.
    for (int i = 0; i < 4410; ++i) {
        pcm.push_back(uint8_t(i));
        pcm.push_back(uint8_t(i >> 8));
    }
    PlatSoundBuffer* b = Make(Format(1, 1, 44100, 16), pcm);
    ASSERT_NE(b, nullptr);

    // Stop keeps the cursor; play goes on from it.
    ASSERT_TRUE(PlatPlaySoundBuffer(b, 0));
    Advance(40);
    ASSERT_TRUE(PlatStopSoundBuffer(b));
    // 40 ms at 44100 Hz are 1764 frames of 2 bytes.
    EXPECT_EQ(Position(b), 1764u * 2);
    Advance(40);
    EXPECT_EQ(Position(b), 1764u * 2);
    PlatAudioStartRecording();
    ASSERT_TRUE(PlatPlaySoundBuffer(b, 0));
    Advance(10);
    std::vector<int16_t> rec = PlatAudioStopRecording();
    EXPECT_EQ(rec[0], 1764);
    // A one-shot buffer reaching its end stops with its cursor at 0.
    Advance(100);
    EXPECT_EQ(Status(b), 0u);
    EXPECT_EQ(Position(b), 0u);
    // Looping wraps and keeps playing.
    ASSERT_TRUE(PlatSetSoundPosition(b, 4000 * 2));
    ASSERT_TRUE(PlatPlaySoundBuffer(b, PLAT_SOUND_PLAY_LOOPING));
    Advance(250);
    EXPECT_EQ(Status(b), PLAT_SOUND_PLAYING | PLAT_SOUND_LOOPING);
    // 250 ms are 11025 frames. From frame 4000 that makes 15025, and three full rounds of 4410
    // leave frame 1795.
    EXPECT_EQ(Position(b), uint32_t((4000 + 11025) % 4410) * 2);
    EXPECT_FALSE(PlatSetSoundPosition(b, 4410 * 2));  // past the end

    // A duplicate shares the samples but not the cursor or the state.
    PlatSoundBuffer* copy = PlatDuplicateSoundBuffer(device_, b);
    ASSERT_NE(copy, nullptr);
    buffers_.push_back(copy);
    EXPECT_EQ(Status(copy), 0u);
    EXPECT_EQ(Position(copy), 0u);
    // b is still looping and would be mixed into the recording of the copy.
    PlatStopSoundBuffer(b);
    std::vector<uint8_t> other = Constant(16, {-7}, 4410);
    // Written through b but heard through the copy: the first value is -7 because both use the
    // same samples.
    ASSERT_TRUE(PlatWriteSoundBuffer(b, other.data(), uint32_t(other.size())));
    PlatAudioStartRecording();
    ASSERT_TRUE(PlatPlaySoundBuffer(copy, 0));
    Advance(10);
    rec = PlatAudioStopRecording();
    EXPECT_EQ(rec[0], -7);
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(AudioTest, LostBufferRefusesPlayUntilRestored) {
    PlatSoundBuffer* b = Make(Format(1, 1, 22050, 8), Constant(8, {0xA0}, 200));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(PlatPlaySoundBuffer(b, 0));
    PlatLoseSoundBuffer(b);
    // An exact comparison: losing the buffer also ends its playing state.
    EXPECT_EQ(Status(b), PLAT_SOUND_BUFFERLOST);
    EXPECT_FALSE(PlatPlaySoundBuffer(b, 0));
    ASSERT_TRUE(PlatRestoreSoundBuffer(b));
    // Restoring is enough for play to be accepted. What the buffer then contains is not checked
    // here.
    EXPECT_TRUE(PlatPlaySoundBuffer(b, 0));
}

TEST_F(AudioTest, WaveVolumeReadsBackAndScales) {
    EXPECT_EQ(PlatGetWaveOutVolume(), 0xFFFFFFFFu);
    PlatSetWaveOutVolume(0x12345678);
    EXPECT_EQ(PlatGetWaveOutVolume(), 0x12345678u);
    PlatSetWaveOutVolume(0x00008000);  // left at half, right off
    PlatSoundBuffer* b = Make(Format(1, 1, 44100, 16), Constant(16, {20000}, 441));
    PlatAudioStartRecording();
    PlatPlaySoundBuffer(b, 0);
    Advance(5);
    std::vector<int16_t> rec = PlatAudioStopRecording();
    ASSERT_GE(rec.size(), 2u);
    // The volume 0x8000 in the low half is 0x8000 / 0x10000 of full: 20000 becomes 10000.
    EXPECT_EQ(rec[0], 10000);
    EXPECT_EQ(rec[1], 0);
    // Two buffers add up and clip instead of wrapping.
    PlatSetWaveOutVolume(0xFFFFFFFF);
    PlatSoundBuffer* c = Make(Format(1, 1, 44100, 16), Constant(16, {20000}, 441));
    PlatAudioStartRecording();
    // b has played 5 of its 10 ms, so it still sounds in the first frame together with c. The sum
    // of 40000 is held at 32767.
    PlatPlaySoundBuffer(b, 0);
    PlatPlaySoundBuffer(c, 0);
    Advance(5);
    rec = PlatAudioStopRecording();
    EXPECT_EQ(rec[0], 32767);
}

TEST_F(AudioTest, NoDeviceMeansNoAcquire) {
    PlatAudioSetNoDevice(true);
    EXPECT_EQ(PlatAcquireSoundDevice(), nullptr);
    PlatAudioSetNoDevice(false);
    // The refusal is not remembered: once the setting is cleared, the same process can acquire a
    // device.
    EXPECT_NE(PlatAcquireSoundDevice(), nullptr);
}
