/*
 * Loads the effects once at construction, then plays and stops them by id through the WaveSound
 * functions. A voice is instead loaded anew for each PlayVoice and freed by the next one or by
 * StopVoice. Playing needs both gSoundOn and a device, so without a device the calls fall through
 * quietly.
 */
#include "Hardware/SoundManager.h"

#include <cstdio>
#include <string>

#include "Hardware/WaveSound.h"
#include "Platform/Audio.h"
#include "Platform/Headless.h"

SoundManager* gSoundManager = nullptr;
uint32_t gSoundOn = 0;

SoundManager::SoundManager() {
    dsound = PlatAcquireSoundDevice();
    if (!dsound) {
        gSoundOn = 0;
        return;
    }
    for (int32_t id = 1; id <= SOUND_COUNT; ++id) {
        const SoundTableRow& row = SoundTable[id - 1];
        // A row without a stem leaves its slot null; PlayWaveSound and StopWaveSound return false
        // for null, so such an id is harmless.
        if (!row.stem) continue;
        std::string name = std::string(".\\Common\\sound\\") + row.folder + "\\s_" + row.stem + ".wav";
        effects[id - 1] = CreateWaveSound(dsound, name.c_str(), row.buffers);
    }
    gSoundOn = 1;
}

SoundManager::~SoundManager() {
    if (!dsound) return;
    for (WaveSound*& effect : effects) {
        DestroyWaveSound(effect);
        effect = nullptr;
    }
    DestroyWaveSound(voice);
    voice = nullptr;
    PlatReleaseSoundDevice(dsound);
    dsound = nullptr;
}

void SoundManager::Play(int32_t id) {
    if (!gSoundOn || !dsound || id < 1 || id > SOUND_COUNT) return;
    if (PlayWaveSound(effects[id - 1], 0)) PlatTrace("sound %d", id);
}

void SoundManager::Stop(int32_t id) {
    if (!gSoundOn || !dsound || id < 1 || id > SOUND_COUNT) return;
    StopWaveSound(effects[id - 1]);
}

void SoundManager::PlayVoice(int32_t number) {
    char name[48];
    std::snprintf(name, sizeof name, ".\\Tavrenix\\Voice\\%d.wav", number);
    // The old voice goes before the sound switch is tested, so a call with sound off still ends
    // it.
    if (voice) {
        StopWaveSound(voice);
        DestroyWaveSound(voice);
        voice = nullptr;
    }
    if (!gSoundOn || !dsound) return;
    voice = CreateWaveSound(dsound, name, 1);
    if (voice && PlayWaveSound(voice, 0)) PlatTrace("voice %d", number);
}

void SoundManager::StopVoice() {
    if (!gSoundOn || !dsound || !voice) return;
    StopWaveSound(voice);
    DestroyWaveSound(voice);
    voice = nullptr;
}

double SoundManager::GetVoiceLength() { return voice ? GetWaveSoundLength(voice) : 10000.0; }

// Each side must fit 16 bits: left 0x8000 and right 0xFFFF pack to 0xFFFF8000.
void SoundManager::SetWaveVolume(uint32_t left, uint32_t right) { PlatSetWaveOutVolume((right << 16) + left); }

uint32_t SoundManager::GetWaveVolume() { return PlatGetWaveOutVolume(); }
