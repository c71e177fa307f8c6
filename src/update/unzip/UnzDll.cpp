// The two entry points of "update.so". The block is checked before it is read: its version
// must be this layout's, and its counts and texts must be in range.
#include <cstring>
#include <string>
#include <vector>

#include "../UnzipParams.h"
#include "ArchiveExtractor.h"

namespace {

void Report(void* context, int32_t code, const std::string& message) {
    auto callback = reinterpret_cast<UnzipCallbackFn>(context);
    if (!callback) return;
    UnzipCallbackInfo info{};
    info.errorCode = code;
    std::size_t len = std::min(message.size(), sizeof info.message - 1);
    std::memcpy(info.message, message.data(), len);
    callback(&info);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t GetUnzDllVersion() { return UNZIP_LAYOUT_VERSION; }

// 0 when every matching entry was extracted; otherwise the number of failures reported.
extern "C" __attribute__((visibility("default"))) int32_t UnzDllExec(UnzipParams* params) {
    if (!params) return 1;
    void* callback = reinterpret_cast<void*>(params->callback);
    if (params->version != UNZIP_LAYOUT_VERSION) {
        Report(callback, UNZ_ERR_PARAMS, "the parameter block is of another version");
        return 1;
    }
    if (!params->archivePath || params->fileSpecCount < 0 || params->fileSpecCount > UNZIP_MAX_FILE_SPECS) {
        Report(callback, UNZ_ERR_PARAMS, "the parameter block names no archive or too many files");
        return 1;
    }
    std::vector<std::string> patterns;
    for (int i = 0; i < params->fileSpecCount; ++i) {
        const char* pattern = params->fileSpecs[i];
        if (pattern) patterns.emplace_back(pattern, ::strnlen(pattern, UNZIP_FILE_SPEC_SIZE));
    }
    return ExtractArchive(params->archivePath, patterns, Report, callback);
}
