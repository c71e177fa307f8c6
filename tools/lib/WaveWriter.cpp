/*
 * Builds WAVE files in memory: the generators turn tones, noise and melodies into raw PCM bytes,
 * and the chunk functions wrap such bytes in RIFF headers. Each generator hands PutSample one
 * value per frame, and PutSample settles the byte layout. Give the same WaveSpec to a generator
 * and to WriteWave, since the PCM carries no format of its own.
 */
#include "WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ByteWriter.h"

namespace {

// Every channel gets the same value. Silence is 128 in 8-bit data and 0 in 16-bit; full swing
// gives 1..255 or -32767..32767.
void PutSample(std::vector<uint8_t>& out, const WaveSpec& waveSpec, double v) {
    v = std::clamp(v, -1.0, 1.0);
    for (uint16_t c = 0; c < waveSpec.channels; ++c) {
        if (waveSpec.bits == 8) {
            out.push_back(uint8_t(std::lround(v * 127.0) + 128));
        } else {
            auto s = uint16_t(int16_t(std::lround(v * 32767.0)));
            out.push_back(uint8_t(s));
            out.push_back(uint8_t(s >> 8));
        }
    }
}

}  // namespace

WaveChunk WaveFmtChunk(const WaveSpec& waveSpec, uint32_t size) {
    ByteWriter w;
    w.U16(1).U16(waveSpec.channels).U32(waveSpec.rate).U32(waveSpec.ByteRate()).U16(uint16_t(waveSpec.BlockAlign())).U16(waveSpec.bits);
    std::vector<uint8_t> bytes = w.data();
    bytes.resize(size, 0);
    return WaveChunk{"fmt ", bytes, std::nullopt, true};
}

WaveChunk WaveDataChunk(const std::vector<uint8_t>& pcm) { return WaveChunk{"data", pcm, std::nullopt, true}; }

std::vector<uint8_t> WriteRiffWave(const std::vector<WaveChunk>& chunks, std::optional<uint32_t> riffSize) {
    ByteWriter w;
    w.Bytes("RIFF").U32(0).Bytes("WAVE");
    for (const WaveChunk& chunk : chunks) {
        std::string id = chunk.id;
        id.resize(4, ' ');
        w.Bytes(id).U32(chunk.declaredSize.value_or(uint32_t(chunk.bytes.size()))).Bytes(chunk.bytes);
        if (chunk.pad && chunk.bytes.size() % 2 == 1) w.U8(0);
    }
    // The size leaves out the first 8 bytes but counts filler: a 16-byte "fmt " and 3 data bytes
    // make 48 bytes, so 40 here, while the data chunk still says 3.
    w.PatchU32(4, riffSize.value_or(uint32_t(w.size() - 8)));
    return w.data();
}

std::vector<uint8_t> WriteWave(const WaveSpec& waveSpec, const std::vector<uint8_t>& pcm) {
    return WriteRiffWave({WaveFmtChunk(waveSpec), WaveDataChunk(pcm)});
}

bool SaveWave(const std::filesystem::path& path, const WaveSpec& waveSpec, const std::vector<uint8_t>& pcm) {
    ByteWriter w;
    w.Bytes(WriteWave(waveSpec, pcm));
    return w.SaveTo(path);
}

std::vector<uint8_t> WaveTone(const WaveSpec& waveSpec, double seconds, double hz, double endHz, double amplitude) {
    std::vector<uint8_t> out;
    auto frames = size_t(std::max(0.0, seconds) * waveSpec.rate);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / double(frames);
        double f = hz + (endHz - hz) * t;
        // Summing the phase step by step keeps the wave continuous while the frequency moves.
        phase += 2.0 * std::numbers::pi * f / waveSpec.rate;
        // A 64-frame rise from zero avoids a click at the start.
        double envelope = std::min(1.0, double(i) / 64.0) * (1.0 - t);
        PutSample(out, waveSpec, amplitude * envelope * std::sin(phase));
    }
    return out;
}

std::vector<uint8_t> WaveNoise(const WaveSpec& waveSpec, double seconds, double amplitude, uint32_t seed) {
    std::vector<uint8_t> out;
    auto frames = size_t(std::max(0.0, seconds) * waveSpec.rate);
    uint32_t state = seed;
    for (size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        // The state wraps at 32 bits; read as signed it gives -1 up to just under 1. Seed 0 starts
        // at about 0.47.
        double noise = double(int32_t(state)) / 2147483648.0;
        double decay = std::exp(-5.0 * double(i) / double(frames));
        PutSample(out, waveSpec, amplitude * decay * noise);
    }
    return out;
}

std::vector<uint8_t> WaveMelody(const WaveSpec& waveSpec, const std::vector<double>& notes, double stepSeconds,
                                double amplitude) {
    std::vector<uint8_t> out;
    for (double hz : notes) {
        // A rest is a silent tone, so it lasts exactly as long as a note and suits either sample
        // width.
        std::vector<uint8_t> note = hz > 0 ? WaveTone(waveSpec, stepSeconds, hz, hz, amplitude)
                                           : WaveTone(waveSpec, stepSeconds, 1.0, 1.0, 0.0);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}
