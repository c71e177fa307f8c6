// Loading the unzip library and handing it one archive. The folder the installer was in is
// kept as an open handle, so it is restored even when its path has changed meanwhile.
#include "UnzipDll.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "MessageBox.h"

CUnzipDll::CUnzipDll(std::string libraryPath) : libraryPath(std::move(libraryPath)) {}

CUnzipDll::~CUnzipDll() { FreeUnzipDll(); }

// Sets lastError to 1 when the library does not open and to 2 when a function is missing. After a
// 2 the handle is kept, so another call looks the functions up again without a second dlopen.
bool CUnzipDll::LoadUnzipDll() {
    if (IsUnzipLoaded()) return true;
    if (!unzipLibrary) unzipLibrary = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!unzipLibrary) {
        lastError = 1;
        return false;
    }
    getUnzDllVersion = reinterpret_cast<GetUnzDllVersionFn>(::dlsym(unzipLibrary, "GetUnzDllVersion"));
    unzDllExec = reinterpret_cast<UnzDllExecFn>(::dlsym(unzipLibrary, "UnzDllExec"));
    if (!getUnzDllVersion || !unzDllExec) {
        lastError = 2;
        return false;
    }
    return true;
}

int32_t CUnzipDll::GetVersion() {
    if (!IsUnzipLoaded()) {
        lastError = 3;
        return 0;
    }
    return getUnzDllVersion();
}

void CUnzipDll::InitParams(UnzipParams& params) {
    // FreeParams relies on this zeroing: a file spec that was never allocated is null, and free
    // ignores null.
    std::memset(&params, 0, sizeof params);
    params.window = nullptr;
    params.version = GetVersion();
    params.callback = UnzipCallback;
    params.extractFlags[0] = 1;
    params.extractFlags[1] = 1;
    params.fileSpecCount = 0;
    params.archivePath = nullptr;
    params.extractMode = 7;
}

// Frees only the first fileSpecCount specs, so the count must cover each one allocated. The
// strings must come from the malloc family.
void CUnzipDll::FreeParams(UnzipParams& params) {
    std::free(params.archivePath);
    params.archivePath = nullptr;
    for (int i = 0; i < params.fileSpecCount && i < UNZIP_MAX_FILE_SPECS; ++i) {
        std::free(params.fileSpecs[i]);
        params.fileSpecs[i] = nullptr;
    }
    params.fileSpecCount = 0;
}

// The working folder belongs to the whole process, so relative paths used elsewhere shift until
// fchdir. The archive path is handed over after the chdir, so a relative one would start from
// targetFolder.
bool CUnzipDll::Extract(const std::string& archivePath, const char* targetFolder) {
    if (!IsUnzipLoaded() || !targetFolder) return false;
    int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previous < 0) return false;
    if (::chdir(targetFolder) != 0) {
        ::close(previous);
        return false;
    }
    // The block is 16 KiB of pointers: on the heap, not the stack.
    auto* params = static_cast<UnzipParams*>(std::calloc(1, sizeof(UnzipParams)));
    // Stays 1 when an allocation fails, so that case is reported as a failure.
    int32_t result = 1;
    if (params) {
        InitParams(*params);
        params->archivePath = static_cast<char*>(std::calloc(archivePath.size() + 1, 1));
        params->fileSpecs[0] = static_cast<char*>(std::calloc(UNZIP_FILE_SPEC_SIZE, 1));
        if (params->archivePath && params->fileSpecs[0]) {
            // calloc left one zero byte past the copied length, which ends the string.
            std::memcpy(params->archivePath, archivePath.data(), archivePath.size());
            std::strcpy(params->fileSpecs[0], "*.*");
            params->fileSpecCount = 1;
            result = unzDllExec(params);
        } else {
            // One of the two allocations may have succeeded; a count of 1 makes FreeParams release
            // the spec as well.
            params->fileSpecCount = 1;
        }
        FreeParams(*params);
        std::free(params);
    }
    bool restored = ::fchdir(previous) == 0;
    ::close(previous);
    // Files may be extracted and the result still false, when the earlier folder could not be
    // entered again.
    return result == 0 && restored;
}

int CUnzipDll::FreeUnzipDll() {
    if (unzipLibrary) ::dlclose(unzipLibrary);
    unzipLibrary = nullptr;
    // Both function pointers lead into the closed library, so they must not outlive the handle.
    unzDllExec = nullptr;
    getUnzDllVersion = nullptr;
    return 1;
}

std::string FormatZipError(int32_t code, const char* text) {
    char buffer[1024];
    int n = std::snprintf(buffer, sizeof buffer, "Zip error %d:\n%s", code, text);
    // snprintf returns the length it wanted, so n can exceed the buffer; len is capped at 1023. A
    // negative n gives an empty string.
    std::size_t len = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1);
    // A cut inside a multi-byte character drops its leading bytes as well.
    if (static_cast<std::size_t>(n) > len) {
        std::size_t start = len;
        while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80) --start;
        if (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0x80)) {
            unsigned char lead = static_cast<unsigned char>(buffer[start - 1]);
            // The lead byte tells the character's length. With E2 82 left of a three-byte
            // character, start stops just after E2, need is 3 but only 2 bytes are there, so len
            // drops back to before E2.
            std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (len - (start - 1) < need) len = start - 1;
        }
    }
    return std::string(buffer, len);
}

extern "C" int32_t UnzipCallback(UnzipCallbackInfo* info) {
    if (info && info->errorCode != 0) {
        // strnlen stops at the end of the array, so a message that fills it without a NUL is still
        // read within bounds.
        std::string text(info->message, ::strnlen(info->message, sizeof info->message));
        ShowMessageBox(FormatZipError(info->errorCode, text.c_str()));
    }
    return 0;
}
