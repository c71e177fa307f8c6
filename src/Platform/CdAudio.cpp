// The CD stand-in (see CdAudio.h). A decoder thread fills a queue of converted samples that the
// sound output's stream hook drains; all three threads meet under the audio lock.
#include "Platform/CdAudio.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Audio.h"
#include "Platform/AudioInternal.h"
#include "Platform/Files.h"
#include "Platform/Headless.h"
#include "Platform/MediaDecoder.h"

namespace {

constexpr uint32_t FRAMES_PER_SECTOR = PLAT_AUDIO_RATE / PLAT_CD_SECTORS_PER_SECOND;  // 588
constexpr size_t QUEUE_FRAMES = PLAT_AUDIO_RATE / 2;  // half a second decoded ahead
constexpr uint32_t MAX_TRACK = 99;

struct Playback {
    bool active = false;  // playing or paused, not yet at its end
    bool paused = false;
    uint32_t track = 0;
    uint32_t fromSector = 0;
    uint32_t toSector = 0;
    uint64_t totalFrames = 0;
    uint64_t playedFrames = 0;
    // The decoder thread's side (with an output device only). Each playback has its own
    // generation; a decoder whose generation has passed stops and writes nothing more.
    std::deque<int16_t> queue;
    bool decoderDone = true;
    uint64_t generation = 0;
};

// A decoder thread that was told to stop; it is joined once it has ended, never waited for in
// a frame (a slow read of a damaged file would hold the game), and all are joined at exit.
struct RetiredDecoder {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
};

std::set<uint32_t> gOpenIds;
uint32_t gNextId = 1;
std::optional<std::map<uint32_t, uint32_t>> gModel;
Playback gPlay;
uint32_t gPosTrack = 0, gPosSector = 0;  // where a stopped playback was
std::thread gDecoder;
std::shared_ptr<std::atomic<bool>> gDecoderEnded;
std::vector<RetiredDecoder> gRetired;
std::condition_variable gQueueSpace;

bool IsOpen(uint32_t id) { return id != 0 && gOpenIds.count(id) != 0; }

uint32_t CurrentSector() {
    return gPlay.fromSector + uint32_t(gPlay.playedFrames / FRAMES_PER_SECTOR);
}

// The mixer's hook, under the audio lock.
void StreamHook(int32_t* mix, uint32_t frames, int32_t gainLeft, int32_t gainRight) {
    if (!gPlay.active || gPlay.paused) return;
    uint64_t left = gPlay.totalFrames - gPlay.playedFrames;
    if (!PlatAudioHasOutputLocked()) {
        // The virtual clock: the position runs, nothing is heard.
        gPlay.playedFrames += std::min<uint64_t>(frames, left);
    } else {
        uint64_t take = std::min<uint64_t>(std::min<uint64_t>(frames, left), gPlay.queue.size() / 2);
        for (uint64_t i = 0; i < take; ++i) {
            int32_t l = gPlay.queue.front();
            gPlay.queue.pop_front();
            int32_t r = gPlay.queue.front();
            gPlay.queue.pop_front();
            if (mix) {
                mix[i * 2] += (l * gainLeft) >> 16;
                mix[i * 2 + 1] += (r * gainRight) >> 16;
            }
        }
        gPlay.playedFrames += take;
        if (take > 0) gQueueSpace.notify_one();
        // A file shorter than its range ends where its samples end.
        if (gPlay.queue.empty() && gPlay.decoderDone) gPlay.playedFrames = gPlay.totalFrames;
    }
    if (gPlay.playedFrames >= gPlay.totalFrames) {
        gPlay.active = false;
        gPosTrack = gPlay.track;
        gPosSector = gPlay.toSector;
    }
}

std::string TrackPath(uint32_t track) {
    static const char* const kExtensions[] = {"ogg", "flac", "mp3", "wav"};
    if (track == 0 || track > MAX_TRACK) return {};
    for (const char* ext : kExtensions) {
        char name[32];
        std::snprintf(name, sizeof name, "Music/Track%02u.%s", track, ext);
        if (PlatFileExists(name)) return PlatResolvePath(name);
    }
    return {};
}

bool MeasureTrack(uint32_t track, uint32_t* sectors) {
    if (gModel) {
        auto it = gModel->find(track);
        if (it == gModel->end() || it->second == 0) return false;
        *sectors = it->second;
        return true;
    }
    std::string path = TrackPath(track);
    if (path.empty()) return false;
    PlatMediaDecoder* decoder = PlatOpenMedia(path);
    int64_t us = PlatMediaAudioDuration(decoder);
    PlatCloseMedia(decoder);
    if (us <= 0) return false;
    uint64_t s = uint64_t(us) * PLAT_CD_SECTORS_PER_SECOND / 1000000;
    if (s == 0 || s > 0xFFFFFFFFull) return false;
    *sectors = uint32_t(s);
    return true;
}

void DecoderThread(std::string path, uint32_t fromSector, uint64_t totalFrames, uint64_t generation,
                   std::shared_ptr<std::atomic<bool>> ended) {
    PlatMediaDecoder* decoder = PlatOpenMedia(path);
    bool ok = decoder && PlatMediaSeekAudio(decoder, int64_t(fromSector) * 1000000 / PLAT_CD_SECTORS_PER_SECOND);
    std::vector<int16_t> chunk(size_t(4096) * PLAT_AUDIO_CHANNELS);
    uint64_t produced = 0;
    auto current = [generation] { return gPlay.generation == generation; };
    while (ok && produced < totalFrames) {
        {
            std::unique_lock<std::mutex> lock(PlatAudioLock());
            gQueueSpace.wait(lock, [&] { return !current() || gPlay.queue.size() < QUEUE_FRAMES * 2; });
            if (!current()) break;
        }
        int32_t want = int32_t(std::min<uint64_t>(4096, totalFrames - produced));
        int32_t n = PlatMediaReadAudio(decoder, chunk.data(), want, PLAT_AUDIO_RATE, PLAT_AUDIO_CHANNELS);
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(PlatAudioLock());
        if (!current()) break;
        gPlay.queue.insert(gPlay.queue.end(), chunk.begin(), chunk.begin() + size_t(n) * PLAT_AUDIO_CHANNELS);
        produced += uint64_t(n);
    }
    PlatCloseMedia(decoder);
    {
        std::lock_guard<std::mutex> lock(PlatAudioLock());
        if (current()) gPlay.decoderDone = true;
    }
    ended->store(true);
}

// Joins the retired decoders that have ended (at once), or all of them.
void JoinRetired(bool all) {
    for (auto it = gRetired.begin(); it != gRetired.end();) {
        if (all || it->ended->load()) {
            it->thread.join();
            it = gRetired.erase(it);
        } else {
            ++it;
        }
    }
}

// Ends the playback and tells its decoder to stop; the position stays where it was. Takes the
// lock itself.
void StopPlayback() {
    {
        std::lock_guard<std::mutex> lock(PlatAudioLock());
        PlatAudioAdvanceLocked();
        if (gPlay.active) {
            gPosTrack = gPlay.track;
            gPosSector = CurrentSector();
        }
        gPlay.active = false;
        ++gPlay.generation;
        gPlay.queue.clear();
        gPlay.decoderDone = true;
    }
    gQueueSpace.notify_all();
    if (gDecoder.joinable()) gRetired.push_back({std::move(gDecoder), std::move(gDecoderEnded)});
    JoinRetired(false);
}

bool StartPlayback(uint32_t track, uint32_t fromSector, uint32_t toSector) {
    StopPlayback();
    uint32_t length = 0;
    if (!MeasureTrack(track, &length)) return false;
    toSector = std::min(toSector, length);
    if (fromSector >= toSector) return false;
    std::string path = gModel ? std::string() : TrackPath(track);
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    PlatAudioAdvanceLocked();
    gPlay.active = true;
    gPlay.paused = false;
    gPlay.track = track;
    gPlay.fromSector = fromSector;
    gPlay.toSector = toSector;
    gPlay.totalFrames = uint64_t(toSector - fromSector) * FRAMES_PER_SECTOR;
    gPlay.playedFrames = 0;
    gPlay.queue.clear();
    gPlay.decoderDone = true;
    if (PlatAudioHasOutputLocked() && !path.empty()) {
        gPlay.decoderDone = false;
        gDecoderEnded = std::make_shared<std::atomic<bool>>(false);
        gDecoder = std::thread(DecoderThread, path, fromSector, gPlay.totalFrames, gPlay.generation, gDecoderEnded);
    }
    return true;
}

}  // namespace

