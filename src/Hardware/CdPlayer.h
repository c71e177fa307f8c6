#pragma once
// The CD music player: plays one track whole, without waiting; LoopCdTrack, run once per
// frame, loops it through gCdTrack, gCdElapsed and gCdTrackLength. The CD line volume goes through a CMixerBase.
#include <cstdint>

class CMixerBase;

// A track position: track, minutes, seconds, frames (75ths) in bytes 0 to 3.
constexpr uint32_t MakeTmsf(uint32_t track, uint32_t minutes, uint32_t seconds, uint32_t frames) {
    return (track & 0xFF) | (minutes & 0xFF) << 8 | (seconds & 0xFF) << 16 | (frames & 0xFF) << 24;
}

enum CdTrackId : uint8_t {
    TRACK_MARKET = 3,
    TRACK_GAME_OVER = 5,
    TRACK_ENDING = 13,
    TRACK_TITLE = 23,
};

// The length taken when a track cannot be measured: the loop then never replays it.
constexpr uint32_t CD_UNKNOWN_LENGTH = 0x7FFFFFFF;

struct CdPlayParams {
    uint32_t callback = 0;
    uint32_t from = 0;
    uint32_t to = 0;
};

class CdPlayer {
public:
    CdPlayer();
    ~CdPlayer();

    int Open();  // 1 on success
    void Close();
    int PlayTrack(uint32_t track);  // low 8 bits used; returns 1
    void Stop();
    // False when the track cannot be measured (then the outputs are 0).
    bool GetTrackLength(uint32_t track, uint32_t* minutes, uint32_t* seconds, uint32_t* frames);
    void SetVolume(uint32_t left, uint32_t right);
    uint32_t GetVolume();
    void Pause();
    void Resume();
    bool Eject();  // unsupported: false
    uint32_t GetTrackCount();
    void GetLength(uint32_t* minutes, uint32_t* seconds);
    void GetPosition(uint32_t* track, uint32_t* minutes, uint32_t* seconds);
    bool IsReady();
    bool IsPlaying();

    CMixerBase* mixer = nullptr;
    CdPlayParams play;
    uint32_t* volume = nullptr;  // the mixer's channel values; null without the control
    uint32_t deviceId = 0;       // 0 when the open failed
};

extern CdPlayer* gCdPlayer;
extern uint8_t gCdTrack;         // the track meant to play; 0 = no music
extern uint32_t gCdElapsed;      // ms the current track has played
extern uint32_t gCdTrackLength;  // ms, written by PlayTrack
extern uint32_t gMusicOn;        // the music option

// Once per frame, after the frame clock: replays gCdTrack once gCdElapsed passes its length.
// No music and track 1 are never looped.
void LoopCdTrack();
