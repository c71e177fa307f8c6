#pragma once
// Wave sound objects: the samples of one RIFF WAVE file in one or more static buffers, so that
// several copies of an effect can sound at once (the copies are used in turn).
#include <cstddef>
#include <cstdint>
#include <vector>

struct PlatSoundDevice;
struct PlatSoundBuffer;

// The "fmt " record of a wave: its bytes inside the image and their count.
struct WaveFormatRecord {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

struct WaveSound {
    const uint8_t* data = nullptr;  // the samples, inside `view`
    uint32_t size = 0;
    int32_t bufferCount = 0;
    int32_t current = 0;  // the buffer chosen last
    double length = 0.0;  // seconds
    std::vector<PlatSoundBuffer*> buffers;  // 0 from the wave, the others duplicates
    std::vector<uint8_t>* view = nullptr;   // the file's bytes, kept while the record lives
};

// Play flags.
constexpr uint32_t WAVE_PLAY_LOOPING = 1;

WaveSound* CreateWaveSound(PlatSoundDevice* device, const char* name, int32_t bufferCount);
void DestroyWaveSound(WaveSound* sound);
bool PlayWaveSound(WaveSound* sound, uint32_t flags);
bool StopWaveSound(WaveSound* sound);
double GetWaveSoundLength(WaveSound* sound);
PlatSoundBuffer* GetFreeWaveBuffer(WaveSound* sound);
PlatSoundBuffer* LoadStaticBuffer(PlatSoundDevice* device, const char* name);
PlatSoundBuffer* LoadStatic3DBuffer(PlatSoundDevice* device, const char* name);
bool ReloadStaticBuffer(PlatSoundBuffer* buffer, const char* name);
bool FillSoundBuffer(PlatSoundBuffer* buffer, const uint8_t* data, uint32_t count);

// Reads a RIFF WAVE image of imageSize bytes; each output may be null (not requested).
// True once every requested output was found. Never reads outside the image.
bool ParseWave(const uint8_t* image, size_t imageSize, WaveFormatRecord* format, const uint8_t** data,
               uint32_t* size);
// Wave resources: the program holds none, so this finds nothing.
bool FindWaveResource(const char* name, WaveFormatRecord* format, const uint8_t** data, uint32_t* size);
// The file read into memory in place of a mapped view; the view is the caller's on success.
// Without a view pointer only the size is given: the pointer outputs come back null.
bool MapWaveFile(const char* name, WaveFormatRecord* format, const uint8_t** data, uint32_t* size,
                 std::vector<uint8_t>** view);
