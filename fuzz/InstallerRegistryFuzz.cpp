// The installer's own reader of the registry stand-in: the install folder into its 500-byte
// buffer, as the update reads it, and values into buffers of other sizes, each exactly as large
// as it says.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzFile.h"
#include "RegistryFile.h"
#include "RegistryWriter.h"
#include "UpdateCore.h"

static void WriteSeeds() {
    auto seed = [](const std::string& name, const std::string& text) {
        WriteFuzzSeed(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    seed("install-record", InstallRecord("/games/tavrenix"));
    seed("other-case", "# written by hand\n" + RegistrySection("HKEY_LOCAL_MACHINE/SOFTWARE/Kelvarin/Tavrenix\\",
                                                                 {{"FOLDER ", " /mnt/c/Games/타브레닉스"}}));
    seed("long-folder", RegistrySection(INSTALL_KEY, {{"Folder", std::string(499, 'f')}}) +
                            RegistrySection(INSTALL_KEY, {{"Folder", std::string(500, 'g')}}));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzFile(data, size, ".ini");
    if (ReadInstallFolder(path) && ::strnlen(gInstallFolder, 500) >= 500) std::abort();
    FreeInstallFolder();
    static const struct {
        const char* name;
        std::size_t size;
    } reads[] = {{"Version", 128}, {"Folder", 1}, {"", 4}};
    for (const auto& r : reads) {
        std::unique_ptr<char[]> buffer(new char[r.size]);
        if (ReadRegistryValue(path, INSTALL_KEY, r.name, buffer.get(), r.size) && ::strnlen(buffer.get(), r.size) >= r.size)
            std::abort();  // a value read must end inside the buffer
    }
    return 0;
}
