// Movies through the media module: pictures scaled into the display's format, the audio
// decoded whole into one mixer buffer (movies are short), the screen shown per picture.
#include <sys/stat.h>

#include <new>
#include <vector>

#include "Platform/Audio.h"
#include "Platform/Internal.h"
#include "Platform/MediaDecoder.h"
#include "Platform/MediaModule.h"
#include "Platform/Movie.h"

// Opens a movie through the media module's function table, hands out its pictures one by one and
// plays its sound from a single buffer. PlatOpenMovie checks the file and its stated bounds, then
// builds the PlatMovie that the later calls share and PlatCloseMovie takes apart. Pictures are
// decoded on demand through the video handle, while PlatMovieStartAudio opens a second decoder
// from the stored path. device and sound stay null until then, and a movie without usable audio
// still delivers its pictures.
struct PlatMovie {
    const PlatMediaModule* module = nullptr;
    PlatMediaVideo* video = nullptr;
    PlatMediaVideoInfo info = {};
    std::string path;
    PlatSoundDevice* device = nullptr;
    PlatSoundBuffer* sound = nullptr;
};

namespace {

constexpr int32_t kAudioRate = 22050;
constexpr int32_t kAudioChannels = 2;
constexpr int64_t kMaxAudioMs = 20 * 60 * 1000;  // within what one mixer buffer holds

// Rgb565 leaves the switch by break, so the final return serves both it and any value outside the
// enum.
int32_t FormatCode() {
    switch (PlatGetSettings().pixelFormat) {
    case PlatFormatChoice::Rgb555:
        return PLAT_MEDIA_RGB555;
    case PlatFormatChoice::Bgr565:
        return PLAT_MEDIA_BGR565;
    case PlatFormatChoice::Rgb565:
        break;
    }
    return PLAT_MEDIA_RGB565;
}

}  // namespace

uint32_t PlatOpenMovie(const std::string& path, PlatMovie** movie) {
    if (movie == nullptr) return PLAT_MOVIE_E_FORMAT;
    *movie = nullptr;
    struct stat st;
    // Directories and devices are refused here as not found, before the module is asked to open
    // anything.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return PLAT_MOVIE_E_NOT_FOUND;
    const PlatMediaModule* module = PlatMediaModuleTable();
    if (module == nullptr) return PLAT_MOVIE_E_NO_DECODER;
    PlatMediaVideoInfo info = {};
    PlatMediaVideo* video = module->openVideo(path.c_str(), &info);
    if (video == nullptr) return PLAT_MOVIE_E_FORMAT;
    const bool sizeOk = info.width > 0 && info.height > 0 && info.width <= PLAT_MOVIE_MAX_SIDE &&
                        info.height <= PLAT_MOVIE_MAX_SIDE;
    // The stated rate of a short movie is a guess; the player bounds the pictures it shows.
    const bool lengthOk = info.duration <= PLAT_MOVIE_MAX_MS * 1000;
    // The video handle is open from here on, so each failing return has to close it first.
    if (!sizeOk || !lengthOk) {
        module->closeVideo(video);
        return PLAT_MOVIE_E_BOUNDS;
    }
    // The nothrow form yields null instead of an exception, which leaves the chance to close the
    // handle and return an error code.
    auto* m = new (std::nothrow) PlatMovie;
    if (m == nullptr) {
        module->closeVideo(video);
        return PLAT_MOVIE_E_OUTOFMEMORY;
    }
    m->module = module;
    m->video = video;
    m->info = info;
    m->path = path;
    *movie = m;
    return PLAT_MOVIE_OK;
}

// The buffer is released before the device it was created on, and the PlatMovie goes last because
// the module pointer and handles are read from it.
void PlatCloseMovie(PlatMovie* movie) {
    if (movie == nullptr) return;
    if (movie->sound) {
        PlatStopSoundBuffer(movie->sound);
        PlatReleaseSoundBuffer(movie->sound);
    }
    if (movie->device) PlatReleaseSoundDevice(movie->device);
    movie->module->closeVideo(movie->video);
    delete movie;
}

