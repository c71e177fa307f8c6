#include <gtest/gtest.h>

#include "FontSheetWriter.h"
#include "SampleData.h"
#include "TestSupport.h"

namespace {

// Every cell the text engine can draw for a real syllable or character has ink in the sample
// font, in every style; column 0 of the jamo sheets ("none") and the top-left key stay blank.
TEST(SampleFontsWriterTest, EveryCellInUseHasInk) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteSampleFonts(dir.path()));
    for (int style = 0; style < 3; ++style) {
        for (int kind = FONT_INITIAL; kind <= FONT_ASCII; ++kind) {
            const auto k = static_cast<FontSheetKind>(kind);
            const FontSheetGeometry g = SheetGeometry(k);
            const std::string bytes = testsupport::ReadFile(dir / FontSheetPath(k, style));
            const std::size_t rowBytes = (g.cellWidth * g.columns * 2 + 3) & ~3;
            ASSERT_EQ(bytes.size(), 8 + rowBytes * g.cellHeight * g.rows) << FontSheetPath(k, style);
            const auto pixel = [&](int x, int y) {
                const std::size_t at = 8 + y * rowBytes + 2 * x;
                return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
            };
            EXPECT_EQ(pixel(0, 0), 0);
            for (int row = 0; row < g.rows; ++row)
                for (int column = 0; column < g.columns; ++column) {
                    int ink = 0;
                    for (int y = 0; y < g.cellHeight; ++y)
                        for (int x = 0; x < g.cellWidth; ++x)
                            ink += pixel(column * g.cellWidth + x, row * g.cellHeight + y) != 0;
                    if (k != FONT_ASCII && column == 0)
                        EXPECT_EQ(ink, 0) << FontSheetPath(k, style) << " row " << row;
                    else
                        EXPECT_GT(ink, 0) << FontSheetPath(k, style) << " cell " << column << ", " << row;
                }
        }
    }
}

}  // namespace
