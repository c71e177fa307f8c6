// The registry stand-in (TAVRENIX_REGISTRY) through the game's reader: the install key's values
// into buffers of several sizes, each exactly as large as it says, so a copy past its end or a
// value without its NUL shows.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzFile.h"
#include "Platform/Registry.h"
#include "RegistryWriter.h"

static void WriteSeeds() {
    auto seed = [](const std::string& name, const std::string& text) {
        WriteFuzzSeed(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    seed("install-record", InstallRecord("/games/tavrenix"));
    seed("two-keys", RegistrySection("HKEY_LOCAL_MACHINE\\Software\\Kelvarin", {{"Version", "9"}}) +
                         "; the game's own\r\n" +
                         RegistrySection("hkey_local_machine/software/kelvarin/tavrenix/",
                                         {{" version ", " 1.73 "}, {"Folder", std::string(127, 'x')}}));
    seed("long-values", RegistrySection(INSTALL_KEY_PATH, {{"Version", std::string(128, '7')},
                                                           {"Folder", std::string(600, '/')},
                                                           {"Empty", ""}}));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    // The scratch file's name is the same for every input of this process.
    setenv("TAVRENIX_REGISTRY", FuzzFile(nullptr, 0, ".ini").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile(data, size, ".ini");
    static const struct {
        const char* key;
        const char* name;
        std::size_t size;
    } reads[] = {
        {INSTALL_KEY_PATH, "Version", 128},  // what the game reads at start
        {INSTALL_KEY_PATH, "Folder", 260},
        {INSTALL_KEY_PATH, "Folder", 1},
        {INSTALL_KEY_PATH, "Empty", 0},
        {"HKEY_LOCAL_MACHINE\\Software\\Kelvarin", "Version", 16},
        {"", "", 8},
    };
    for (const auto& r : reads) {
        std::unique_ptr<char[]> buffer(new char[r.size ? r.size : 1]);
        if (PlatReadRegistry(r.key, r.name, r.size ? buffer.get() : nullptr, r.size) == PLAT_REG_FOUND &&
            ::strnlen(buffer.get(), r.size) >= r.size)
            std::abort();  // a value found must end inside the buffer
    }
    return 0;
}
