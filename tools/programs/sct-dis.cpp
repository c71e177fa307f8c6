// sct-dis IN.sct [OUT.txt]: lists a ".sct" stage script in its text form (on stdout by default).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScriptAssembler.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: sct-dis IN.sct [OUT.txt]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sct-dis: cannot read %s\n", argv[1]);
        return 1;
    }
    // The whole input is read and listed before the output is opened, so an unreadable input
    // leaves an existing OUT.txt untouched.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text = DisassembleScript(file);
    if (argc == 2) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    // A failed open also ends up here, because writing to a failed stream does nothing and keeps
    // its error state.
    if (!out) {
        std::fprintf(stderr, "sct-dis: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
