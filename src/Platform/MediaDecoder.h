#pragma once
// The one media decoder of the program: opens a music or movie file and hands out its audio as
// interleaved signed 16-bit samples at a rate and channel count of the caller's choice. The
// decoder lives in the media module, loaded on the first call to PlatOpenMedia; without the
// module (or its FFmpeg libraries) every file fails to open, with one diagnostic on stderr.
#include <cstdint>
#include <string>

struct PlatMediaDecoder;

// A file path on this machine (already resolved). Null when it cannot be opened or decoded.
PlatMediaDecoder* PlatOpenMedia(const std::string& path);
void PlatCloseMedia(PlatMediaDecoder* decoder);

bool PlatMediaHasAudio(const PlatMediaDecoder* decoder);
// The audio's duration in microseconds: from the container, else counted by decoding it all;
// -1 when there is no audio or it cannot be told.
int64_t PlatMediaAudioDuration(PlatMediaDecoder* decoder);
// The next audio read starts at this time.
bool PlatMediaSeekAudio(PlatMediaDecoder* decoder, int64_t microseconds);
// Up to maxFrames frames of audio; 0 at the end, -1 on an error.
int32_t PlatMediaReadAudio(PlatMediaDecoder* decoder, int16_t* out, int32_t maxFrames, int32_t rate,
                           int32_t channels);

// Whether the media module is loaded or can be; loads it on the first call.
bool PlatMediaAvailable();
