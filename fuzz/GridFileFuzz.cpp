// Grid files (.map, .nfo, .tnt): header and cells of any length.
#include <cstdlib>

#include "FuzzFile.h"
#include "GridFileWriter.h"
#include "Stage/ByteGrid.h"
#include "Stage/GridFile.h"

// Loads each input twice as a grid file, with different size arguments, and frees both results; a
// seed-writing run instead saves three generated grids and exits.
static void WriteSeeds() {
    GridCells grid(17, 15, 0);
    for (uint32_t r = 0; r < grid.height; ++r)
        for (uint32_t c = 0; c < grid.width; ++c) grid.at(c, r) = static_cast<uint8_t>((r * 7 + c) % 12);
    WriteFuzzSeed("stage", GridFileBytes(grid.width, grid.height, grid.cells));
    WriteFuzzSeed("one-cell", GridFileBytes(1, 1, {3}));
    // A 40 by 30 grid has 1200 cells, but only 100 are passed here.
    WriteFuzzSeed("short-cells", GridFileBytes(40, 30, std::vector<uint8_t>(100, 1)));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzFile(data, size, ".map");
    FreeGrid(LoadGridFile(path.c_str(), 0, 0));
    // 17 by 15 matches the size of the "stage" seed.
    FreeGrid(LoadGridFile(path.c_str(), 17, 15));
    return 0;
}