uint32_t PlatCdOpen() {
    static bool atExit = false;
    // However the program ends, the decoder thread stops before the globals it uses go away.
    if (!atExit) std::atexit([] {
        StopPlayback();
        JoinRetired(true);
    });
    atExit = true;
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    if (!gModel && !PlatDirectoryExists("Music")) return 0;
    // Without a sound output the stand-in still opens; it is only silent.
    PlatAudioOpenOutputLocked();
    PlatAudioSetStreamHookLocked(StreamHook);
    uint32_t id = gNextId++;
    if (gNextId == 0) gNextId = 1;
    gOpenIds.insert(id);
    return id;
}

void PlatCdClose(uint32_t id) {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(PlatAudioLock());
        if (!IsOpen(id)) return;
        gOpenIds.erase(id);
        last = gOpenIds.empty();
    }
    if (last) StopPlayback();
}

bool PlatCdTrackCount(uint32_t id, uint32_t* count) {
    if (!IsOpen(id) || !count) return false;
    *count = 0;
    if (gModel) {
        if (!gModel->empty()) *count = gModel->rbegin()->first;
        return true;
    }
    for (uint32_t t = MAX_TRACK; t >= 1; --t) {
        if (!TrackPath(t).empty()) {
            *count = t;
            break;
        }
    }
    return true;
}

