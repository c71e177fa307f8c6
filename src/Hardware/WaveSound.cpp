#include "Hardware/WaveSound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "Platform/Audio.h"
#include "Platform/Files.h"

namespace {

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A rate no sound buffer plays is refused with one line naming the wave.
bool RateSupported(const char* name, const WaveFormatRecord& format) {
    if (format.size < 16) return true;  // the buffer creation refuses the record itself
    const uint32_t rate = ReadU32(format.bytes + 4);
    if (rate >= PLAT_SOUND_MIN_RATE && rate <= PLAT_SOUND_MAX_RATE) return true;
    std::fprintf(stderr, "Tavrenix: %s: a sample rate of %u Hz is outside %u..%u Hz; the sound is not loaded\n",
                 name != nullptr ? name : "wave", rate, PLAT_SOUND_MIN_RATE, PLAT_SOUND_MAX_RATE);
    return false;
}

// A static buffer holding the samples: created, then filled; null on either failure.
PlatSoundBuffer* CreateFilledBuffer(PlatSoundDevice* device, const WaveFormatRecord& format, const uint8_t* data,
                                    uint32_t size) {
    PlatSoundBuffer* buffer = PlatCreateSoundBuffer(device, format.bytes, format.size, size);
    if (!buffer) return nullptr;
    if (!FillSoundBuffer(buffer, data, size)) {
        PlatReleaseSoundBuffer(buffer);
        return nullptr;
    }
    return buffer;
}

// Bytes a second of the wave's own format (buffer creation has checked the record).
double ByteRate(const WaveFormatRecord& format) {
    if (format.size < 16) return 0.0;
    double channels = ReadU16(format.bytes + 2), rate = ReadU32(format.bytes + 4), bits = ReadU16(format.bytes + 14);
    return rate * channels * bits / 8.0;
}

}  // namespace

bool ParseWave(const uint8_t* image, size_t imageSize, WaveFormatRecord* format, const uint8_t** data,
               uint32_t* size) {
    if (format) *format = WaveFormatRecord{};
    if (data) *data = nullptr;
    if (size) *size = 0;
    if (!image || imageSize < 12) return false;
    if (std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return false;
    // The walk ends at the RIFF size or the end of the file, whichever comes first.
    const uint64_t end = std::min<uint64_t>(8 + uint64_t(ReadU32(image + 4)), imageSize);
    auto dataMissing = [&] { return (data && !*data) || (size && *size == 0); };
    uint64_t pos = 12;
    while (pos < end) {
        if (pos + 8 > imageSize) break;
        const uint8_t* id = image + pos;
        const uint64_t chunkSize = ReadU32(image + pos + 4);
        const uint64_t start = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0 && format && !format->bytes) {
            if (chunkSize < 14 || start + chunkSize > imageSize) return false;
            *format = WaveFormatRecord{image + start, uint32_t(chunkSize)};
            if (!dataMissing()) return true;
        } else if (std::memcmp(id, "data", 4) == 0 && dataMissing()) {
            // Samples beyond the end of a cut-short file are not there to play.
            uint32_t present = uint32_t(std::min<uint64_t>(chunkSize, imageSize - start));
            if (data) *data = image + start;
            if (size) *size = present;
            if (!format || format->bytes) return true;
        }
        pos = start + chunkSize + (chunkSize & 1);
    }
    return false;
}

bool FindWaveResource(const char*, WaveFormatRecord* format, const uint8_t** data, uint32_t* size) {
    if (format) *format = WaveFormatRecord{};
    if (data) *data = nullptr;
    if (size) *size = 0;
    return false;
}

bool MapWaveFile(const char* name, WaveFormatRecord* format, const uint8_t** data, uint32_t* size,
                 std::vector<uint8_t>** view) {
    if (view) *view = nullptr;
    if (!name) return false;
    auto* bytes = new (std::nothrow) std::vector<uint8_t>;
    if (!bytes) return false;
    if (!PlatReadWholeFile(name, *bytes) || !ParseWave(bytes->data(), bytes->size(), format, data, size)) {
        delete bytes;
        return false;
    }
    if (view) {
        *view = bytes;
    } else {
        // Without a view to keep, the bytes go: no output may point into them.
        delete bytes;
        if (format) *format = WaveFormatRecord{};
        if (data) *data = nullptr;
    }
    return true;
}

bool FillSoundBuffer(PlatSoundBuffer* buffer, const uint8_t* data, uint32_t count) {
    if (!buffer || !data || count == 0) return false;
    return PlatWriteSoundBuffer(buffer, data, count);
}

namespace {

// A wave's format and samples for the length of one call: a resource, or else the file.
struct LoadedWave {
    WaveFormatRecord format;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t>* view = nullptr;  // the file's bytes, which data points into

    LoadedWave() = default;
    LoadedWave(const LoadedWave&) = delete;
    LoadedWave& operator=(const LoadedWave&) = delete;
    ~LoadedWave() { delete view; }

