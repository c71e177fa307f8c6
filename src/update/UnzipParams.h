#pragma once
// The protocol between the installer and its unzip library "update.so": the parameter block
// handed to UnzDllExec, the record passed to the progress callback, and the two entry points.
// Both sides are built from this one header, so the block cannot drift between them.
#include <cstddef>
#include <cstdint>

struct UnzipCallbackInfo;

extern "C" {
using UnzipCallbackFn = int32_t (*)(UnzipCallbackInfo* info);
using GetUnzDllVersionFn = int32_t (*)();
using UnzDllExecFn = int32_t (*)(struct UnzipParamsNative* params);
}

constexpr int UNZIP_MAX_FILE_SPECS = 4096;
constexpr std::size_t UNZIP_FILE_SPEC_SIZE = 261;
constexpr std::size_t UNZIP_MESSAGE_SIZE = 4096;

// The block in its historical field order. Integer fields are 32-bit; the address fields
// are whatever the build's addresses are, so one template gives both the native block and
// the 32-bit mirror whose layout the original library expected.
template <class Address>
struct UnzipParamsLayout {
    typename Address::Window window;      // no window handle: null
    int32_t reserved4;                    // 0
    int32_t version;                      // what GetUnzDllVersion returned
    typename Address::Callback callback;  // UnzipCallback
    int32_t reserved16[10];               // 0 each
    // The installer has always passed 1, 1 and 7 here; this library extracts in one way only
    // (every matching entry, folders kept, existing files replaced) and does not read them.
    int32_t extractFlags[2];
    int32_t fileSpecCount;                // how many of fileSpecs are set
    typename Address::Text archivePath;   // NUL-terminated path of the archive
    int32_t extractMode;
    typename Address::Text fileSpecs[UNZIP_MAX_FILE_SPECS];  // each a 261-byte pattern buffer
};

struct NativeAddresses {
    using Window = void*;
    using Callback = UnzipCallbackFn;
    using Text = char*;
};

struct Addresses32 {
    using Window = uint32_t;
    using Callback = uint32_t;
    using Text = uint32_t;
};

struct UnzipParamsNative : UnzipParamsLayout<NativeAddresses> {};
using UnzipParams = UnzipParamsNative;
using UnzipParams32 = UnzipParamsLayout<Addresses32>;

// The 32-bit layout of the original block, kept so that the field order above stays the one
// the installer was written against.
static_assert(sizeof(UnzipParams32) == 16460);
static_assert(offsetof(UnzipParams32, reserved4) == 4);
static_assert(offsetof(UnzipParams32, version) == 8);
static_assert(offsetof(UnzipParams32, callback) == 12);
static_assert(offsetof(UnzipParams32, reserved16) == 16);
static_assert(offsetof(UnzipParams32, extractFlags) == 56);
static_assert(offsetof(UnzipParams32, fileSpecCount) == 64);
static_assert(offsetof(UnzipParams32, archivePath) == 68);
static_assert(offsetof(UnzipParams32, extractMode) == 72);
static_assert(offsetof(UnzipParams32, fileSpecs) == 76);

// Layout 1 with this build's address width: a library built for other addresses refuses the block.
constexpr int32_t UNZIP_LAYOUT_VERSION = (1 << 16) | static_cast<int32_t>(sizeof(void*) * 8);

// What the library reports; the installer reads only errorCode and message.
struct UnzipCallbackInfo {
    int32_t reserved0[5];
    int32_t errorCode;  // non-zero: an error
    int32_t reserved24;
    char message[UNZIP_MESSAGE_SIZE];  // NUL-terminated, UTF-8
};
static_assert(offsetof(UnzipCallbackInfo, errorCode) == 20);
static_assert(offsetof(UnzipCallbackInfo, message) == 28);

// The error codes this library reports.
enum UnzipError : int32_t {
    UNZ_OK = 0,
    UNZ_ERR_PARAMS = 1,       // a block this library does not understand
    UNZ_ERR_ARCHIVE = 2,      // the archive cannot be opened or listed
    UNZ_ERR_UNSAFE_NAME = 3,  // a name that is empty, absolute, has a drive or ".." or leaves the folder
    UNZ_ERR_NOT_FILE = 4,     // a symbolic link or a special file
    UNZ_ERR_DATA = 5,         // the entry cannot be read (damaged data, bad checksum, encrypted)
    UNZ_ERR_WRITE = 6,        // the entry cannot be written
};