int32_t PlatMovieWidth(const PlatMovie* movie) { return movie ? movie->info.width : 0; }
int32_t PlatMovieHeight(const PlatMovie* movie) { return movie ? movie->info.height : 0; }

int32_t PlatMovieNextPicture(PlatMovie* movie, VideoSurface* picture, int64_t* ms) {
    if (movie == nullptr || picture == nullptr || picture->pixels == nullptr) return -1;
    // This may switch the surface to another pixel buffer, so it must run before picture->pixels
    // is passed on. True skips copying the old picture, which the decoder is to overwrite.
    PlatPrepareWrite(picture, true);
    int64_t us = -1;
    const int32_t r = movie->module->readVideo(movie->video, picture->pixels, picture->width, picture->height,
                                               picture->pitch, FormatCode(), &us);
    // Microseconds are cut to whole milliseconds, so 41708 gives 41; a time left negative is
    // reported as -1.
    if (ms) *ms = us < 0 ? -1 : us / 1000;
    return r;
}

// Does nothing once a sound buffer exists, so a repeated call does not restart the sound. Failures
// are not reported; the movie just stays silent.
void PlatMovieStartAudio(PlatMovie* movie) {
    if (movie == nullptr || movie->sound != nullptr) return;
    PlatMediaDecoder* audio = PlatOpenMedia(movie->path);
    if (audio == nullptr || !PlatMediaHasAudio(audio)) {
        PlatCloseMedia(audio);
        return;
    }
    std::vector<int16_t> samples;
    std::vector<int16_t> chunk(size_t(4096) * kAudioChannels);
    // Counts single samples, not stereo pairs: 1200 s * 22050 * 2 = 52,920,000, or 105,840,000
    // bytes, which fits the 32-bit byte count below.
    const size_t cap = size_t(kMaxAudioMs / 1000 * kAudioRate) * kAudioChannels;
    for (;;) {
        const int32_t n = PlatMediaReadAudio(audio, chunk.data(), 4096, kAudioRate, kAudioChannels);
        if (n <= 0) break;
        // n counts sample pairs, so a full read of 4096 adds 8192 values.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + size_t(n) * kAudioChannels);
        if (samples.size() >= cap) {
            samples.resize(cap);
            break;
        }
    }
    PlatCloseMedia(audio);
    if (samples.empty()) return;
    const uint32_t bytes = uint32_t(samples.size() * sizeof(int16_t));
    const uint8_t format[16] = {1, 0, kAudioChannels, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0};
    movie->device = PlatAcquireSoundDevice();
    if (movie->device == nullptr) return;
    movie->sound = PlatCreateSoundBuffer(movie->device, format, sizeof format, bytes);
    if (movie->sound == nullptr) return;
    PlatWriteSoundBuffer(movie->sound, reinterpret_cast<const uint8_t*>(samples.data()), bytes);
    PlatPlaySoundBuffer(movie->sound, 0);
}

bool PlatWriteMovie(const std::string& path, int32_t width, int32_t height, int32_t pictures, int32_t rate,
                    int32_t audioMs, const std::function<uint32_t(int32_t, int32_t, int32_t)>& pixel) {
    const PlatMediaModule* module = PlatMediaModuleTable();
    if (module == nullptr || !pixel) return false;
    // A lambda without captures converts to a plain function pointer, so the std::function travels
    // through the user pointer and is cast back here.
    auto call = [](void* user, int32_t picture, int32_t x, int32_t y) {
        return (*static_cast<const std::function<uint32_t(int32_t, int32_t, int32_t)>*>(user))(picture, x, y);
    };
    // The request only points at path and pixel and copies neither, so it is good only while the
    // caller's objects live.
    const PlatMediaMovieSpec request = {path.c_str(), width, height, pictures, rate, audioMs, call,
                                     const_cast<std::function<uint32_t(int32_t, int32_t, int32_t)>*>(&pixel)};
    return module->writeMovie(&request);
}
