// The sound output and its mixer of static buffers (see Audio.h).
#include "Platform/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/AudioInternal.h"
#include "Platform/Headless.h"
#include "Platform/Time.h"

namespace {

// The samples of a buffer and its duplicates: the bytes as written, in the wave's own format,
// and the same converted to the output format when they are first mixed into sound (a game
// loads every effect at start and plays few; headless, nothing is heard unless recorded).
struct SampleStore {
    // The defaults keep blockAlign and rate non-zero, since both are used as divisors.
    uint32_t channels = 1;
    uint32_t bits = 8;
    uint32_t rate = PLAT_AUDIO_RATE;
    uint32_t blockAlign = 1;
    uint64_t outputFrames = 0;
    bool converted = false;       // frames match raw
    std::vector<uint8_t> raw;
    std::vector<int16_t> frames;  // interleaved stereo, outputFrames of them once converted

    // Whole frames only: 5 raw bytes with a blockAlign of 4 count as one frame.
    uint64_t SourceFrames() const { return raw.size() / blockAlign; }
    uint64_t OutputFrames() const { return outputFrames; }
};

// More than this many output frames (about 25 minutes) is refused.
constexpr uint64_t MAX_OUTPUT_FRAMES = uint64_t(1) << 26;

enum class Output { Closed, Sdl, Virtual };

// Guards the mixer state below and the contents of every registered buffer. Functions ending in
// Locked expect the caller to hold it; it is not recursive, so they must not lock it again.
std::mutex gLock;
Output gOutput = Output::Closed;
SDL_AudioDeviceID gSdlDevice = 0;
bool gNoDevice = false;
uint32_t gWaveVolume = 0xFFFFFFFF;
uint32_t gCdLeft = 0xFFFF, gCdRight = 0xFFFF;
// Registered buffers: the mixer walks this list, and Live checks handles against it.
std::vector<PlatSoundBuffer*> gBuffers;
PlatAudioStreamHook gStreamHook = nullptr;

// The virtual clock's side of the headless mixer.
bool gClockSynced = false;
uint32_t gLastTick = 0;
// Running totals since the clock was synced. Frames are derived from the total time, so rounding
// does not build up from step to step.
uint64_t gVirtualMs = 0;
uint64_t gMixedFrames = 0;
bool gRecording = false;
std::vector<int16_t> gRecord;

// 0..65535 to a 16.16 factor with 65535 exactly 1.
int32_t GainFactor(uint32_t volume) {
    // Adding the top bit makes full volume exact: 65535 + 1 = 65536, while 32767 + 0 stays 32767.
    volume &= 0xFFFF;
    return int32_t(volume + (volume >> 15));
}

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

int32_t SourceSample(const SampleStore& s, uint64_t frame, uint32_t channel) {
    const uint8_t* p = s.raw.data() + frame * s.blockAlign + channel * (s.bits / 8);
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (s.bits == 8) return (int32_t(p[0]) - 128) << 8;
    return int16_t(ReadU16(p));
}

// Linear interpolation from the wave's rate to the output rate; mono goes to both channels.
void ConvertStore(SampleStore& s) {
    if (s.converted) return;
    s.converted = true;
    uint64_t sourceFrames = s.SourceFrames();
    uint64_t outFrames = s.OutputFrames();
    s.frames.resize(outFrames * PLAT_AUDIO_CHANNELS);
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Source position in units of 1/PLAT_AUDIO_RATE frame. For a wave at half the output rate,
        // output frame 3 lies at source 1.5, giving the mean of source frames 1 and 2. Both
        // indices are clamped so the last output frames repeat the final sample instead of reading
        // past it.
        uint64_t pos = j * s.rate;
        uint64_t i0 = std::min<uint64_t>(pos / PLAT_AUDIO_RATE, sourceFrames - 1);
        uint64_t i1 = std::min<uint64_t>(i0 + 1, sourceFrames - 1);
        int64_t frac = int64_t(pos % PLAT_AUDIO_RATE);
        for (uint32_t c = 0; c < PLAT_AUDIO_CHANNELS; ++c) {
            uint32_t sc = s.channels == 1 ? 0 : c;
            int64_t a = SourceSample(s, i0, sc), b = SourceSample(s, i1, sc);
            s.frames[j * 2 + c] = int16_t((a * (PLAT_AUDIO_RATE - frac) + b * frac) / PLAT_AUDIO_RATE);
        }
    }
}

