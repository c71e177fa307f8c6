#pragma once
// What the sound output shares with the CD stand-in inside the layer; not for game code.
#include <cstdint>
#include <mutex>

// The audio lock: the SDL callback thread, the CD decoder thread and the game meet under it.
std::mutex& PlatAudioLock();

// The music stream mixes in through this hook, called under the audio lock for every block of
// `frames` output frames; `mix` (interleaved stereo) is null when nothing is heard (headless
// and not recording): then the stream only advances its position. The gains are the CD line's,
// as 16.16 factors.
using PlatAudioStreamHook = void (*)(int32_t* mix, uint32_t frames, int32_t gainLeft, int32_t gainRight);
void PlatAudioSetStreamHookLocked(PlatAudioStreamHook hook);

// Whether a real output device is open (the SDL callback mixes) rather than the virtual clock.
bool PlatAudioHasOutputLocked();
// Headless: mixes up to the virtual clock; the caller holds the audio lock.
void PlatAudioAdvanceLocked();
// Opens the output once for the whole program; false when there is none. Holds the lock.
bool PlatAudioOpenOutputLocked();
