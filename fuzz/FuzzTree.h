#pragma once
// A data tree for the targets whose readers take the game's relative paths (".\Tavrenix\...",
// "MSAVE_01.KVD"): a scratch folder, in memory-backed /dev/shm where there is one, that the
// process works in and removes when it ends. Moving into it would send the fuzzer's own relative
// paths there too, so the inputs and corpus folders named on the command line are made absolute
// first, and findings stay where the run was started unless -artifact_prefix says otherwise.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline std::filesystem::path& FuzzTreeFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Makes the tree's (empty) folder; the caller fills it, then enters it with EnterFuzzTree.
inline std::filesystem::path MakeFuzzTree(const char* tag) {
    struct stat st {};
    const char* base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::filesystem::path& folder = FuzzTreeFolder();
    folder = std::filesystem::path(base) / ("tavrenix-fuzz-" + std::string(tag) + "-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(FuzzTreeFolder(), ignored);
    });
    return folder;
}

// Called from LLVMFuzzerInitialize with its arguments, which the fuzzer parses afterwards.
inline void EnterFuzzTree(int* argc, char*** argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    const std::filesystem::path start = std::filesystem::current_path();
    bool prefixGiven = false;
    texts.clear();
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-' && std::filesystem::path(arg).is_relative()) arg = start / arg;
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            const std::size_t length = std::strlen(flag);
            if (arg.compare(0, length, flag) != 0) continue;
            prefixGiven = true;
            if (arg.size() > length && arg[length] != '/') arg = flag + start.string() + "/" + arg.substr(length);
        }
        texts.push_back(arg);
    }
    if (!prefixGiven) texts.insert(texts.begin() + 1, "-artifact_prefix=" + start.string() + "/");
    args.clear();
    for (std::string& text : texts) args.push_back(text.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = args.data();
    std::filesystem::current_path(FuzzTreeFolder());
}
