#include "Stage/GridFile.h"

#include <cstdio>
#include <limits>

#include "Engine/FatalError.h"
#include "Platform/Files.h"

namespace {

bool ReadU32(FILE* file, uint32_t& value) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return false;
    value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

// The file's length, or -1.
int64_t FileLength(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return length;
}

}  // namespace

ByteGrid LoadGridFile(const char* name, int32_t minCols, int32_t minRows) {
    FILE* file = PlatOpenFile(name, "rb");
    if (file == nullptr) return nullptr;
    const int64_t length = FileLength(file);
    uint32_t width = 0;
    uint32_t height = 0;
    if (length < 8 || !ReadU32(file, width) || !ReadU32(file, height)) {
        std::fclose(file);
        return nullptr;
    }
    // A forged header must not make us allocate more than the file holds, nor a grid
    // smaller than the stage that will index it.
    const uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const bool plausible = width <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
                           height <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
                           cells <= static_cast<uint64_t>(length - 8);
    const bool largeEnough = static_cast<int64_t>(width) >= minCols && static_cast<int64_t>(height) >= minRows;
    ByteGrid grid = plausible && largeEnough
                        ? AllocGrid(static_cast<int32_t>(width), static_cast<int32_t>(height))
                        : nullptr;
    if (grid == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    // The cells follow the row table in one run, so one read fills them all.
    if (std::fread(grid[0], 1, cells, file) != cells) {
        FreeGrid(grid);
        std::fclose(file);
        return nullptr;
    }
    std::fclose(file);
    return grid;
}

void LoadBackMap(const char* name, int32_t minCols, int32_t minRows) {
    gBackMap = LoadGridFile(name, minCols, minRows);
    if (gBackMap == nullptr) FatalError("Fail to make back-mapppp info.");
}