void MixLocked(int32_t* mix, uint32_t frames);

// SDL calls this on its own audio thread, so the mix is made under the lock. Clamping comes last,
// once all buffers and the stream are summed in 32 bits, so loud overlaps saturate rather than
// wrap.
void SdlCallback(void*, Uint8* stream, int len) {
    static std::vector<int32_t> mix;
    uint32_t frames = uint32_t(len) / (PLAT_AUDIO_CHANNELS * 2);
    mix.resize(size_t(frames) * PLAT_AUDIO_CHANNELS);
    {
        std::lock_guard<std::mutex> guard(gLock);
        MixLocked(mix.data(), frames);
    }
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::clamp(mix[i], -32768, 32767));
}

}  // namespace

struct PlatSoundDevice {
    int unused = 0;
};

struct PlatSoundBuffer {
    // Shared with duplicates; the cursor and flags below belong to this buffer alone.
    std::shared_ptr<SampleStore> store;
    uint64_t cursor = 0;  // output frames
    bool playing = false;
    bool looping = false;
    bool lost = false;
};

namespace {

PlatSoundDevice gDevice;

// Compares the pointer with the list without dereferencing it, so null and released buffers yield
// false. The caller holds gLock.
bool Live(PlatSoundBuffer* buffer) {
    return buffer && std::find(gBuffers.begin(), gBuffers.end(), buffer) != gBuffers.end();
}

// Plays `frames` output frames of one buffer into mix (null: only the cursor moves).
void AdvanceBuffer(PlatSoundBuffer* b, int32_t* mix, uint32_t frames, int32_t gainLeft, int32_t gainRight) {
    if (!b->playing || b->lost) return;
    uint64_t total = b->store->OutputFrames();
    // An empty store would make the modulo below divide by zero and a looping pass never end.
    if (total == 0) {
        b->playing = false;
        b->cursor = 0;
        return;
    }
    // A silent loop needs no walk: with total 100, cursor 90 and 250 frames, the cursor becomes
    // 340 % 100 = 40.
    if (!mix && b->looping) {
        b->cursor = (b->cursor + frames) % total;
        return;
    }
    // Conversion resizes frames, so it must come before the pointer to them is taken. When mix is
    // null the samples are not read.
    if (mix) ConvertStore(*b->store);
    const int16_t* samples = b->store->frames.data();
    uint64_t remaining = frames, out = 0;
    while (remaining > 0) {
        // Each pass runs to the end of the wave at most. With total 100, cursor 90 and 30 frames,
        // a looping buffer plays 10, wraps and plays 20; any other plays 10, rewinds and stops.
        uint64_t n = std::min(remaining, total - b->cursor);
        if (mix) {
            for (uint64_t i = 0; i < n; ++i) {
                mix[(out + i) * 2] += (int32_t(samples[(b->cursor + i) * 2]) * gainLeft) >> 16;
                mix[(out + i) * 2 + 1] += (int32_t(samples[(b->cursor + i) * 2 + 1]) * gainRight) >> 16;
            }
        }
        b->cursor += n;
        out += n;
        remaining -= n;
        if (b->cursor >= total) {
            b->cursor = 0;
            if (!b->looping) {
                b->playing = false;
                break;
            }
        }
    }
}

// Zeroes the mix, then adds every buffer and the stream to it. A null mix only moves positions on,
// and the hook is still called with it. The wave volume holds left in the low half and right in
// the high half; GainFactor masks off the rest.
void MixLocked(int32_t* mix, uint32_t frames) {
    if (mix) std::fill(mix, mix + size_t(frames) * PLAT_AUDIO_CHANNELS, 0);
    int32_t gainLeft = GainFactor(gWaveVolume), gainRight = GainFactor(gWaveVolume >> 16);
    for (PlatSoundBuffer* b : gBuffers) AdvanceBuffer(b, mix, frames, gainLeft, gainRight);
    if (gStreamHook) gStreamHook(mix, frames, GainFactor(gCdLeft), GainFactor(gCdRight));
}

}  // namespace

