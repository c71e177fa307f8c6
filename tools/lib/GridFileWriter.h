#pragma once
// Writer of the stage grid files (".map", ".nfo", ".tnt"): width and height as 32-bit
// little-endian numbers, then the cells row by row.
#include <cstdint>
#include <filesystem>
#include <vector>

// A grid of cells, [row * width + column].
struct GridCells {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> cells;

    GridCells() = default;
    GridCells(uint32_t w, uint32_t h, uint8_t fill = 0) : width(w), height(h), cells(std::size_t{w} * h, fill) {}
    uint8_t& at(uint32_t column, uint32_t row) { return cells[std::size_t{row} * width + column]; }
};

// The file bytes: the header as given and the cells as given, so a test can forge a header
// that disagrees with the cells that follow.
std::vector<uint8_t> GridFileBytes(uint32_t width, uint32_t height, const std::vector<uint8_t>& cells);
bool WriteGridFile(const std::filesystem::path& path, const GridCells& grid);
