/*
 * Checks the picture writers byte by byte or through a reader. The KVB and KVS tests compare sizes
 * and fields at fixed offsets, deliberately damaged output included. The BMP test decodes the
 * written bytes with the platform's reader and compares each pixel, and the font test samples the
 * drawn cells and turns their colour back into kind, style, column and row.
 */
#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "FontSheetWriter.h"
#include "KvbWriter.h"
#include "KvsWriter.h"
#include "Platform/Bitmap.h"

namespace {

// Built from single bytes, so the unaligned KVS fields, such as the one at offset 9, can be read
// too.
uint16_t U16At(const ByteWriter& w, std::size_t at) { return static_cast<uint16_t>(w.data()[at] | w.data()[at + 1] << 8); }
uint32_t U32At(const ByteWriter& w, std::size_t at) { return U16At(w, at) | static_cast<uint32_t>(U16At(w, at + 2)) << 16; }

TEST(KvbWriterTest, RowsArePaddedToFourBytes) {
    KvbPicture pic(3, 2);
    pic.At(2, 1) = Rgb555(31, 0, 1);
    const ByteWriter w = KvbBytes(pic, {.filler = 0xABCD});
    // A row of 3 pixels takes 6 bytes and is padded to 8, after an 8-byte header: 24 in all.
    ASSERT_EQ(w.size(), 8u + 2 * 8);
    EXPECT_EQ(w.str().substr(0, 4), "KVB ");
    EXPECT_EQ(U16At(w, 4), 3);
    EXPECT_EQ(U16At(w, 6), 2);
    EXPECT_EQ(U16At(w, 8 + 6), 0xABCD);               // filler of row 0
    EXPECT_EQ(U16At(w, 8 + 8 + 4), Rgb555(31, 0, 1));  // row 1, column 2
    // Four pixels fill 8 bytes exactly, so no filler follows.
    EXPECT_EQ(KvbBytes(KvbPicture(4, 1)).size(), 8u + 8);
    EXPECT_EQ(KvbBytes(pic, {.badMagic = true}).str().substr(0, 4), "KVB?");
    EXPECT_EQ(KvbBytes(pic, {.truncateTo = 11}).size(), 11u);
}

TEST(KvsWriterTest, SectionsAndCuts) {
    KvsSpriteSet set = KvsStrip('1', 2, 3, 2, -1, 5);
    set.At(1, 5) = Rgb565(1, 2, 3);
    const ByteWriter w = KvsBytes(set);
    // A 21-byte header, two 20-byte frame records and 2 by 6 pixels of 2 bytes: 85 in all. The two
    // frames are stacked, so frame 1 starts at row 3.
    ASSERT_EQ(w.size(), 21u + 2 * 20 + 2 * 6 * 2);
    EXPECT_EQ(w.data()[8], '1');
    EXPECT_EQ(U32At(w, 9), 2u);
    EXPECT_EQ(U32At(w, 13), 2u);
    EXPECT_EQ(U32At(w, 17), 6u);
    EXPECT_EQ(static_cast<int32_t>(U32At(w, 21 + 20)), -1);  // frame 1: x offset
    EXPECT_EQ(U32At(w, 21 + 20 + 8), 3u);                    // its top edge
    EXPECT_EQ(U16At(w, 61 + (5 * 2 + 1) * 2), Rgb565(1, 2, 3));
    EXPECT_LT(KvsBytes(set, KvsCut::InHeader).size(), 21u);
    EXPECT_LT(KvsBytes(set, KvsCut::InFrameTable).size(), 61u);
    EXPECT_EQ(KvsBytes(set, KvsCut::InPixels).size(), w.size() - 1);
    // The count is written as declared, not taken from the two frames present.
    set.declaredCount = 9;
    EXPECT_EQ(U32At(KvsBytes(set), 9), 9u);
}

// The platform's own reader (SDL's) must read what the fixture writer writes.
TEST(BmpWriterTest, EveryDepthAndRowOrderDecodes) {
    for (const uint16_t bits : {1, 4, 8, 24}) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown);
            BmpPicture bmp(9, 3, bits);  // odd width: row padding in every depth
            bmp.topDown = topDown;
            bmp.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
            // Indexed pixels stay within the four palette entries set, or the first two at 1 bit;
            // at 24 bits the largest sum, 10, gives 0xA141E0, which still fits.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 9; ++x) bmp.At(x, y) = bits == 24 ? 0x102030u * (x + y) : (x + y) % (bits == 1 ? 2 : 4);
            const ByteWriter w = BmpBytes(bmp);
            PlatImage image;
            ASSERT_TRUE(PlatDecodeBmp(w.data().data(), w.size(), image));
            ASSERT_EQ(image.width, 9);
            ASSERT_EQ(image.height, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 9; ++x) {
                    const uint32_t v = bmp.At(x, y);
                    const uint32_t rgb = bits == 24 ? v : bmp.palette[v];
                    const uint8_t* p = &image.rgb[(y * 9 + x) * 3];
                    EXPECT_EQ(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]), rgb) << x << ", " << y;
                }
        }
    }
}

TEST(FontSheetWriterTest, TestCellsNameTheirSheetRowAndColumn) {
    for (int kind = FONT_INITIAL; kind <= FONT_ASCII; ++kind) {
        const auto k = static_cast<FontSheetKind>(kind);
        const FontSheetGeometry g = SheetGeometry(k);
        for (int style = 0; style < 3; ++style) {
            const KvbPicture sheet = TestFontSheet(k, style);
            ASSERT_EQ(sheet.width, g.cellWidth * g.columns);
            ASSERT_EQ(sheet.height, g.cellHeight * g.rows);
            EXPECT_EQ(sheet.At(0, 0), 0);  // the transparent colour
            for (int row = 0; row < g.rows; ++row)
                for (int column = 0; column < g.columns; ++column) {
                    // The sample lies 4 pixels further right for each kind, except FONT_ASCII,
                    // which is read at the cell's left edge.
                    const uint16_t inBand = sheet.At(column * g.cellWidth + (kind == FONT_ASCII ? 0 : 4 * kind),
                                                     row * g.cellHeight + 5);
                    const TestCellId want{k, style, column, row};
                    ASSERT_EQ(DecodeTestCellColor(inBand), want);
                }
        }
    }
    // Styles count from 0 and file names from 1, so style 2 ends in -3.
    EXPECT_EQ(FontSheetPath(FONT_FINAL, 2), "Common/Spr/hf3-3.kvb");
    EXPECT_EQ(FontSheetPath(FONT_ASCII, 0), "Common/Spr/ef-1.kvb");
}

}  // namespace