// Lets other audio code hold the same lock around the Locked functions.
std::mutex& PlatAudioLock() { return gLock; }

void PlatAudioSetStreamHookLocked(PlatAudioStreamHook hook) { gStreamHook = hook; }

// The virtual output does not count as a real one here.
bool PlatAudioHasOutputLocked() { return gOutput == Output::Sdl; }

// Repeated calls succeed at once when an output is open. After a failure gOutput stays Closed, so
// a later call tries again.
bool PlatAudioOpenOutputLocked() {
    if (gOutput != Output::Closed) return true;
    if (PlatHeadless()) {
        gOutput = Output::Virtual;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = int(PLAT_AUDIO_RATE);
    want.format = AUDIO_S16SYS;
    want.channels = uint8_t(PLAT_AUDIO_CHANNELS);
    want.samples = 1024;
    want.callback = SdlCallback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    gSdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Undoes the subsystem initialisation above, keeping SDL's reference count balanced.
    if (gSdlDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    gOutput = Output::Sdl;
    // SDL opens a device paused; the callback starts to run for sound only from here.
    SDL_PauseAudioDevice(gSdlDevice, 0);
    // The callback must stop before the mixer's globals are destroyed at exit.
    std::atexit([] { SDL_CloseAudioDevice(gSdlDevice); });
    return true;
}

// Brings the virtual mixer up to the current tick. Callers run it before changing a buffer or
// volume, so that the time already passed is played with the old state. With SDL output it does
// nothing, as the callback drives the mixer.
void PlatAudioAdvanceLocked() {
    if (gOutput != Output::Virtual) return;
    uint32_t now = PlatTickCount();
    // The first call, or a test that set the clock back, starts the count here.
    if (!gClockSynced || now < gLastTick) {
        gClockSynced = true;
        gLastTick = now;
        return;
    }
    gVirtualMs += now - gLastTick;
    gLastTick = now;
    // Taken from the whole elapsed time: at a rate of 44100, ten steps of 1 ms would yield 441
    // frames, not ten times 44.
    uint64_t target = gVirtualMs * PLAT_AUDIO_RATE / 1000;
    uint64_t pending = target - gMixedFrames;
    gMixedFrames = target;
    if (!gRecording) {
        while (pending > 0) {
            // MixLocked takes a 32-bit count, so a longer wait is split.
            uint32_t n = uint32_t(std::min<uint64_t>(pending, 0x7FFFFFFF));
            MixLocked(nullptr, n);
            pending -= n;
        }
        return;
    }
    std::vector<int32_t> mix;
    while (pending > 0) {
        // Blocks of 4096 frames bound the scratch buffer however long the wait was.
        uint32_t n = uint32_t(std::min<uint64_t>(pending, 4096));
        mix.resize(size_t(n) * PLAT_AUDIO_CHANNELS);
        MixLocked(mix.data(), n);
        for (int32_t v : mix) gRecord.push_back(int16_t(std::clamp(v, -32768, 32767)));
        pending -= n;
    }
}

PlatSoundDevice* PlatAcquireSoundDevice() {
    std::lock_guard<std::mutex> guard(gLock);
    if (gNoDevice || !PlatAudioOpenOutputLocked()) return nullptr;
    PlatAudioAdvanceLocked();
    return &gDevice;
}

// The device is one static object shared by all callers, so there is nothing to free; the output
// stays open until exit.
void PlatReleaseSoundDevice(PlatSoundDevice*) {}

PlatSoundBuffer* PlatCreateSoundBuffer(PlatSoundDevice* device, const uint8_t* format, uint32_t formatSize,
                                       uint32_t bytes) {
    // The fields read below reach up to byte 15 of the record, hence the minimum of 16.
    if (!device || !format || formatSize < 16) return nullptr;
    auto store = std::make_shared<SampleStore>();
    uint16_t tag = ReadU16(format);
    store->channels = ReadU16(format + 2);
    store->rate = ReadU32(format + 4);
    store->bits = ReadU16(format + 14);
    if (tag != 1 || (store->channels != 1 && store->channels != 2) || (store->bits != 8 && store->bits != 16) ||
        store->rate < PLAT_SOUND_MIN_RATE || store->rate > PLAT_SOUND_MAX_RATE)
        return nullptr;
    // Derived from channels and bits, not read from the record: 16-bit stereo gives 2 * 16 / 8 = 4
    // bytes.
    store->blockAlign = store->channels * store->bits / 8;
    uint64_t sourceFrames = bytes / store->blockAlign;
    if (sourceFrames == 0) return nullptr;
    // Rounded up, so one source frame still gives at least one output frame. PlatSetSoundPosition
    // relies on this when it subtracts 1.
    uint64_t outFrames = (sourceFrames * PLAT_AUDIO_RATE + store->rate - 1) / store->rate;
    if (outFrames > MAX_OUTPUT_FRAMES) return nullptr;
    // Starts as silence, which is 0x80 in unsigned 8-bit samples and 0 in 16-bit ones.
    store->raw.assign(bytes, store->bits == 8 ? 0x80 : 0);
    store->outputFrames = outFrames;

    auto* buffer = new PlatSoundBuffer;
    buffer->store = std::move(store);
    std::lock_guard<std::mutex> guard(gLock);
    PlatAudioAdvanceLocked();
    gBuffers.push_back(buffer);
    return buffer;
}

PlatSoundBuffer* PlatDuplicateSoundBuffer(PlatSoundDevice* device, PlatSoundBuffer* source) {
    if (!device) return nullptr;
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(source)) return nullptr;
    PlatAudioAdvanceLocked();
    auto* buffer = new PlatSoundBuffer;
    // The samples are shared, not copied: a write through either buffer changes both. The
    // duplicate starts stopped at position 0.
    buffer->store = source->store;
    gBuffers.push_back(buffer);
    return buffer;
}

void PlatReleaseSoundBuffer(PlatSoundBuffer* buffer) {
    std::lock_guard<std::mutex> guard(gLock);
    auto it = std::find(gBuffers.begin(), gBuffers.end(), buffer);
    // A null, unknown or already released pointer is ignored. The buffer leaves the list under the
    // lock before deletion, so the mixer cannot meet it afterwards; the samples go with the last
    // buffer sharing them.
    if (it == gBuffers.end()) return;
    PlatAudioAdvanceLocked();
    gBuffers.erase(it);
    delete buffer;
}

bool PlatWriteSoundBuffer(PlatSoundBuffer* buffer, const uint8_t* data, uint32_t count) {
    if (!data || count == 0) return false;
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer) || buffer->lost) return false;
    SampleStore& store = *buffer->store;
    // Writing starts at byte 0 and must fit the created size; a shorter write leaves the tail as
    // it was.
    if (count > store.raw.size()) return false;
    PlatAudioAdvanceLocked();
    std::memcpy(store.raw.data(), data, count);
    // Drops the stale conversion for every buffer on this store, so the next one to need it
    // converts afresh.
    store.converted = false;
    store.frames = {};
    return true;
}

