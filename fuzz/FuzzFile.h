#pragma once
// Shared pieces of the fuzz targets. The readers take file names, so each input is written to
// one scratch file per process, in memory-backed /dev/shm where there is one. A target also
// writes its seed corpus when TAVRENIX_FUZZ_SEEDS names a folder (tools/fuzz does that before
// a run): the seeds come from the project's own writers, so they follow the formats as built.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline std::string FuzzFile(const uint8_t* data, size_t size, const char* extension) {
    struct stat st {};
    static const char* const folder = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    const std::string path = std::string(folder) + "/tavrenix-fuzz-" + std::to_string(getpid()) + extension;
    // Each name is removed when the process ends.
    static std::vector<std::string> made;
    if (std::find(made.begin(), made.end(), path) == made.end()) {
        if (made.empty()) std::atexit([] {
            for (const std::string& name : made) std::remove(name.c_str());
        });
        made.push_back(path);
    }
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The seed folder asked for, or null for a normal run.
inline const char* FuzzSeedFolder() { return std::getenv("TAVRENIX_FUZZ_SEEDS"); }

// In a seed-writing run (the seed folder named), writes the seeds and ends the process: called
// first thing in LLVMFuzzerInitialize.
template <class Write>
void WriteSeedsWhenAsked(Write write) {
    if (FuzzSeedFolder() == nullptr) return;
    write();
    std::exit(0);
}

// Writes one seed into the seed folder.
inline void WriteFuzzSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = std::string(FuzzSeedFolder()) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A seed carrying a leading selector byte in front of a file (targets that read several kinds).
inline std::vector<uint8_t> WithSelector(uint8_t selector, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out{selector};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}
