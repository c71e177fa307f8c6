/*
 * Checks ParseWave on images built in memory, then the functions that load and play a WaveSound on
 * files in the fixture's scratch folder. Images are put together from chunk lists, where a chunk's
 * declared size can be made to differ from its real one. The parser tests need neither device nor
 * folder. Those of WaveSoundTest acquire the device first, create a sound from a file, play it
 * while Advance moves the virtual clock, and read status and cursor from its buffers before
 * destroying it.
 */
#include "Hardware/WaveSound.h"

#include <cstring>
#include <memory>

#include "HeadlessAudio.h"
#include "WaveWriter.h"

namespace {

// Rate, channels and bits: 22050 frames of 2 bytes make 44100 bytes a second, the figure behind
// the lengths expected below.
const WaveSpec kSpec{22050, 1, 16};

std::vector<uint8_t> Pcm(size_t bytes) {
    std::vector<uint8_t> pcm(bytes);
    // Counts 1, 8, 15 and so on, wrapping at 256. The first two bytes form the 16-bit sample
    // 0x0801, which is not silent, so its arrival at the output can be recognised.
    for (size_t i = 0; i < bytes; ++i) pcm[i] = uint8_t(i * 7 + 1);
    return pcm;
}

// After Parse has returned, data still refers to the copy that Parse freed. Use it for a null
// check alone and take the place of the samples from dataOffset. The format's bytes refer to the
// caller's image and are readable while that lives.
struct ParseResult {
    bool ok;
    WaveFormatRecord format;
    const uint8_t* data;
    uint32_t size;
};

// Parses an exact-size heap copy, so that a read past the end is caught by the sanitizer build.
ParseResult Parse(const std::vector<uint8_t>& image, size_t* dataOffset = nullptr) {
    // An empty image still gets one byte of storage, so the parser receives a real pointer
    // together with a size of 0. The copy is skipped then, since an empty vector may have a null
    // data pointer.
    auto copy = std::make_unique<uint8_t[]>(image.size() ? image.size() : 1);
    if (!image.empty()) std::memcpy(copy.get(), image.data(), image.size());
    ParseResult r{};
    r.ok = ParseWave(copy.get(), image.size(), &r.format, &r.data, &r.size);
    // Worked out here, while the copy that both pointers belong to is still alive.
    if (dataOffset) *dataOffset = r.data ? size_t(r.data - copy.get()) : 0;
    // Moves the pointer to the same offset in the caller's image. With fmt as the first chunk that
    // is byte 20: 12 of RIFF header and 8 of chunk header.
    if (r.format.bytes) r.format.bytes = image.data() + (r.format.bytes - copy.get());
    return r;
}

WaveChunk Junk(size_t n) { return WaveChunk{"junk", Pcm(n), std::nullopt, true}; }

}  // namespace