bool PlatPlaySoundBuffer(PlatSoundBuffer* buffer, uint32_t flags) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer) || buffer->lost) return false;
    PlatAudioAdvanceLocked();
    // Converted here rather than in the device's callback, which should not stall.
    if (gOutput == Output::Sdl) ConvertStore(*buffer->store);
    // The cursor is left alone, so a stopped buffer resumes where it was unless it is rewound
    // first.
    buffer->playing = true;
    buffer->looping = (flags & PLAT_SOUND_PLAY_LOOPING) != 0;
    return true;
}

bool PlatStopSoundBuffer(PlatSoundBuffer* buffer) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer)) return false;
    PlatAudioAdvanceLocked();
    // Stopping keeps the cursor; StopWaveSound rewinds with a separate call.
    buffer->playing = false;
    return true;
}

bool PlatSetSoundPosition(PlatSoundBuffer* buffer, uint32_t byteOffset) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer)) return false;
    const SampleStore& store = *buffer->store;
    if (byteOffset != 0 && byteOffset >= store.raw.size()) return false;
    PlatAudioAdvanceLocked();
    uint64_t sourceFrame = byteOffset / store.blockAlign;
    // The clamp keeps the cursor below the total, which AdvanceBuffer needs for its subtraction.
    // With 5 raw bytes, 4-byte frames and equal rates, offset 4 gives frame 1 of 1 and is pulled
    // back to 0.
    buffer->cursor = std::min(sourceFrame * PLAT_AUDIO_RATE / store.rate, store.OutputFrames() - 1);
    return true;
}