    bool Open(const char* name) {
        return FindWaveResource(name, &format, &data, &size) || MapWaveFile(name, &format, &data, &size, &view);
    }
};

}  // namespace

PlatSoundBuffer* LoadStaticBuffer(PlatSoundDevice* device, const char* name) {
    LoadedWave wave;
    if (!wave.Open(name) || !RateSupported(name, wave.format)) return nullptr;
    return CreateFilledBuffer(device, wave.format, wave.data, wave.size);
}

// Positional sound has no meaning for this mixer: the same buffer as LoadStaticBuffer.
PlatSoundBuffer* LoadStatic3DBuffer(PlatSoundDevice* device, const char* name) { return LoadStaticBuffer(device, name); }

bool ReloadStaticBuffer(PlatSoundBuffer* buffer, const char* name) {
    LoadedWave wave;
    if (!wave.Open(name)) return false;
    return PlatRestoreSoundBuffer(buffer) && FillSoundBuffer(buffer, wave.data, wave.size);
}

WaveSound* CreateWaveSound(PlatSoundDevice* device, const char* name, int32_t bufferCount) {
    WaveFormatRecord format;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t>* view = nullptr;
    // A file wins over a resource; there are no resources.
    if (!MapWaveFile(name, &format, &data, &size, &view) && !FindWaveResource(name, &format, &data, &size))
        return nullptr;
    if (!RateSupported(name, format)) {
        delete view;
        return nullptr;
    }
    if (bufferCount < 1) bufferCount = 1;
    auto* sound = new (std::nothrow) WaveSound;
    if (!sound) {
        delete view;
        return nullptr;
    }
    sound->data = data;
    sound->size = size;
    sound->bufferCount = bufferCount;
    sound->view = view;
    sound->buffers.assign(size_t(bufferCount), nullptr);
    // The wave is read once; buffer 0 and any stand-in for a failed duplicate come from it.
    sound->buffers[0] = CreateFilledBuffer(device, format, data, size);
    if (!sound->buffers[0]) {
        DestroyWaveSound(sound);
        return nullptr;
    }
    for (int32_t i = 1; i < bufferCount; ++i) {
        PlatSoundBuffer* copy = PlatDuplicateSoundBuffer(device, sound->buffers[0]);
        if (!copy) copy = CreateFilledBuffer(device, format, data, size);
        if (!copy) {
            DestroyWaveSound(sound);
            return nullptr;
        }
        sound->buffers[size_t(i)] = copy;
    }
    // The wave's own byte rate, and the second the dialogue box expects after a voice.
    sound->length = double(size) / ByteRate(format) + 1.0;
    return sound;
}

void DestroyWaveSound(WaveSound* sound) {
    if (!sound) return;
    for (PlatSoundBuffer*& buffer : sound->buffers) {
        if (buffer) PlatReleaseSoundBuffer(buffer);
        buffer = nullptr;
    }
    delete sound->view;
    delete sound;
}

PlatSoundBuffer* GetFreeWaveBuffer(WaveSound* sound) {
    if (!sound || sound->current < 0 || sound->current >= int32_t(sound->buffers.size())) return nullptr;
    PlatSoundBuffer* buffer = sound->buffers[size_t(sound->current)];
    if (!buffer) return nullptr;
    uint32_t status = 0;
    if (!PlatGetSoundStatus(buffer, &status)) status = 0;
    if (status & PLAT_SOUND_PLAYING) {
        // One buffer still sounding is not restarted; with several the oldest copy is cut.
        if (sound->bufferCount == 1) return nullptr;
        sound->current = (sound->current + 1) % sound->bufferCount;
        buffer = sound->buffers[size_t(sound->current)];
        if (!buffer) return nullptr;
        if (!PlatGetSoundStatus(buffer, &status)) status = 0;
        if (status & PLAT_SOUND_PLAYING) {
            PlatStopSoundBuffer(buffer);
            PlatSetSoundPosition(buffer, 0);
        }
    }
    if (status & PLAT_SOUND_BUFFERLOST) {
        if (!PlatRestoreSoundBuffer(buffer) || !FillSoundBuffer(buffer, sound->data, sound->size)) return nullptr;
    }
    return buffer;
}

bool PlayWaveSound(WaveSound* sound, uint32_t flags) {
    if (!sound) return false;
    if ((flags & WAVE_PLAY_LOOPING) && sound->bufferCount != 1) return false;
    PlatSoundBuffer* buffer = GetFreeWaveBuffer(sound);
    if (!buffer) return false;
    return PlatPlaySoundBuffer(buffer, (flags & WAVE_PLAY_LOOPING) ? PLAT_SOUND_PLAY_LOOPING : 0);
}

bool StopWaveSound(WaveSound* sound) {
    if (!sound) return false;
    for (PlatSoundBuffer* buffer : sound->buffers) {
        PlatStopSoundBuffer(buffer);
        PlatSetSoundPosition(buffer, 0);
    }
    return true;
}

double GetWaveSoundLength(WaveSound* sound) { return sound ? sound->length : 10000.0; }
