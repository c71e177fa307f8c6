#pragma once
// The sound output: one device for the whole program and one mixer of static sound buffers.
// Buffers hold PCM converted once to the output format; duplicates share those samples and
// keep their own cursor and state. Two process-wide gains: the wave-out volume (effects and
// voices) and the CD-line volume (the music stream of CdAudio).
//
// With a device, an SDL callback thread mixes; the game and that thread meet under the audio
// lock only. Headless, no sound device is opened and a virtual one stands in: the mixer is
// advanced by the virtual clock (PlatTickCount) whenever the game calls in, so "still playing"
// is reproducible, and what would have been played can be recorded.
#include <cstdint>
#include <vector>

// The output format every buffer is converted to.
constexpr uint32_t PLAT_AUDIO_RATE = 44100;
constexpr uint32_t PLAT_AUDIO_CHANNELS = 2;  // interleaved signed 16-bit

// The sample rates a static buffer accepts, those of the original's sound buffers; the
// converted samples stay a bounded multiple of the wave's own.
constexpr uint32_t PLAT_SOUND_MIN_RATE = 100;
constexpr uint32_t PLAT_SOUND_MAX_RATE = 200000;

struct PlatSoundDevice;
struct PlatSoundBuffer;

// Status bits of a buffer.
constexpr uint32_t PLAT_SOUND_PLAYING = 0x1;
constexpr uint32_t PLAT_SOUND_BUFFERLOST = 0x2;
constexpr uint32_t PLAT_SOUND_LOOPING = 0x4;

// Play flags.
constexpr uint32_t PLAT_SOUND_PLAY_LOOPING = 0x1;

// The wave device. Null when there is no output device (then the game runs silent).
// The output itself is opened once and stays open until the program ends.
PlatSoundDevice* PlatAcquireSoundDevice();
void PlatReleaseSoundDevice(PlatSoundDevice* device);

// A silent static buffer of `bytes` bytes of PCM described by a "fmt " record (the wave format
// header: tag, channels, rate, byte rate, block align, bits). Refused (null): a record under
// 16 bytes, a tag other than PCM, other than 8 or 16 bits, other than 1 or 2 channels, a rate
// outside PLAT_SOUND_MIN_RATE..PLAT_SOUND_MAX_RATE,
// fewer bytes than one sample frame, or more than the mixer holds (about 25 minutes).
PlatSoundBuffer* PlatCreateSoundBuffer(PlatSoundDevice* device, const uint8_t* format, uint32_t formatSize,
                                       uint32_t bytes);
// A second buffer sharing the samples of `source`, stopped, cursor 0. Null on failure.
PlatSoundBuffer* PlatDuplicateSoundBuffer(PlatSoundDevice* device, PlatSoundBuffer* source);
void PlatReleaseSoundBuffer(PlatSoundBuffer* buffer);

// Writes `count` bytes of PCM in the buffer's own format from offset 0 (the shared samples of
// every duplicate). False when the count is 0 or larger than the buffer, or it is lost.
bool PlatWriteSoundBuffer(PlatSoundBuffer* buffer, const uint8_t* data, uint32_t count);
// Plays from the cursor, once or looping. A one-shot buffer that reaches its end stops with
// its cursor at 0. False for a lost buffer.
bool PlatPlaySoundBuffer(PlatSoundBuffer* buffer, uint32_t flags);
// Stops; the cursor stays.
bool PlatStopSoundBuffer(PlatSoundBuffer* buffer);
// Cursor as a byte offset in the buffer's own format.
bool PlatSetSoundPosition(PlatSoundBuffer* buffer, uint32_t byteOffset);
bool PlatGetSoundPosition(PlatSoundBuffer* buffer, uint32_t* byteOffset);
bool PlatGetSoundStatus(PlatSoundBuffer* buffer, uint32_t* status);
// Clears the lost mark (the samples must be written again).
bool PlatRestoreSoundBuffer(PlatSoundBuffer* buffer);
// Marks a buffer lost, as another program taking the device would (tests).
void PlatLoseSoundBuffer(PlatSoundBuffer* buffer);

// The wave-out volume: left in the low 16 bits, right in the high 16 bits; full at start;
// reads back exactly what was set.
void PlatSetWaveOutVolume(uint32_t packed);
uint32_t PlatGetWaveOutVolume();
// The CD-line volume, 0..65535 a channel; full at start.
void PlatSetCdLineVolume(uint32_t left, uint32_t right);
void PlatGetCdLineVolume(uint32_t* left, uint32_t* right);

// Tests: acquiring the device fails while this is set (a machine without sound output).
void PlatAudioSetNoDevice(bool noDevice);
// Headless: mixes up to the virtual clock now (every call above does this first).
void PlatAudioAdvance();
// Headless: while recording, every mixed frame is kept (interleaved stereo, output rate).
void PlatAudioStartRecording();
std::vector<int16_t> PlatAudioStopRecording();