bool PlatGetSoundPosition(PlatSoundBuffer* buffer, uint32_t* byteOffset) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer) || !byteOffset) return false;
    PlatAudioAdvanceLocked();
    const SampleStore& store = *buffer->store;
    // Rounds down, as setting does, so a position may read back lower: at two thirds of the output
    // rate, source frame 1 is stored as cursor 1 and read as 0.
    uint64_t sourceFrame = buffer->cursor * store.rate / PLAT_AUDIO_RATE;
    *byteOffset = uint32_t(std::min<uint64_t>(sourceFrame * store.blockAlign, store.raw.size()));
    return true;
}

bool PlatGetSoundStatus(PlatSoundBuffer* buffer, uint32_t* status) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer) || !status) return false;
    // Catching up first lets a sound that has run out on the virtual clock report as stopped.
    PlatAudioAdvanceLocked();
    *status = (buffer->playing ? PLAT_SOUND_PLAYING : 0) | (buffer->playing && buffer->looping ? PLAT_SOUND_LOOPING : 0) |
              (buffer->lost ? PLAT_SOUND_BUFFERLOST : 0);
    return true;
}

bool PlatRestoreSoundBuffer(PlatSoundBuffer* buffer) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer)) return false;
    // Only the flag is cleared; the buffer stays stopped until played again.
    buffer->lost = false;
    return true;
}

void PlatLoseSoundBuffer(PlatSoundBuffer* buffer) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Live(buffer)) return;
    PlatAudioAdvanceLocked();
    // Marks this buffer alone, not its duplicates. Writing and playing it fail until
    // PlatRestoreSoundBuffer; the shared samples are untouched.
    buffer->lost = true;
    buffer->playing = false;
}

void PlatSetWaveOutVolume(uint32_t packed) {
    std::lock_guard<std::mutex> guard(gLock);
    // Time up to now is mixed at the old volume before the new one applies.
    PlatAudioAdvanceLocked();
    gWaveVolume = packed;
}

uint32_t PlatGetWaveOutVolume() {
    std::lock_guard<std::mutex> guard(gLock);
    return gWaveVolume;
}

void PlatSetCdLineVolume(uint32_t left, uint32_t right) {
    std::lock_guard<std::mutex> guard(gLock);
    PlatAudioAdvanceLocked();
    gCdLeft = left & 0xFFFF;
    gCdRight = right & 0xFFFF;
}

void PlatGetCdLineVolume(uint32_t* left, uint32_t* right) {
    std::lock_guard<std::mutex> guard(gLock);
    // Either pointer may be null when that side is not wanted.
    if (left) *left = gCdLeft;
    if (right) *right = gCdRight;
}

void PlatAudioSetNoDevice(bool noDevice) {
    std::lock_guard<std::mutex> guard(gLock);
    // Checked only when a device is acquired; an output already open keeps running.
    gNoDevice = noDevice;
}

void PlatAudioAdvance() {
    std::lock_guard<std::mutex> guard(gLock);
    PlatAudioAdvanceLocked();
}

void PlatAudioStartRecording() {
    std::lock_guard<std::mutex> guard(gLock);
    // Earlier time is advanced first, so the recording begins at this moment.
    PlatAudioAdvanceLocked();
    gRecord.clear();
    gRecording = true;
}

std::vector<int16_t> PlatAudioStopRecording() {
    std::lock_guard<std::mutex> guard(gLock);
    // Advances while still recording, so the frames up to this call are included.
    PlatAudioAdvanceLocked();
    gRecording = false;
    return std::move(gRecord);
}
