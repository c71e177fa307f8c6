/*
 * Plays disc tracks through the PlatCd calls and keeps the globals that make the music loop.
 * PlayTrack measures a track, records its length in gCdTrackLength and starts it; LoopCdTrack then
 * adds up frame times and calls PlayTrack again once that length has passed, without asking the
 * drive. Volume takes a separate path, through a buffer owned by the mixer that the constructor
 * sets up.
 */
#include "Hardware/CdPlayer.h"

#include <algorithm>

#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Hardware/MixerBase.h"
#include "Platform/CdAudio.h"

CdPlayer* gCdPlayer = nullptr;
uint8_t gCdTrack = 0;
uint32_t gCdElapsed = 0;
uint32_t gCdTrackLength = 0;
uint32_t gMusicOn = 0;

namespace {

constexpr uint32_t SECTORS_PER_MINUTE = PLAT_CD_SECTORS_PER_SECOND * 60;

// 15040 sectors give 3 minutes, 20 seconds and 40 frames (13500 + 1500 + 40).
void SplitSectors(uint32_t sectors, uint32_t* minutes, uint32_t* seconds, uint32_t* frames) {
    // Positions carry minutes in 8 bits; no disc track is longer.
    sectors = std::min(sectors, 255 * SECTORS_PER_MINUTE + SECTORS_PER_MINUTE - 1);
    *minutes = sectors / SECTORS_PER_MINUTE;
    *seconds = sectors / PLAT_CD_SECTORS_PER_SECOND % 60;
    *frames = sectors % PLAT_CD_SECTORS_PER_SECOND;
}

}  // namespace

CdPlayer::CdPlayer() {
    Open();
    gMusicOn = 1;
    mixer = new CMixerBase;
    mixer->Init(MIXLINE_DST_SPEAKERS, MIXLINE_SRC_COMPACTDISC, MIXCTL_VOLUME, gMainWnd);
    mixer->GetControlDetails();
    // volume points into the mixer's own buffer and is null when Init failed; another Init or
    // Close on the mixer would leave it stale.
    volume = mixer->GetValues();
}

CdPlayer::~CdPlayer() {
    // Deleting the mixer frees the buffer volume points at, so both pointers are cleared together.
    delete mixer;
    mixer = nullptr;
    volume = nullptr;
    Stop();
    Close();
}

int CdPlayer::Open() {
    deviceId = PlatCdOpen();
    return deviceId != 0;
}

void CdPlayer::Close() {
    PlatCdClose(deviceId);
    deviceId = 0;
}

int CdPlayer::PlayTrack(uint32_t track) {
    track &= 0xFF;
    uint32_t m = 0, s = 0, f = 0;
    if (!GetTrackLength(track, &m, &s, &f)) {
        // A track that is not there plays nothing, and the loop must never replay it.
        gCdTrackLength = CD_UNKNOWN_LENGTH;
        PlatCdStop(deviceId);
        return 1;
    }
    // Whole seconds only: 3:20 and 40 frames is recorded as 200000 ms, while the play range below
    // keeps the 40 frames. gCdTrack and gCdElapsed are left alone, so a caller that changes track
    // sets them itself.
    gCdTrackLength = (m * 60 + s) * 1000;
    play.callback = 0;
    play.from = MakeTmsf(track, 0, 0, 0);
    play.to = MakeTmsf(track, m, s, f);
    PlatCdPlay(deviceId, track, 0, m * SECTORS_PER_MINUTE + s * PLAT_CD_SECTORS_PER_SECOND + f);
    return 1;
}

void CdPlayer::Stop() { PlatCdStop(deviceId); }

bool CdPlayer::GetTrackLength(uint32_t track, uint32_t* minutes, uint32_t* seconds, uint32_t* frames) {
    uint32_t sectors = 0;
    bool ok = PlatCdTrackLength(deviceId, track & 0xFF, &sectors);
    SplitSectors(ok ? sectors : 0, minutes, seconds, frames);
    return ok;
}

void CdPlayer::SetVolume(uint32_t left, uint32_t right) {
    if (!volume) return;
    volume[0] = left;
    // With one channel there is a single value, so the right level is dropped.
    if (mixer->details.channels >= 2) volume[1] = right;
    mixer->SetControlDetails();
}

uint32_t CdPlayer::GetVolume() {
    if (!volume) return 0;
    mixer->GetControlDetails();
    return volume[0];
}

void CdPlayer::Pause() { PlatCdPause(deviceId); }

void CdPlayer::Resume() { PlatCdResume(deviceId); }

bool CdPlayer::Eject() { return PlatCdEject(deviceId); }

uint32_t CdPlayer::GetTrackCount() {
    uint32_t count = 0;
    PlatCdTrackCount(deviceId, &count);
    return count;
}

void CdPlayer::GetLength(uint32_t* minutes, uint32_t* seconds) {
    uint32_t total = 0;
    for (uint32_t t = 1, n = GetTrackCount(); t <= n; ++t) {
        uint32_t sectors = 0;
        if (PlatCdTrackLength(deviceId, t, &sectors)) total += sectors;
    }
    uint32_t frames = 0;
    SplitSectors(total, minutes, seconds, &frames);
}

void CdPlayer::GetPosition(uint32_t* track, uint32_t* minutes, uint32_t* seconds) {
    uint32_t sector = 0, frames = 0;
    *track = 0;
    PlatCdPosition(deviceId, track, &sector);
    SplitSectors(sector, minutes, seconds, &frames);
}

bool CdPlayer::IsReady() {
    uint32_t mode = 0;
    return PlatCdGetMode(deviceId, &mode) && mode != PLAT_CD_NOT_READY;
}

bool CdPlayer::IsPlaying() {
    uint32_t mode = 0;
    return PlatCdGetMode(deviceId, &mode) && mode == PLAT_CD_PLAYING;
}

void LoopCdTrack() {
    if (gCdTrack <= 1) return;  // no music, or track 1, is never looped
    gCdElapsed += gFrameDelta;
    // Signed comparison: no value exceeds CD_UNKNOWN_LENGTH, the largest int32_t, so a track that
    // is not there is not restarted.
    if (static_cast<int32_t>(gCdElapsed) > static_cast<int32_t>(gCdTrackLength)) {
        if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(gCdTrack);
        gCdElapsed = 0;
    }
}
