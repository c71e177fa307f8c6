#pragma once
// RIFF WAVE images: PCM waves of generated tones and noise, and chunk by chunk for fixtures
// that bend the format (chunk order, odd sizes, short or lying size fields).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct WaveSpec {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;  // 8 (unsigned) or 16 (signed)

    uint32_t BlockAlign() const { return uint32_t(channels) * bits / 8; }
    uint32_t ByteRate() const { return rate * BlockAlign(); }
};

struct WaveChunk {
    std::string id;  // four characters
    std::vector<uint8_t> bytes;
    std::optional<uint32_t> declaredSize;  // the size field written, when it is not bytes.size()
    bool pad = true;                       // a filler byte after odd-sized data
};

// The "fmt " chunk of a PCM wave; size 16 by default, other sizes cut or zero-extend it.
WaveChunk WaveFmtChunk(const WaveSpec& waveSpec, uint32_t size = 16);
WaveChunk WaveDataChunk(const std::vector<uint8_t>& pcm);

// "RIFF", size, "WAVE", the chunks; the RIFF size is the true one unless given.
std::vector<uint8_t> WriteRiffWave(const std::vector<WaveChunk>& chunks,
                                   std::optional<uint32_t> riffSize = std::nullopt);
// A plain PCM wave: "fmt " then "data".
std::vector<uint8_t> WriteWave(const WaveSpec& waveSpec, const std::vector<uint8_t>& pcm);
bool SaveWave(const std::filesystem::path& path, const WaveSpec& waveSpec, const std::vector<uint8_t>& pcm);

// PCM of one note: frequency sweeping from `hz` to `endHz`, amplitude 0..1, fading out.
std::vector<uint8_t> WaveTone(const WaveSpec& waveSpec, double seconds, double hz, double endHz, double amplitude);
// PCM of noise with an exponential decay (hits, blows); the same seed gives the same noise.
std::vector<uint8_t> WaveNoise(const WaveSpec& waveSpec, double seconds, double amplitude, uint32_t seed);
// PCM of a melody: one note a step, frequencies in hertz (0 = rest).
std::vector<uint8_t> WaveMelody(const WaveSpec& waveSpec, const std::vector<double>& notes, double stepSeconds,
                                double amplitude);
