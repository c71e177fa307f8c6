// The sample tree's sounds: every effect of the table that has a file name, a few voices and
// every music track that the scenes and the sample scripts ask for, all generated (tones,
// sweeps and noise).
#include <cstdio>
#include <string>
#include <vector>

#include "Hardware/SoundTable.h"
#include "SampleData.h"
#include "WaveWriter.h"

namespace {

constexpr WaveSpec kEffectSpec{22050, 1, 8};
constexpr WaveSpec kVoiceSpec{22050, 1, 16};
constexpr WaveSpec kMusicSpec{22050, 1, 8};

std::vector<uint8_t> EffectSamples(int32_t id, const std::string& folder) {
    double base = 220.0 + 13.0 * id;
    if (folder == "hit") return WaveNoise(kEffectSpec, 0.18, 0.8, uint32_t(id) * 7919u);
    if (folder == "magic") return WaveTone(kEffectSpec, 0.45, base, base * 2.5, 0.6);
    if (id == S_CLICK || id == S_POINT) return WaveTone(kEffectSpec, 0.05, base * 4, base * 4, 0.7);
    return WaveTone(kEffectSpec, 0.25, base * 2, base, 0.6);
}

bool WriteTrack(const std::filesystem::path& root, int track, const std::vector<double>& notes) {
    char name[32];
    std::snprintf(name, sizeof name, "Track%02d.wav", track);
    return SaveWave(root / "Music" / name, kMusicSpec, WaveMelody(kMusicSpec, notes, 0.25, 0.5));
}

}  // namespace

bool WriteSampleSounds(const std::filesystem::path& root) {
    for (int32_t id = 1; id <= SOUND_COUNT; ++id) {
        const SoundTableRow& row = SoundTable[id - 1];
        if (!row.stem) continue;
        std::string folder = row.folder;
        auto path = root / "Common" / "sound" / folder / ("s_" + std::string(row.stem) + ".wav");
        if (!SaveWave(path, kEffectSpec, EffectSamples(id, folder))) return false;
    }
    // Voice 1001 is the one the dialogue box plays and stops when it is created.
    for (int voice : {1, 2, 3, 1001}) {
        auto path = root / "Tavrenix" / "Voice" / (std::to_string(voice) + ".wav");
        if (!SaveWave(path, kVoiceSpec, WaveTone(kVoiceSpec, 0.8 + 0.2 * (voice % 4), 180.0, 140.0, 0.5)))
            return false;
    }
    const double C = 261.63, D = 293.66, E = 329.63, G = 392.00, A = 440.00, Hi = 523.25;
    // Title (23), market (3), ending (13): eight seconds each.
    if (!WriteTrack(root, 23, {C, E, G, Hi, G, E, C, 0, D, G, A, G, E, D, C, 0,
                               C, E, G, Hi, A, G, E, 0, D, E, D, C, G, E, C, 0}) ||
        !WriteTrack(root, 3, {G, E, G, A, G, E, D, 0, E, G, A, Hi, A, G, E, 0,
                              G, E, G, A, G, E, D, 0, E, D, C, D, E, 0, C, 0}) ||
        !WriteTrack(root, 13, {Hi, G, E, C, D, E, G, 0, A, G, E, D, C, 0, C, 0,
                               Hi, A, G, E, G, A, Hi, 0, G, E, D, C, D, C, 0, 0}))
        return false;
    // The battles of the sample stages (4, 6) and the game over (5, also stage 2's): low,
    // slower figures in a minor key.
    const double A3 = 220.00, B3 = 246.94, C4 = 261.63, D4 = 293.66, E4 = 329.63, F4 = 349.23;
    return WriteTrack(root, 4, {A3, C4, E4, A3, C4, E4, D4, C4, B3, D4, F4, B3, D4, F4, E4, D4,
                                A3, C4, E4, A3, C4, E4, F4, E4, D4, C4, B3, C4, A3, 0, A3, 0}) &&
           WriteTrack(root, 5, {E4, D4, C4, B3, A3, 0, A3, 0, F4, E4, D4, C4, B3, 0, B3, 0,
                                E4, D4, C4, B3, C4, D4, B3, 0, A3, B3, C4, B3, A3, 0, 0, 0}) &&
           WriteTrack(root, 6, {D4, D4, F4, D4, E4, E4, C4, 0, D4, D4, F4, A3, E4, D4, C4, 0,
                                B3, D4, F4, E4, D4, C4, B3, 0, A3, C4, E4, D4, C4, B3, A3, 0});
}
