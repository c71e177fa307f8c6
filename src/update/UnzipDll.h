#pragma once
// The wrapper around the unzip library "update.so", loaded at run time.
#include <cstdint>
#include <string>

#include "UnzipParams.h"

class CUnzipDll {
public:
    // libraryPath: the library file, always a full path (never searched for).
    explicit CUnzipDll(std::string libraryPath);
    virtual ~CUnzipDll();
    CUnzipDll(const CUnzipDll&) = delete;
    CUnzipDll& operator=(const CUnzipDll&) = delete;

    bool LoadUnzipDll();
    int32_t GetVersion();
    void InitParams(UnzipParams& params);
    // Extracts every entry of the archive into targetFolder; false when the folder cannot be
    // entered, the library is not loaded, or it reported a failure.
    bool Extract(const std::string& archivePath, const char* targetFolder);
    void FreeParams(UnzipParams& params);
    int FreeUnzipDll();
    bool IsUnzipLoaded() const { return unzipLibrary && unzDllExec && getUnzDllVersion; }
    int32_t GetError() const { return lastError; }

private:
    // 1: the library did not load; 2: an entry point is missing; 3: version asked while not loaded.
    int32_t lastError = 0;
    void* unzipLibrary = nullptr;
    UnzDllExecFn unzDllExec = nullptr;
    GetUnzDllVersionFn getUnzDllVersion = nullptr;
    std::string libraryPath;
};

// The library's report callback: an error becomes one "Zip error" message box. Returns 0.
extern "C" int32_t UnzipCallback(UnzipCallbackInfo* info);
// The text of that box: "Zip error %d:\n%s", cut to fit 1,024 bytes without splitting a character.
std::string FormatZipError(int32_t code, const char* text);
