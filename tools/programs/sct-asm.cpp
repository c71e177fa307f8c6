// sct-asm IN.txt OUT.sct: assembles a stage script's text form into a ".sct" file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ScriptAssembler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sct-asm IN.txt OUT.sct\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sct-asm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!WriteScriptFile(argv[2], text.str(), &error)) {
        std::fprintf(stderr, "sct-asm: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
