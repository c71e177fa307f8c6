#include "Platform/Bitmap.h"

#include <gtest/gtest.h>

#include "ByteWriter.h"
#include "TestSupport.h"

namespace {

PlatImage Image(int w, int h) {
    PlatImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) {
        image.rgb.push_back(uint8_t(i * 40));
        image.rgb.push_back(uint8_t(255 - i));
        image.rgb.push_back(uint8_t(i * 7 + 1));
    }
    return image;
}

// A 2x2 8-bit paletted bitmap; height negative for a top-down file.
std::vector<uint8_t> Paletted(int32_t height) {
    ByteWriter w;
    const uint32_t rowBytes = 4, palette = 4 * 4;
    w.U8('B').U8('M').U32(14 + 40 + palette + rowBytes * 2).U32(0).U32(14 + 40 + palette);
    w.U32(40).I32(2).I32(height).U16(1).U16(8).U32(0).U32(rowBytes * 2).U32(0).U32(0).U32(4).U32(0);
    // Palette entries are blue, green, red, 0.
    w.U8(0).U8(0).U8(0).U8(0);      // 0 black
    w.U8(0).U8(0).U8(255).U8(0);    // 1 red
    w.U8(0).U8(255).U8(0).U8(0);    // 2 green
    w.U8(255).U8(0).U8(0).U8(0);    // 3 blue
    w.U8(1).U8(2).U16(0);           // first row in the file
    w.U8(3).U8(0).U16(0);           // second row in the file
    return w.data();
}

}  // namespace

TEST(Bitmap, TwentyFourBitRoundTripWithRowPadding) {
    for (int w : {1, 2, 3, 4, 5}) {
        PlatImage in = Image(w, 3);
        std::vector<uint8_t> bytes = PlatEncodeBmp24(in);
        ASSERT_EQ(bytes.size(), 54u + size_t((w * 3 + 3) / 4 * 4) * 3) << w;
        PlatImage out;
        ASSERT_TRUE(PlatDecodeBmp(bytes.data(), bytes.size(), out)) << w;
        EXPECT_EQ(out.width, w);
        EXPECT_EQ(out.height, 3);
        EXPECT_EQ(out.rgb, in.rgb) << w;
    }
    EXPECT_TRUE(PlatEncodeBmp24(PlatImage{}).empty());
}

TEST(Bitmap, PalettedBottomUpAndTopDown) {
    for (int32_t height : {2, -2}) {
        std::vector<uint8_t> bytes = Paletted(height);
        PlatImage out;
        ASSERT_TRUE(PlatDecodeBmp(bytes.data(), bytes.size(), out)) << height;
        ASSERT_EQ(out.width, 2);
        ASSERT_EQ(out.height, 2);
        // Bottom-up files store the last row first.
        std::vector<uint8_t> firstRowInFile = {255, 0, 0, 0, 255, 0};
        std::vector<uint8_t> secondRowInFile = {0, 0, 255, 0, 0, 0};
        std::vector<uint8_t> top(out.rgb.begin(), out.rgb.begin() + 6), bottom(out.rgb.begin() + 6, out.rgb.end());
        EXPECT_EQ(top, height > 0 ? secondRowInFile : firstRowInFile);
        EXPECT_EQ(bottom, height > 0 ? firstRowInFile : secondRowInFile);
    }
}

// Every truncation of a valid file and a few corrupt headers fail cleanly (the sanitizer
// build checks that nothing is read out of bounds).
TEST(Bitmap, ShortAndCorruptFilesFail) {
    std::vector<uint8_t> good = PlatEncodeBmp24(Image(3, 2));
    PlatImage out;
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_FALSE(PlatDecodeBmp(cut.data(), cut.size(), out)) << n;
    }
    std::vector<uint8_t> huge = good;
    huge[18] = huge[19] = huge[20] = 0xFF;
    huge[21] = 0x7F;  // width 2^31 - 1
    EXPECT_FALSE(PlatDecodeBmp(huge.data(), huge.size(), out));
    // Sizes the file cannot hold are refused before anything is allocated for them.
    for (uint32_t side : {20000u, 10000u}) {
        std::vector<uint8_t> big = good;
        for (int i = 0; i < 4; ++i) big[18 + i] = big[22 + i] = uint8_t(side >> (8 * i));
        EXPECT_FALSE(PlatDecodeBmp(big.data(), big.size(), out)) << side;
    }
    std::vector<uint8_t> notBmp = good;
    notBmp[0] = 'X';
    EXPECT_FALSE(PlatDecodeBmp(notBmp.data(), notBmp.size(), out));
    EXPECT_FALSE(PlatLoadBmpFile("/nonexistent/picture.bmp", out));
}

TEST(Bitmap, LoadsThroughTheResolver) {
    testsupport::TempDir dir;
    ASSERT_TRUE(PlatWriteBmp24((dir / "Title.BMP").string(), Image(2, 2)));
    PlatImage out;
    ASSERT_TRUE(PlatLoadBmpFile((dir.path().string() + "\\title.bmp"), out));
    EXPECT_EQ(out.rgb, Image(2, 2).rgb);
}