TEST(ParseWave, ReadsValidLayouts) {
    struct Case {
        const char* name;
        std::vector<WaveChunk> chunks;
        size_t dataOffset;  // of the samples in the image
    };
    const std::vector<uint8_t> pcm = Pcm(10);
    // The offsets add up the file header of 12 bytes, whole chunks, and the 8-byte header of the
    // data chunk. A fmt chunk of 16 bytes takes 24 with its header, which puts the samples at 44.
    // In the last case the 1-byte chunk takes 8 + 1 + 1 of padding, which puts them at 56.
    const Case cases[] = {
        {"fmt then data", {WaveFmtChunk(kSpec), WaveDataChunk(pcm)}, 12 + 24 + 8},
        {"data before fmt", {WaveDataChunk(pcm), WaveFmtChunk(kSpec)}, 12 + 8},
        // An odd chunk of 3 bytes: the next chunk starts 4 bytes after its data.
        {"odd chunk padded", {WaveFmtChunk(kSpec), Junk(3), WaveDataChunk(pcm)}, 12 + 24 + 8 + 4 + 8},
        {"fmt of 14 bytes", {WaveFmtChunk(kSpec, 14), WaveDataChunk(pcm)}, 12 + 22 + 8},
        {"fmt of 18 bytes", {WaveFmtChunk(kSpec, 18), Junk(1), WaveDataChunk(pcm)}, 12 + 26 + 10 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = WriteRiffWave(c.chunks);
        size_t offset = 0;
        ParseResult r = Parse(image, &offset);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(offset, c.dataOffset);
        EXPECT_EQ(r.size, 10u);
        ASSERT_NE(r.format.bytes, nullptr);
        EXPECT_EQ(r.format.bytes[0], 1);  // PCM tag
    }
}

TEST(ParseWave, RefusesBrokenImages) {
    const std::vector<uint8_t> pcm = Pcm(10);
    std::vector<uint8_t> noRiff = WriteWave(kSpec, pcm);
    std::memcpy(noRiff.data(), "RIFX", 4);
    std::vector<uint8_t> noWave = WriteWave(kSpec, pcm);
    // Bytes 8 to 11 hold the form type, after the RIFF tag and the file size.
    std::memcpy(noWave.data() + 8, "AVI ", 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
    };
    // The fmt chunk of 12 bytes is just short of the 14 that ReadsValidLayouts accepts, and it is
    // refused although the data chunk behind it is whole.
    const Case cases[] = {
        {"fmt of 12 bytes before data", WriteRiffWave({WaveFmtChunk(kSpec, 12), WaveDataChunk(pcm)})},
        {"no RIFF", noRiff},
        {"no WAVE", noWave},
        {"no data chunk", WriteRiffWave({WaveFmtChunk(kSpec), Junk(4)})},
        {"no fmt chunk", WriteRiffWave({WaveDataChunk(pcm)})},
        {"under 12 bytes", std::vector<uint8_t>(noRiff.begin(), noRiff.begin() + 11)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseResult r = Parse(c.image);
        EXPECT_FALSE(r.ok);
    }
}

// Size fields that lie: the walk stays inside the file and always ends.
TEST(ParseWave, MalformedSizesStayInBounds) {
    const std::vector<uint8_t> pcm = Pcm(10);
    auto lyingData = WaveDataChunk(pcm);
    lyingData.declaredSize = 0xFFFFFFF0;
    auto hugeJunk = Junk(2);
    // In 32 bits this odd size plus its padding byte wraps to 0. A walk that added them so would
    // step over the header alone and take the junk bytes for further chunks.
    hugeJunk.declaredSize = 0xFFFFFFFF;
    auto lyingFmt = WaveFmtChunk(kSpec);
    // Far more than the file holds. Unlike a data chunk, a fmt chunk that claims too much is
    // refused and not cut.
    lyingFmt.declaredSize = 4000;

    // A data chunk claiming more than the file holds is cut to what is there.
    ParseResult r = Parse(WriteRiffWave({WaveFmtChunk(kSpec), lyingData}, 0xFFFFFFFF));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.size, 10u);

    struct Case {
        const char* name;
        std::vector<uint8_t> image;
    };
    std::vector<uint8_t> cutHeader = WriteRiffWave({WaveFmtChunk(kSpec), WaveDataChunk(pcm)});
    cutHeader.resize(12 + 24 + 5);  // the data chunk's header does not fit
    // In the last case the RIFF size of 4 + 24 counts from byte 8, so the walk ends at byte 36,
    // exactly where the data chunk starts. In the second case the samples come first and are
    // whole, so it is the fmt chunk that causes the refusal.
    const Case cases[] = {
        {"chunk size 0xFFFFFFFF", WriteRiffWave({WaveFmtChunk(kSpec), hugeJunk, WaveDataChunk(pcm)}, 0xFFFFFFFF)},
        {"fmt running past the end", WriteRiffWave({WaveDataChunk(pcm), lyingFmt})},
        {"cut chunk header", cutHeader},
        {"RIFF size past the end, no data", WriteRiffWave({WaveFmtChunk(kSpec)}, 0x7FFFFFFF)},
        // The RIFF size ends the walk before the data chunk that follows it in the file.
        {"RIFF size short of the data", WriteRiffWave({WaveFmtChunk(kSpec), WaveDataChunk(pcm)}, 4 + 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Parse(c.image).ok);
    }
}

TEST(ParseWave, ReturnsOnceTheRequestedOutputsAreFound) {
    // Only the format asked for: the fmt chunk alone is enough, even with data missing.
    std::vector<uint8_t> image = WriteRiffWave({WaveFmtChunk(kSpec)});
    WaveFormatRecord format;
    // A null output means that the caller does not want that part, so its absence is no failure.
    EXPECT_TRUE(ParseWave(image.data(), image.size(), &format, nullptr, nullptr));
    EXPECT_EQ(format.size, 16u);
    // Only the samples asked for: a broken fmt chunk after them does not matter.
    image = WriteRiffWave({WaveDataChunk(Pcm(6)), WaveFmtChunk(kSpec, 12)});
    uint32_t size = 0;
    EXPECT_TRUE(ParseWave(image.data(), image.size(), nullptr, nullptr, &size));
    EXPECT_EQ(size, 6u);
}

class WaveSoundTest : public HeadlessAudio {
protected:
    void SetUp() override {
        HeadlessAudio::SetUp();
        // Acquired after the base SetUp, which selects the headless mixer and clears the no-device
        // setting.
        device_ = PlatAcquireSoundDevice();
        ASSERT_NE(device_, nullptr);
    }
    // A wave of `ms` milliseconds at 22050 Hz, 16-bit mono.
    std::string WriteTone(const std::string& name, uint32_t ms) {
        // Whole frames are worked out first and then doubled, so the byte count is always even:
        // 500 ms give 11025 frames and 22050 bytes. The cast makes the product size_t.
        SaveWave(root() / name, kSpec, Pcm(size_t(kSpec.rate) * ms / 1000 * 2));
        // The bare name is enough to open the file, because the fixture has made root() the
        // current folder.
        return name;
    }
    static bool Playing(PlatSoundBuffer* b) {
        uint32_t status = 0;
        return PlatGetSoundStatus(b, &status) && (status & PLAT_SOUND_PLAYING);
    }
    static uint32_t Position(PlatSoundBuffer* b) {
        uint32_t pos = 0;
        PlatGetSoundPosition(b, &pos);
        return pos;
    }
    PlatSoundDevice* device_ = nullptr;
};

TEST_F(WaveSoundTest, CreatesBuffersAndEstimatesLength) {
    std::string name = WriteTone("tone.wav", 500);
    // A count of zero or less is raised to one buffer and is not a failure.
    for (int32_t n : {0, -3, 1}) {
        WaveSound* s = CreateWaveSound(device_, name.c_str(), n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bufferCount, 1);
        DestroyWaveSound(s);
    }
    WaveSound* s = CreateWaveSound(device_, name.c_str(), 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->buffers.size(), 3u);
    EXPECT_EQ(s->size, 22050u);
    // Length: the wave's own byte rate, plus one second.
    EXPECT_DOUBLE_EQ(GetWaveSoundLength(s), 0.5 + 1.0);
    DestroyWaveSound(s);

    // A null sound has the same fallback length that SoundManager reports for an empty voice slot.
    EXPECT_DOUBLE_EQ(GetWaveSoundLength(nullptr), 10000.0);
    EXPECT_EQ(CreateWaveSound(device_, "missing.wav", 1), nullptr);
    EXPECT_EQ(CreateWaveSound(nullptr, name.c_str(), 1), nullptr);
    // Formats the mixer refuses: 24-bit, a compressed tag, a fmt record of 14 bytes.
    WaveSpec wide{22050, 1, 24};
    SaveWave(root() / "wide.wav", wide, Pcm(300));
    testsupport::WriteFile(root() / "adpcm.wav", [] {
        auto fmt = WaveFmtChunk(kSpec);
        // Byte 0 is the low byte of the format tag. Changing 1 to 2 there leaves a record that is
        // otherwise valid PCM.
        fmt.bytes[0] = 2;
        auto bytes = WriteRiffWave({fmt, WaveDataChunk(Pcm(100))});
        return std::string(bytes.begin(), bytes.end());
    }());
    testsupport::WriteFile(root() / "short-fmt.wav", [] {
        // ParseWave accepts a fmt chunk of 14 bytes, as tested above, so this file is turned down
        // when its buffer is to be created.
        auto bytes = WriteRiffWave({WaveFmtChunk(kSpec, 14), WaveDataChunk(Pcm(100))});
        return std::string(bytes.begin(), bytes.end());
    }());
    for (const char* bad : {"wide.wav", "adpcm.wav", "short-fmt.wav"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CreateWaveSound(device_, bad, 2), nullptr);
    }
}

TEST_F(WaveSoundTest, RatesNoSoundBufferPlaysAreRefused) {
    // A 1,500-byte wave at 1 Hz once became 252 MB of converted samples.
    struct Case {
        uint32_t rate;
        bool loads;
    } cases[] = {{1, false}, {99, false}, {100, true}, {200000, true}, {200001, false}, {400000000, false}};
    // Both ends of the accepted range, 100 and 200000 Hz, are tried along with their nearest
    // neighbours outside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string name = "rate" + std::to_string(c.rate) + ".wav";
        ASSERT_TRUE(SaveWave(root() / name, WaveSpec{c.rate, 1, 16}, Pcm(1500)));
        // The capture spans both loaders, so the message is looked for in their joint output.
        testing::internal::CaptureStderr();
        WaveSound* s = CreateWaveSound(device_, name.c_str(), 2);
        PlatSoundBuffer* b = LoadStaticBuffer(device_, name.c_str());
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s != nullptr, c.loads);
        EXPECT_EQ(b != nullptr, c.loads);
        // Both sides are truth values: the message must be there for a refused rate and must be
        // absent for an accepted one.
        EXPECT_EQ(diagnostics.find(name + ": a sample rate of " + std::to_string(c.rate) + " Hz") != std::string::npos,
                  !c.loads);
        // For a refused rate this passes null, whereas the release below is guarded.
        DestroyWaveSound(s);
        if (b != nullptr) PlatReleaseSoundBuffer(b);
    }
}

