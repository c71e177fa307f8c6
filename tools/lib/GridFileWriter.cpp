/*
 * Serialises a grid to bytes, then saves them; neither step checks that the cells number width
 * times height.
 */
#include "GridFileWriter.h"

#include "ByteWriter.h"

std::vector<uint8_t> GridFileBytes(uint32_t width, uint32_t height, const std::vector<uint8_t>& cells) {
    ByteWriter out;
    out.U32(width).U32(height).Bytes(cells);
    return out.data();
}

bool WriteGridFile(const std::filesystem::path& path, const GridCells& grid) {
    ByteWriter out;
    out.Bytes(GridFileBytes(grid.width, grid.height, grid.cells));
    return out.SaveTo(path);
}
