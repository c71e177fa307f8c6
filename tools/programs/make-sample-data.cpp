// make-sample-data DIR: writes a sample game data tree into DIR.
#include <cstdio>

#include "SampleData.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: make-sample-data DIR\n");
        return 2;
    }
    if (!WriteSampleData(argv[1])) {
        std::fprintf(stderr, "make-sample-data: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