TEST_F(WaveSoundTest, MappingWithoutAViewLeavesNoPointerIntoFreedBytes) {
    std::string name = WriteTone("tone.wav", 500);
    WaveFormatRecord format;
    // Starts as an address that is not null, so the null found afterwards must have been written
    // by MapWaveFile.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(&format);
    uint32_t size = 0;
    // With no view asked for, the file's bytes are gone on return. Both pointers into them come
    // back null, while the size stays usable.
    ASSERT_TRUE(MapWaveFile(name.c_str(), &format, &data, &size, nullptr));
    EXPECT_EQ(size, 22050u);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(format.bytes, nullptr);
    std::vector<uint8_t>* view = nullptr;
    ASSERT_TRUE(MapWaveFile(name.c_str(), &format, &data, &size, &view));
    ASSERT_NE(view, nullptr);
    // The samples start after 12 + 24 + 8 bytes of headers.
    EXPECT_EQ(data, view->data() + 44);
    // The caller owns the view, and data and format.bytes are valid just as long as it lives.
    delete view;
}

TEST_F(WaveSoundTest, CopiesAreUsedInTurnAndTheOldestIsCut) {
    WaveSound* s = CreateWaveSound(device_, WriteTone("hit.wav", 200).c_str(), 3);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(PlayWaveSound(s, 0));
    // The first request uses buffer 0 and does not advance, because that buffer is idle.
    EXPECT_EQ(s->current, 0);
    Advance(20);
    ASSERT_TRUE(PlayWaveSound(s, 0));
    Advance(20);
    ASSERT_TRUE(PlayWaveSound(s, 0));
    EXPECT_EQ(s->current, 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Playing(s->buffers[i]));
    Advance(20);
    // All three sound: the fourth request cuts the copy after the one started last (buffer 0).
    uint32_t before0 = Position(s->buffers[0]), before1 = Position(s->buffers[1]);
    EXPECT_GT(before0, before1);
    ASSERT_TRUE(PlayWaveSound(s, 0));
    EXPECT_EQ(s->current, 0);
    EXPECT_EQ(Position(s->buffers[0]), 0u);
    EXPECT_EQ(Position(s->buffers[1]), before1);
    // Looping is only for a sound of one buffer.
    EXPECT_FALSE(PlayWaveSound(s, WAVE_PLAY_LOOPING));
    // Stopping rewinds every copy.
    EXPECT_TRUE(StopWaveSound(s));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Playing(s->buffers[i]));
        EXPECT_EQ(Position(s->buffers[i]), 0u);
    }
    // A finished buffer is used again without advancing.
    ASSERT_TRUE(PlayWaveSound(s, 0));
    // 300 ms outlast the 200 ms of the sound, so buffer 0 is idle again when the next request
    // comes.
    Advance(300);
    EXPECT_FALSE(Playing(s->buffers[0]));
    ASSERT_TRUE(PlayWaveSound(s, 0));
    EXPECT_EQ(s->current, 0);
    DestroyWaveSound(s);
}

