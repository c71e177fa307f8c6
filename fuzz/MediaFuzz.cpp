// Music tracks and movies through the media module (libtavrenix-media.so, found as the game
// finds it). Byte 0 picks the kind: even, a music track as the CD stand-in reads it (its
// duration, a seek to (byte 0 / 2) x 50 ms, then a few blocks of audio); odd, a movie as the
// player opens it (a picture surface of the movie's size, a few pictures decoded, and with
// bit 1 set its audio decoded into the mixer first, which the player always does: decoding
// all of it costs more than the rest, so it is left out of half the movies). The rest is the
// file.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzFile.h"
#include "MovieWriter.h"
#include "Platform/Audio.h"
#include "Platform/MediaDecoder.h"
#include "Platform/Movie.h"
#include "Platform/Settings.h"
#include "Platform/Video.h"
#include "WaveWriter.h"

namespace {

constexpr int32_t kAudioBlocks = 3;  // of 4096 frames, as the CD stand-in reads them
constexpr int32_t kPictures = 3;

std::vector<uint8_t> ReadBack(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return bytes;
}

// A test movie of the writer's, as bytes.
std::vector<uint8_t> MovieBytes(const TestMovie& movie) {
    const std::string path = FuzzFile(nullptr, 0, ".mkv");
    if (!WriteTestMovie(path, movie)) std::abort();
    return ReadBack(path);
}

void WriteSeeds() {
    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    const WaveSpec track{22050, 1, 8}, stereo{44100, 2, 16};
    WriteFuzzSeed("track-8", WithSelector(0, WriteWave(track, WaveMelody(track, {262, 330, 392}, 0.02, 0.5))));
    WriteFuzzSeed("track-16-seek", WithSelector(2, WriteWave(stereo, WaveTone(stereo, 0.012, 440, 220, 0.5))));
    TestMovie small;
    small.width = 16;
    small.height = 12;
    small.pictures = 3;
    WriteFuzzSeed("movie", WithSelector(1, MovieBytes(small)));
    small.audioMs = 50;
    const std::vector<uint8_t> withAudio = MovieBytes(small);
    WriteFuzzSeed("movie-audio", WithSelector(3, withAudio));
    WriteFuzzSeed("movie-audio-unheard", WithSelector(1, withAudio));
    WriteFuzzSeed("movie-as-track", WithSelector(0, withAudio));
    TestMovie odd;
    odd.width = 7;
    odd.height = 5;
    odd.pictures = 2;
    odd.rate = 240;
    odd.pixel = [](int32_t p, int32_t x, int32_t y) { return uint32_t(p * 0x402010 + x * 0x1F + y * 0x1F00); };
    WriteFuzzSeed("movie-odd-size", WithSelector(3, MovieBytes(odd)));
}

// Damaged files make FFmpeg log errors by the thousand a second: the fuzzer silences its log
// once the module has set the game's level (on its first open). The target sees no FFmpeg
// header, so the setter is looked up in the library the module loaded.
void SilenceMediaLog() {
    PlatCloseMedia(PlatOpenMedia("/nonexistent/tavrenix-fuzz"));
    std::string library;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/libavutil.so") != nullptr)
                *static_cast<std::string*>(found) = info->dlpi_name;
            return 0;
        },
        &library);
    void* handle = library.empty() ? nullptr : dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    auto setLevel = handle != nullptr ? reinterpret_cast<void (*)(int)>(dlsym(handle, "av_log_set_level")) : nullptr;
    if (setLevel == nullptr) std::abort();
    constexpr int kQuiet = -8;  // AV_LOG_QUIET
    setLevel(kQuiet);
}

void PlayTrack(const std::string& path, uint8_t selector) {
    PlatMediaDecoder* decoder = PlatOpenMedia(path);
    if (decoder == nullptr) return;
    if (PlatMediaHasAudio(decoder)) {
        PlatMediaAudioDuration(decoder);
        PlatMediaSeekAudio(decoder, int64_t(selector / 2) * 50000);
        std::vector<int16_t> chunk(size_t(4096) * PLAT_AUDIO_CHANNELS);
        for (int32_t block = 0; block < kAudioBlocks; ++block)
            if (PlatMediaReadAudio(decoder, chunk.data(), 4096, PLAT_AUDIO_RATE, PLAT_AUDIO_CHANNELS) <= 0) break;
    }
    PlatCloseMedia(decoder);
}

void PlayMovie(const std::string& path, bool withAudio) {
    PlatMovie* movie = nullptr;
    if (PlatOpenMovie(path, &movie) != PLAT_MOVIE_OK) return;
    VideoSurface* picture = PlatCreateSurface(PlatMovieWidth(movie), PlatMovieHeight(movie));
    if (picture != nullptr) {
        if (withAudio) PlatMovieStartAudio(movie);
        int64_t ms = 0;
        for (int32_t i = 0; i < kPictures && PlatMovieNextPicture(movie, picture, &ms) == 1; ++i) {
        }
        PlatReleaseSurface(picture);
    }
    PlatCloseMovie(movie);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    if (!PlatMediaAvailable()) std::abort();
    SilenceMediaLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = FuzzFile(data + 1, size - 1, data[0] & 1 ? ".kvv" : ".ogg");
    if (data[0] & 1)
        PlayMovie(path, (data[0] & 2) != 0);
    else
        PlayTrack(path, data[0]);
    return 0;
}
