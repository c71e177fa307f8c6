// Sound effects and voices (".wav") through the wave readers, then a short mix of what they
// loaded: the headless mixer converts a buffer to the output format when it is first mixed
// into sound, so the mix is recorded. Byte 0 picks the reader (bits 0-1: CreateWaveSound,
// LoadStaticBuffer, ReloadStaticBuffer over a buffer of the writer's wave), the buffer count
// of CreateWaveSound (bits 2-3, plus one) and looping (bit 4); byte 1 is the start position in
// 256ths of the samples; the rest is the file.
#include <cstdlib>

#include "FuzzFile.h"
#include "Hardware/WaveSound.h"
#include "Platform/Audio.h"
#include "Platform/Internal.h"
#include "Platform/Settings.h"
#include "Platform/Time.h"
#include "WaveWriter.h"

namespace {

constexpr size_t kHeader = 2;
constexpr uint32_t kMixMs = 30;

PlatSoundDevice* gDevice = nullptr;
std::string gReloadBase;  // the writer's wave that ReloadStaticBuffer's buffer is made from

const WaveSpec kBaseSpec{22050, 1, 16};
std::vector<uint8_t> BaseWave() { return WriteWave(kBaseSpec, WaveTone(kBaseSpec, 0.05, 300, 300, 0.5)); }

std::vector<uint8_t> Input(uint8_t mode, uint8_t position, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> out{mode, position};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void WriteSeeds() {
    const WaveSpec effect{22050, 1, 8}, stereo{44100, 2, 16}, low{100, 2, 8}, high{200000, 1, 16};
    WriteFuzzSeed("effect-8", Input(0, 0, WriteWave(effect, WaveTone(effect, 0.02, 440, 220, 0.6))));
    WriteFuzzSeed("voice-16", Input(1, 128, WriteWave(kBaseSpec, WaveNoise(kBaseSpec, 0.01, 0.8, 7))));
    WriteFuzzSeed("stereo-copies", Input(0x08, 40, WriteWave(stereo, WaveNoise(stereo, 0.005, 0.5, 3))));
    WriteFuzzSeed("looping", Input(0x10, 200, WriteWave(effect, WaveMelody(effect, {440, 0, 660}, 0.004, 0.5))));
    WriteFuzzSeed("low-rate", Input(0, 0, WriteWave(low, WaveTone(low, 0.2, 20, 10, 0.5))));
    WriteFuzzSeed("high-rate", Input(1, 0, WriteWave(high, WaveTone(high, 0.002, 3000, 3000, 0.5))));
    WriteFuzzSeed("reload", Input(2, 17, WriteWave(kBaseSpec, WaveTone(kBaseSpec, 0.02, 500, 900, 0.4))));
    // Chunks out of order, an odd-sized chunk with its filler, a cut-short data chunk.
    WaveChunk odd{"LIST", {1, 2, 3}, std::nullopt, true};
    WaveChunk cut = WaveDataChunk(WaveTone(effect, 0.01, 200, 200, 0.5));
    cut.declaredSize = 100000;
    WriteFuzzSeed("odd-chunks", Input(0x04, 9, WriteRiffWave({odd, WaveFmtChunk(effect, 18), cut})));
    WriteFuzzSeed("data-first", Input(2, 0, WriteRiffWave({WaveDataChunk({1, 2, 3, 4}), WaveFmtChunk(kBaseSpec)})));
}

// The sound made from the file, played (a second time to take the next copy) and moved to
// the position; released by Release.
struct Loaded {
    WaveSound* sound = nullptr;
    PlatSoundBuffer* buffer = nullptr;

    void Play(bool looping, uint8_t position) {
        if (sound != nullptr) {
            GetWaveSoundLength(sound);
            PlayWaveSound(sound, looping ? WAVE_PLAY_LOOPING : 0);
            PlayWaveSound(sound, 0);
            buffer = sound->buffers[0];
        } else if (buffer != nullptr) {
            PlatPlaySoundBuffer(buffer, looping ? PLAT_SOUND_PLAY_LOOPING : 0);
        }
        if (buffer == nullptr) return;
        // A buffer without its wave record gets offsets that may lie past its end.
        const uint32_t offset = sound != nullptr ? static_cast<uint32_t>(uint64_t(sound->size) * position / 256)
                                                 : uint32_t(position) * 41;
        PlatSetSoundPosition(buffer, offset);
    }

    void Release() {
        if (sound != nullptr) {
            StopWaveSound(sound);
            DestroyWaveSound(sound);
        } else if (buffer != nullptr) {
            PlatReleaseSoundBuffer(buffer);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    gDevice = PlatAcquireSoundDevice();
    if (gDevice == nullptr) std::abort();
    const std::vector<uint8_t> base = BaseWave();
    gReloadBase = FuzzFile(base.data(), base.size(), "-base.wav");
    std::atexit([] { std::remove(gReloadBase.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const uint8_t mode = data[0];
    const std::string path = FuzzFile(data + kHeader, size - kHeader, ".wav");
    // Every input mixes from the same point of the virtual clock.
    PlatResetClock();
    PlatAudioStartRecording();
    Loaded loaded;
    switch (mode & 3) {
    case 0:
        loaded.sound = CreateWaveSound(gDevice, path.c_str(), ((mode >> 2) & 3) + 1);
        break;
    case 1:
        loaded.buffer = LoadStaticBuffer(gDevice, path.c_str());
        break;
    default:
        loaded.buffer = LoadStaticBuffer(gDevice, gReloadBase.c_str());
        if (loaded.buffer == nullptr) std::abort();
        ReloadStaticBuffer(loaded.buffer, path.c_str());
        break;
    }
    loaded.Play((mode & 0x10) != 0, data[1]);
    PlatAdvanceVirtualClock(kMixMs);
    PlatAudioAdvance();
    uint32_t position = 0;
    if (loaded.buffer != nullptr) PlatGetSoundPosition(loaded.buffer, &position);
    PlatAudioStopRecording();
    loaded.Release();
    return 0;
}
