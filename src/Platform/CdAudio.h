#pragma once
// The CD stand-in: the game disc's audio tracks as files. Track N is "Music/TrackNN" with the
// extension .ogg, .flac, .mp3 or .wav under the game folder (any case), decoded and streamed
// through MediaDecoder into the sound output at the CD-line volume. Positions and lengths are
// in sectors, 75 a second, as on a disc.
//
// Headless, nothing is decoded for playing: the position runs with the virtual clock, and the
// track lengths come from the files or from a test's own model.
#include <cstdint>
#include <map>

constexpr uint32_t PLAT_CD_SECTORS_PER_SECOND = 75;

enum PlatCdMode : uint32_t {
    PLAT_CD_NOT_READY = 0,
    PLAT_CD_STOPPED = 1,
    PLAT_CD_PLAYING = 2,
    PLAT_CD_PAUSED = 3,
};

// A device id, 0 when there is no "Music" folder (and no test model). Every call with an id
// that is not open fails.
uint32_t PlatCdOpen();
void PlatCdClose(uint32_t id);

// The highest track number present.
bool PlatCdTrackCount(uint32_t id, uint32_t* count);
// False for a missing track, or one whose length cannot be told or is 0.
bool PlatCdTrackLength(uint32_t id, uint32_t track, uint32_t* sectors);
// Plays the track from one position to another and returns at once; a playback under way is
// replaced. False (and nothing plays) for a missing track or an empty range.
bool PlatCdPlay(uint32_t id, uint32_t track, uint32_t fromSector, uint32_t toSector);
bool PlatCdStop(uint32_t id);
bool PlatCdPause(uint32_t id);
bool PlatCdResume(uint32_t id);  // goes on from where it was paused or stopped
bool PlatCdPosition(uint32_t id, uint32_t* track, uint32_t* sector);
bool PlatCdGetMode(uint32_t id, uint32_t* mode);
bool PlatCdEject(uint32_t id);  // there is no door: always false

// Tests: track lengths in sectors standing for the files (the folder need not exist).
void PlatCdSetTrackModel(const std::map<uint32_t, uint32_t>& sectorsByTrack);
void PlatCdClearTrackModel();
