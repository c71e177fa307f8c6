// Byte grids and the grid file reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteWriter.h"
#include "GridFileWriter.h"
#include "Stage/ByteGrid.h"
#include "Stage/GridFile.h"
#include "TestSupport.h"

namespace {

// The cells lie in one block, row after row, and grid[r] points to where row r starts: with 5
// columns, row 2 begins 10 cells after grid[0].
TEST(ByteGrid, RowsFollowTheTableZeroFilled) {
    ByteGrid grid = AllocGrid(5, 3);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GridCols(grid), 5);
    EXPECT_EQ(GridRows(grid), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(grid[r], grid[0] + r * 5);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(grid[r][c], 0);
    }
    grid[2][4] = 7;
    // GridCell takes the column before the row, the reverse of grid[r][c], and gives 0 outside the
    // grid or for a null grid.
    EXPECT_EQ(GridCell(grid, 4, 2), 7);
    EXPECT_EQ(GridCell(grid, 5, 2), 0);
    EXPECT_EQ(GridCell(grid, -1, 0), 0);
    EXPECT_EQ(GridCell(nullptr, 0, 0), 0);
    FreeGrid(grid);
    FreeGrid(nullptr);
    EXPECT_EQ(AllocGrid(0, 3), nullptr);
    EXPECT_EQ(AllocGrid(3, -1), nullptr);
}

struct GridCase {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
    int32_t minCols, minRows;
    bool loads;
};

// The cells count up from 1, so in these small grids none equals the zero fill and each one shows
// its place.
std::vector<uint8_t> Cells(std::size_t n) {
    std::vector<uint8_t> cells(n);
    for (std::size_t i = 0; i < n; ++i) cells[i] = static_cast<uint8_t>(i + 1);
    return cells;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(GridFile, LoadsOnlySoundFilesAtLeastTheStageSize) {
    // The 0 by 0 minimum lets a header of 65536 by 65536 past the stage size, so it must be
    // refused for its cell count: the product is 2^32, which is 0 in 32 bits, and 16 stored cells
    // would then seem enough.
    const GridCase cases[] = {
        {"exact", GridFileBytes(3, 2, Cells(6)), 3, 2, true},
        {"larger", GridFileBytes(4, 3, Cells(12)), 3, 2, true},
        {"bytes after the cells", GridFileBytes(3, 2, Cells(9)), 3, 2, true},
        {"missing", {}, 3, 2, false},
        {"header short", Truncated(GridFileBytes(3, 2, Cells(6)), 6), 0, 0, false},
        {"cells short", GridFileBytes(3, 2, Cells(5)), 3, 2, false},
        {"narrower than the stage", GridFileBytes(2, 2, Cells(4)), 3, 2, false},
        {"lower than the stage", GridFileBytes(3, 1, Cells(3)), 3, 2, false},
        {"zero width", GridFileBytes(0, 2, {}), 0, 0, false},
        {"forged huge header", GridFileBytes(0xFFFFFFFFu, 0xFFFFFFFFu, Cells(16)), 0, 0, false},
        {"size wrapping to 0 in 32 bits", GridFileBytes(65536, 65536, Cells(16)), 0, 0, false},
        {"width beyond int32", GridFileBytes(0x80000000u, 1, Cells(16)), 0, 0, false},
    };
    testsupport::TempDir dir;
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (std::string(c.name) + ".map");
        if (!c.bytes.empty()) testsupport::WriteFile(path, std::string(c.bytes.begin(), c.bytes.end()));
        ByteGrid grid = LoadGridFile(path.c_str(), c.minCols, c.minRows);
        EXPECT_EQ(grid != nullptr, c.loads);
        // A refused file gives null and ends its case here, which also keeps an unexpected failure
        // from being dereferenced below.
        if (grid == nullptr) continue;
        // Cells land row by row at the file's own width.
        const uint32_t width = static_cast<uint32_t>(GridCols(grid));
        // In the larger case the width is 4 although the stage asks for 3, so row 1 must start
        // with 5, not 4.
        for (int32_t r = 0; r < GridRows(grid); ++r)
            for (uint32_t col = 0; col < width; ++col)
                EXPECT_EQ(static_cast<uint8_t>(grid[r][col]), static_cast<uint8_t>(r * width + col + 1));
        FreeGrid(grid);
    }
}

TEST(GridFile, ReadsGamePathsWithBackslashes) {
    testsupport::TempDir dir;
    GridCells cells(2, 2, 9);
    ASSERT_TRUE(WriteGridFile(dir / "Tavrenix/Backgrd/bstage001.map", cells));
    // The file was written with slashes and other capitals, so the reader has to find it even
    // where the file system tells both apart.
    const std::string name = dir.path().string() + "\\tavrenix\\BACKGRD\\bstage001.map";
    ByteGrid grid = LoadGridFile(name.c_str(), 2, 2);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid[1][1], 9);
    FreeGrid(grid);
}

}  // namespace
