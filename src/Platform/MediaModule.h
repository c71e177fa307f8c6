#pragma once
// The table of entry points that the media module (FFmpeg, a shared object of its own) hands
// to the loader in MediaLoader.cpp. The game links no FFmpeg library: the module is opened
// with dlopen the first time a music track or a movie is decoded. Both sides are built from
// this header; a module from another build is refused by its version.
#include <cstdint>

struct PlatMediaDecoder;
struct PlatMediaVideo;

inline constexpr uint32_t PLAT_MEDIA_MODULE_VERSION = 2;
// The file name of the module, looked for beside the program.
inline constexpr const char* PLAT_MEDIA_MODULE_FILE = "libtavrenix-media.so";
// The exported symbol: a function returning the table.
inline constexpr const char* PLAT_MEDIA_MODULE_ENTRY = "TavrenixMediaModule";

// What the container says of a movie's video; 0 where it says nothing.
struct PlatMediaVideoInfo {
    int32_t width;
    int32_t height;
    double frameRate;   // pictures per second
    int64_t duration;   // microseconds
};

// The 16-bit layouts a picture is scaled into (those of the display).
inline constexpr int32_t PLAT_MEDIA_RGB565 = 0;
inline constexpr int32_t PLAT_MEDIA_RGB555 = 1;
inline constexpr int32_t PLAT_MEDIA_BGR565 = 2;

// A movie to write: `pictures` pictures of width x height at `rate` a second, each pixel from
// pixel(user, picture, x, y) as 0xRRGGBB, and audioMs of a quiet tone (0: no audio).
struct PlatMediaMovieSpec {
    const char* path;
    int32_t width;
    int32_t height;
    int32_t pictures;
    int32_t rate;
    int32_t audioMs;
    uint32_t (*pixel)(void* user, int32_t picture, int32_t x, int32_t y);
    void* user;
};

struct PlatMediaModule {
    uint32_t version;
    uint32_t size;  // sizeof(PlatMediaModule) in the module's build; new entries go at the end
    PlatMediaDecoder* (*open)(const char* path);
    void (*close)(PlatMediaDecoder* decoder);
    bool (*hasAudio)(const PlatMediaDecoder* decoder);
    int64_t (*audioDuration)(PlatMediaDecoder* decoder);
    bool (*seekAudio)(PlatMediaDecoder* decoder, int64_t microseconds);
    int32_t (*readAudio)(PlatMediaDecoder* decoder, int16_t* out, int32_t maxFrames, int32_t rate, int32_t channels);
    // Movies: the best video stream of a file, its container told by content. Null when the
    // file cannot be read or has no decodable video; *info then keeps zeros.
    PlatMediaVideo* (*openVideo)(const char* path, PlatMediaVideoInfo* info);
    void (*closeVideo)(PlatMediaVideo* video);
    // The next picture scaled into width x height 16-bit pixels (format: PLAT_MEDIA_RGB565...),
    // its presentation time in microseconds in *pts: 1, 0 at the end, -1 on an error.
    int32_t (*readVideo)(PlatMediaVideo* video, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                         int32_t format, int64_t* pts);
    // Writes a small lossless movie (the tools' test movies): true on success.
    bool (*writeMovie)(const PlatMediaMovieSpec* movie);
};

using PlatMediaModuleEntry = const PlatMediaModule* (*)();
