#pragma once
// The table of entry points that the media module (FFmpeg, a shared object of its own) hands
// to the loader in MediaLoader.cpp. The game links no FFmpeg library: the module is opened
// with dlopen the first time a music track or a movie is decoded. Both sides are built from
// this header; a module from another build is refused by its version.
#include <cstdint>

struct PlatMediaDecoder;

inline constexpr uint32_t PLAT_MEDIA_MODULE_VERSION = 1;
// The file name of the module, looked for beside the program.
inline constexpr const char* PLAT_MEDIA_MODULE_FILE = "libtavrenix-media.so";
// The exported symbol: a function returning the table.
inline constexpr const char* PLAT_MEDIA_MODULE_ENTRY = "TavrenixMediaModule";

struct PlatMediaModule {
    uint32_t version;
    uint32_t size;  // sizeof(PlatMediaModule) in the module's build; new entries go at the end
    PlatMediaDecoder* (*open)(const char* path);
    void (*close)(PlatMediaDecoder* decoder);
    bool (*hasAudio)(const PlatMediaDecoder* decoder);
    int64_t (*audioDuration)(PlatMediaDecoder* decoder);
    bool (*seekAudio)(PlatMediaDecoder* decoder, int64_t microseconds);
    int32_t (*readAudio)(PlatMediaDecoder* decoder, int16_t* out, int32_t maxFrames, int32_t rate, int32_t channels);
};

using PlatMediaModuleEntry = const PlatMediaModule* (*)();