bool PlatCdTrackLength(uint32_t id, uint32_t track, uint32_t* sectors) {
    if (!IsOpen(id) || !sectors) return false;
    return MeasureTrack(track, sectors);
}

bool PlatCdPlay(uint32_t id, uint32_t track, uint32_t fromSector, uint32_t toSector) {
    if (!IsOpen(id)) return false;
    bool ok = StartPlayback(track, fromSector, toSector);
    if (ok) PlatTrace("cd play %u", track);
    return ok;
}

bool PlatCdStop(uint32_t id) {
    if (!IsOpen(id)) return false;
    StopPlayback();
    PlatTrace("cd stop");
    return true;
}

bool PlatCdPause(uint32_t id) {
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    if (!IsOpen(id)) return false;
    PlatAudioAdvanceLocked();
    if (gPlay.active) gPlay.paused = true;
    return true;
}

bool PlatCdResume(uint32_t id) {
    uint32_t track = 0, from = 0;
    {
        std::lock_guard<std::mutex> lock(PlatAudioLock());
        if (!IsOpen(id)) return false;
        PlatAudioAdvanceLocked();
        if (gPlay.active) {
            gPlay.paused = false;
            return true;
        }
        track = gPosTrack;
        from = gPosSector;
    }
    // Stopped: on from where it stood to the end of that track.
    return StartPlayback(track, from, 0xFFFFFFFF);
}

bool PlatCdPosition(uint32_t id, uint32_t* track, uint32_t* sector) {
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    if (!IsOpen(id) || !track || !sector) return false;
    PlatAudioAdvanceLocked();
    if (gPlay.active) {
        *track = gPlay.track;
        *sector = CurrentSector();
    } else {
        *track = gPosTrack;
        *sector = gPosSector;
    }
    return true;
}

bool PlatCdGetMode(uint32_t id, uint32_t* mode) {
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    if (!IsOpen(id) || !mode) return false;
    PlatAudioAdvanceLocked();
    *mode = !gPlay.active ? PLAT_CD_STOPPED : gPlay.paused ? PLAT_CD_PAUSED : PLAT_CD_PLAYING;
    return true;
}

bool PlatCdEject(uint32_t) { return false; }

void PlatCdSetTrackModel(const std::map<uint32_t, uint32_t>& sectorsByTrack) {
    StopPlayback();
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    gModel = sectorsByTrack;
}

void PlatCdClearTrackModel() {
    StopPlayback();
    std::lock_guard<std::mutex> lock(PlatAudioLock());
    gModel.reset();
}
