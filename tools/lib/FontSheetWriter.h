#pragma once
// The twelve font sheets of the bitmap text engine, as ".kvb" pictures whose top-left pixel is
// the transparent colour: for each style 1..3 the Hangul initial (hf1), medial (hf2) and final
// (hf3) jamo sheets of 12x12 cells and the ASCII strip (ef) of 7x13 glyphs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "KvbWriter.h"

enum FontSheetKind { FONT_INITIAL = 0, FONT_MEDIAL = 1, FONT_FINAL = 2, FONT_ASCII = 3 };

struct FontSheetGeometry {
    int cellWidth, cellHeight, columns, rows;
};

FontSheetGeometry SheetGeometry(FontSheetKind kind);
// The sheet's path below the data folder, e.g. "Common/Spr/hf2-3.kvb" (style 0..2).
std::string FontSheetPath(FontSheetKind kind, int style);

// A sheet of the kind whose cell (column, row) is painted by paint(column, row, set), where
// set(x, y, colour) writes an RGB 555 pixel inside the cell; the rest is key colour 0.
using CellPainter = std::function<void(int column, int row, const std::function<void(int x, int y, uint16_t colour)>& set)>;
KvbPicture BuildFontSheet(FontSheetKind kind, const CellPainter& paint);

// Test sheets: each cell marks a band of its own in a colour that names the sheet (kind and
// style), its row and its column, so a test can read back which cell landed where. Bands:
// initial cells columns 0-3, medial 4-7, final 8-11 (rows 1-10), ASCII columns 0-5 (rows 1-12);
// row 0 of every cell stays transparent.
uint16_t TestCellColor(FontSheetKind kind, int style, int column, int row);
struct TestCellId {
    FontSheetKind kind;
    int style, column, row;
    bool operator==(const TestCellId&) const = default;
};
std::optional<TestCellId> DecodeTestCellColor(uint16_t rgb555);
KvbPicture TestFontSheet(FontSheetKind kind, int style);
// Writes all twelve test sheets under root.
bool WriteTestFontSheets(const std::filesystem::path& root);