TEST_F(WaveSoundTest, OneBufferIsNotRestartedWhileItSounds) {
    WaveSound* s = CreateWaveSound(device_, WriteTone("walk.wav", 100).c_str(), 1);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(PlayWaveSound(s, 0));
    Advance(50);
    uint32_t pos = Position(s->buffers[0]);
    EXPECT_GT(pos, 0u);
    // The refusal is reported as false, and the sound already playing goes on undisturbed.
    EXPECT_FALSE(PlayWaveSound(s, 0));
    EXPECT_EQ(Position(s->buffers[0]), pos);
    // 50 + 60 ms go past the end of the 100 ms sound.
    Advance(60);  // finished: stopped with its cursor back at 0
    EXPECT_FALSE(Playing(s->buffers[0]));
    EXPECT_EQ(Position(s->buffers[0]), 0u);
    EXPECT_TRUE(PlayWaveSound(s, 0));
    EXPECT_TRUE(Playing(s->buffers[0]));
    DestroyWaveSound(s);
}

TEST_F(WaveSoundTest, LostBufferIsRestoredAndRefilledWhenChosen) {
    WaveSound* s = CreateWaveSound(device_, WriteTone("spell.wav", 100).c_str(), 2);
    ASSERT_NE(s, nullptr);
    // Buffer 0 is the one that the first play request will choose, so that request has to deal
    // with the loss.
    PlatLoseSoundBuffer(s->buffers[0]);
    EXPECT_FALSE(FillSoundBuffer(s->buffers[0], s->data, s->size));  // locked out while lost
    PlatAudioStartRecording();
    // Restores the buffer and fills it again from the samples that the sound keeps in its data.
    ASSERT_TRUE(PlayWaveSound(s, 0));
    Advance(10);
    std::vector<int16_t> heard = PlatAudioStopRecording();
    uint32_t status = 0;
    PlatGetSoundStatus(s->buffers[0], &status);
    EXPECT_EQ(status & PLAT_SOUND_BUFFERLOST, 0u);
    ASSERT_GT(heard.size(), 2u);
    // The first two bytes, 1 and 8, make 1 | 8 << 8 = 2049, low byte first. Hearing that value
    // proves that the samples were written again after the loss.
    EXPECT_EQ(heard[0], int16_t(s->data[0] | s->data[1] << 8));
    DestroyWaveSound(s);
}
