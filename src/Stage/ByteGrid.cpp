#include "Stage/ByteGrid.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

ByteGrid gBackMap = nullptr;

namespace {

// The block: this header, the row table, then the cells. The header keeps the size, so
// FreeGrid finds the block and the stage code can check every access against it.
struct GridHeader {
    int32_t cols;
    int32_t rows;
    std::max_align_t align;  // keeps the row table aligned for pointers
};

GridHeader* HeaderOf(ByteGrid grid) {
    return reinterpret_cast<GridHeader*>(reinterpret_cast<unsigned char*>(grid) - offsetof(GridHeader, align));
}

}  // namespace

ByteGrid AllocGrid(int32_t cols, int32_t rows) {
    if (cols <= 0 || rows <= 0) return nullptr;
    const uint64_t cells = static_cast<uint64_t>(cols) * static_cast<uint64_t>(rows);
    const uint64_t table = static_cast<uint64_t>(rows) * sizeof(int8_t*);
    const uint64_t total = offsetof(GridHeader, align) + table + cells;
    if (total > SIZE_MAX / 2) return nullptr;
    auto* block = static_cast<unsigned char*>(std::calloc(1, static_cast<std::size_t>(total)));
    if (block == nullptr) return nullptr;
    auto* header = reinterpret_cast<GridHeader*>(block);
    header->cols = cols;
    header->rows = rows;
    auto grid = reinterpret_cast<ByteGrid>(block + offsetof(GridHeader, align));
    int8_t* first = reinterpret_cast<int8_t*>(grid + rows);
    for (int32_t r = 0; r < rows; ++r) grid[r] = first + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
    return grid;
}

void FreeGrid(ByteGrid grid) {
    if (grid == nullptr) return;
    std::free(HeaderOf(grid));
}

int32_t GridCols(ByteGrid grid) { return grid == nullptr ? 0 : HeaderOf(grid)->cols; }

int32_t GridRows(ByteGrid grid) { return grid == nullptr ? 0 : HeaderOf(grid)->rows; }

int8_t GridCell(ByteGrid grid, int32_t column, int32_t row) {
    if (grid == nullptr) return 0;
    const GridHeader* header = HeaderOf(grid);
    if (column < 0 || row < 0 || column >= header->cols || row >= header->rows) return 0;
    return grid[row][column];
}
