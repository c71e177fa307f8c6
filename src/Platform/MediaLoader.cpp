// The media decoder's entry points, forwarded to the media module, which is opened with dlopen
// on first use: FFmpeg's libraries then load only when the first track or movie is decoded,
// not at every start of the program. A module that cannot be found or loaded is reported once;
// every open then fails, so music stays silent and movies are skipped.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Internal.h"
#include "Platform/MediaDecoder.h"
#include "Platform/MediaModule.h"

namespace {

struct Loader {
    std::mutex mutex;
    bool tried = false;
    const PlatMediaModule* module = nullptr;  // the choice of the last search
    const PlatMediaModule* loaded = nullptr;  // the module the open decoders came from
    std::vector<std::string> overridePaths;  // tests: these paths only
    bool overridden = false;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string s(path, size_t(n));
    const size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

// Beside the program first; then where the build put it (tests and benchmarks run from other
// folders of the build tree); then the system's library path.
std::vector<std::string> Candidates() {
    std::vector<std::string> paths;
    const std::string folder = ProgramFolder();
    if (!folder.empty()) paths.push_back(folder + "/" + PLAT_MEDIA_MODULE_FILE);
#ifdef TAVRENIX_MEDIA_MODULE_PATH
    paths.push_back(TAVRENIX_MEDIA_MODULE_PATH);
#endif
    paths.push_back(PLAT_MEDIA_MODULE_FILE);
    return paths;
}

const PlatMediaModule* LoadFrom(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* text = dlerror();
        if (error.empty() || path.find('/') == std::string::npos) error = text ? text : path;
        return nullptr;
    }
    auto entry = reinterpret_cast<PlatMediaModuleEntry>(dlsym(handle, PLAT_MEDIA_MODULE_ENTRY));
    const PlatMediaModule* module = entry ? entry() : nullptr;
    if (module == nullptr || module->version != PLAT_MEDIA_MODULE_VERSION || module->size < sizeof(PlatMediaModule)) {
        error = path + ": not a media module of this build";
        dlclose(handle);
        return nullptr;
    }
    return module;  // stays loaded for the rest of the program
}

const PlatMediaModule* Module() {
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (loader.tried) return loader.module;
    loader.tried = true;
    std::string error;
    for (const std::string& path : loader.overridden ? loader.overridePaths : Candidates()) {
        if (path.find('/') != std::string::npos && access(path.c_str(), F_OK) != 0) continue;
        loader.module = LoadFrom(path, error);
        if (loader.module != nullptr) {
            loader.loaded = loader.module;
            return loader.module;
        }
    }
    std::fprintf(stderr, "Tavrenix: no media decoder (%s): music is silent and movies are skipped\n",
                 error.empty() ? PLAT_MEDIA_MODULE_FILE : error.c_str());
    return nullptr;
}

// Decoders go back to the module that made them, which stays loaded.
const PlatMediaModule* Loaded() {
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    return loader.loaded;
}

}  // namespace

void PlatMediaModuleOverride(const std::vector<std::string>* paths) {
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.overridden = paths != nullptr;
    loader.overridePaths = paths ? *paths : std::vector<std::string>{};
    loader.tried = false;
    loader.module = nullptr;
}

bool PlatMediaAvailable() { return Module() != nullptr; }

const PlatMediaModule* PlatMediaModuleTable() { return Module(); }

PlatMediaDecoder* PlatOpenMedia(const std::string& path) {
    const PlatMediaModule* m = Module();
    return m ? m->open(path.c_str()) : nullptr;
}

// A decoder exists only when a module was loaded.
void PlatCloseMedia(PlatMediaDecoder* decoder) {
    if (decoder) Loaded()->close(decoder);
}

bool PlatMediaHasAudio(const PlatMediaDecoder* decoder) { return decoder && Loaded()->hasAudio(decoder); }

int64_t PlatMediaAudioDuration(PlatMediaDecoder* decoder) {
    return decoder ? Loaded()->audioDuration(decoder) : -1;
}

bool PlatMediaSeekAudio(PlatMediaDecoder* decoder, int64_t microseconds) {
    return decoder && Loaded()->seekAudio(decoder, microseconds);
}

int32_t PlatMediaReadAudio(PlatMediaDecoder* decoder, int16_t* out, int32_t maxFrames, int32_t rate,
                           int32_t channels) {
    return decoder ? Loaded()->readAudio(decoder, out, maxFrames, rate, channels) : -1;
}
