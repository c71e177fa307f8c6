#pragma once
// Stage grid files (".map", ".nfo", ".tnt"): a 32-bit width and height, little-endian,
// then width x height cells, one byte each, row by row.
#include <cstdint>

#include "Stage/ByteGrid.h"

// A new grid filled from the file, or null when it cannot be opened, is short, or its size
// is implausible. With minCols/minRows, a file narrower or lower than that is refused too.
ByteGrid LoadGridFile(const char* name, int32_t minCols = 0, int32_t minRows = 0);
// gBackMap = LoadGridFile(name, ...); a failure is fatal.
void LoadBackMap(const char* name, int32_t minCols = 0, int32_t minRows = 0);
