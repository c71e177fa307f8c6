// Grid files (.map, .nfo, .tnt): header and cells of any length.
#include "FuzzFile.h"
#include "Stage/ByteGrid.h"
#include "Stage/GridFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzFile(data, size, ".map");
    FreeGrid(LoadGridFile(path.c_str(), 0, 0));
    FreeGrid(LoadGridFile(path.c_str(), 17, 15));
    return 0;
}
