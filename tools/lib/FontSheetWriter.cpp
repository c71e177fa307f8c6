/*
 * Builds font sheets as grids of equal cells, with one geometry per kind setting both the
 * picture's size and the cell loop. BuildFontSheet hands each cell to a painter through a setter
 * in cell coordinates. The test sheets use it to fill a band with a colour that encodes kind,
 * style, column and row, which DecodeTestCellColor turns back into those four.
 */
#include "FontSheetWriter.h"

namespace {

const char* const kSheetStem[4] = {"hf1-", "hf2-", "hf3-", "ef-"};

}  // namespace

FontSheetGeometry SheetGeometry(FontSheetKind kind) {
    switch (kind) {
    case FONT_INITIAL: return {12, 12, 20, 8};
    case FONT_MEDIAL: return {12, 12, 22, 4};
    case FONT_FINAL: return {12, 12, 28, 4};
    case FONT_ASCII: break;
    }
    return {7, 13, 94, 1};
}

std::string FontSheetPath(FontSheetKind kind, int style) {
    return std::string("Common/Spr/") + kSheetStem[kind] + std::to_string(style + 1) + ".kvb";
}

KvbPicture BuildFontSheet(FontSheetKind kind, const CellPainter& paint) {
    const FontSheetGeometry g = SheetGeometry(kind);
    KvbPicture sheet(static_cast<uint16_t>(g.cellWidth * g.columns), static_cast<uint16_t>(g.cellHeight * g.rows), 0);
    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            const auto set = [&](int x, int y, uint16_t colour) {
                // Clipped, since a stray pixel would land in a neighbouring cell or outside the
                // sheet.
                if (x < 0 || y < 0 || x >= g.cellWidth || y >= g.cellHeight) return;
                sheet.At(column * g.cellWidth + x, row * g.cellHeight + y) = colour;
            };
            paint(column, row, set);
        }
    }
    return sheet;
}

// red = 1 + kind x 3 + style, green = row | (column / 32) << 3, blue = column % 32.
uint16_t TestCellColor(FontSheetKind kind, int style, int column, int row) {
    // Rows stay below 8, so three bits hold them and the column's high bits sit above. ASCII style
    // 2, column 93, row 0 gives red 12, green 16, blue 29; decoding yields 2 * 32 + 29 = 93.
    return Rgb555(1 + kind * 3 + style, row | ((column >> 5) << 3), column & 31);
}

std::optional<TestCellId> DecodeTestCellColor(uint16_t rgb555) {
    const int red = (rgb555 >> 10) & 31;
    const int green = (rgb555 >> 5) & 31;
    const int blue = rgb555 & 31;
    // Red starts at 1, so key colour 0 never decodes as a cell.
    if (red < 1 || red > 12) return std::nullopt;
    const int sheet = red - 1;
    return TestCellId{static_cast<FontSheetKind>(sheet / 3), sheet % 3, ((green >> 3) << 5) | blue, green & 7};
}

KvbPicture TestFontSheet(FontSheetKind kind, int style) {
    const FontSheetGeometry g = SheetGeometry(kind);
    int x0 = 0, x1 = 6, y1 = g.cellHeight;  // ASCII band
    if (kind != FONT_ASCII) {
        // The jamo bands don't overlap, so three glyphs drawn over each other stay readable.
        x0 = 4 * kind;
        x1 = x0 + 4;
        y1 = 11;
    }
    return BuildFontSheet(kind, [&](int column, int row, const auto& set) {
        const uint16_t colour = TestCellColor(kind, style, column, row);
        // Starting at row 1 keeps the sheet's top-left pixel at the key colour, even for bands
        // starting at column 0.
        for (int y = 1; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, colour);
    });
}

bool WriteTestFontSheets(const std::filesystem::path& root) {
    for (int style = 0; style < 3; ++style)
        for (int kind = FONT_INITIAL; kind <= FONT_ASCII; ++kind) {
            const auto k = static_cast<FontSheetKind>(kind);
            // The first failure stops the run; sheets already written remain.
            if (!WriteKvb(root / FontSheetPath(k, style), TestFontSheet(k, style))) return false;
        }
    return true;
}
