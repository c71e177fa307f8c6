// save-dump FILE: prints a save file's decoded contents, or its failure and message (exit 1).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "SaveDump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save-dump FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "save-dump: cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SaveData save;
    // Zero means decoded; any other value is the failure number, which also selects the message.
    // That message goes to stdout like a dump, so the exit status tells them apart.
    if (const int failure = DecodeSave(file, save)) {
        std::printf("failure %d: %s\n", failure, SaveFailureMessage(failure).c_str());
        return 1;
    }
    const std::string text = DumpSave(save);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
