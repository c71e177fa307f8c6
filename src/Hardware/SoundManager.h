#pragma once
// The sound manager: the wave device, the 130 numbered effects and the one voice slot.
#include <cstdint>

#include "Hardware/SoundTable.h"

struct PlatSoundDevice;
struct WaveSound;

class SoundManager {
public:
    SoundManager();   // acquires the device and loads every effect of SoundTable
    ~SoundManager();  // destroys the effects and any voice, releases the device

    void Play(int32_t id);  // once; ids outside 1..130 and effects not loaded do nothing
    void Stop(int32_t id);  // stops and rewinds every buffer of the effect
    void PlayVoice(int32_t number);  // ".\Tavrenix\Voice\" + number + ".wav", one buffer
    void StopVoice();
    double GetVoiceLength();  // seconds; 10000.0 without a voice
    void SetWaveVolume(uint32_t left, uint32_t right);
    uint32_t GetWaveVolume();  // left in the low 16 bits, right in the high 16 bits

    PlatSoundDevice* dsound = nullptr;       // null when no device could be had
    WaveSound* effects[SOUND_COUNT] = {};    // effect id - 1
    WaveSound* voice = nullptr;
};

extern SoundManager* gSoundManager;
// Effects and voices play only while this is non-zero (and a device exists).
extern uint32_t gSoundOn;
