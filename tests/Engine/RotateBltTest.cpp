// The rotated sprite mapper: the edge scanners' fixed point, the mapping of an unrotated
// screen, the turn direction, and clipping to the clip rectangle and the destination.
#include "Engine/RotateBlt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PixelEffectsFixture.h"

using namespace pixeltest;

namespace {

TEST(ScanEdge, RightScannerOfAnEdgeDownTheScreen) {
    ScanEdgeRight(100, 200, 10, 9, 1, 64, 32);
    ASSERT_GE(gEdgeRows, 480);
    const int32_t du = 64 * 65536 / 10;  // floor(6.4 x 65536)
    EXPECT_EQ(du, 419430);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(gEdgeRight[10 + i].x, (100 + 10 * i) * 65536) << i;
        EXPECT_EQ(gEdgeRight[10 + i].u, i * du) << i;
        EXPECT_EQ(gEdgeRight[10 + i].v, 0) << i;
    }
    EXPECT_EQ(gEdgeRight[19].x, 190 * 65536);
    EXPECT_EQ(gEdgeRight[20].x, 200 * 65536);
    EXPECT_LT(gEdgeRight[20].u, 64 * 65536);
}

TEST(ScanEdge, LeftScannerWalksFromTheSecondCorner) {
    struct Case {
        uint8_t edge;
        int32_t u0, v0, du, dv;
    };
    // n = 5 rows: w = 10, h = 20 in 16.16.
    const int32_t W = 10 * 65536, H = 20 * 65536;
    const Case cases[] = {{1, W, 0, -W / 5, 0}, {2, W, H, 0, -H / 5}, {3, 0, H, W / 5, 0}, {4, 0, 0, 0, H / 5}};
    for (const Case& c : cases) {
        ScanEdgeLeft(50, 40, 100, 4, c.edge, 10, 20);
        for (int i = 0; i <= 5; ++i) {
            EXPECT_EQ(gEdgeLeft[100 + i].x, 50 * 65536 + i * (-10 * 65536 / 5)) << int(c.edge) << " " << i;
            EXPECT_EQ(gEdgeLeft[100 + i].u, c.u0 + i * c.du) << int(c.edge) << " " << i;
            EXPECT_EQ(gEdgeLeft[100 + i].v, c.v0 + i * c.dv) << int(c.edge) << " " << i;
        }
    }
    // Rows outside the clip rectangle are not stored (the tables have 480 rows).
    ScanEdgeLeft(0, 0, 475, 20, 1, 10, 20);
    ScanEdgeLeft(0, 0, -20, 10, 1, 10, 20);
}

// A picture whose pixel (x, y) tells its own position.
uint16_t Code(int x, int y) { return static_cast<uint16_t>(((y & 0x7F) << 9) | (x & 0x1FF)); }

TEST(RotateBlt, UnrotatedScreenShiftsByAColumnAndLagsByRows) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        TestSurface src(640, 480, *f), dst(640, 480, *f);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) src.Set(x, y, Code(x, y));
        dst.Fill(0xABCD);
        const PlatRect r{0, 0, 640, 480};
        RotateBlt(src, dst, 320, 240, 0.0, 1.0, &r);
        const int64_t dv = 480 * 65536 / 481;
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 639; x += 5)
                ASSERT_EQ(dst.At(x, y), Code(x + 1, static_cast<int>(y * dv >> 16))) << x << "," << y;
        EXPECT_EQ(dst.At(0, 0), Code(1, 0));
        EXPECT_EQ(dst.At(638, 479), Code(639, 477));
        for (int y = 0; y < 480; ++y) EXPECT_EQ(dst.At(639, y), 0xABCD);
    }
}

// A positive angle turns counter-clockwise: after a quarter turn the texture's top row runs
// up the left side.
TEST(RotateBlt, QuarterTurnIsCounterClockwise) {
    UseFormat(kRgb565);
    TestSurface src(40, 40, kRgb565), dst(640, 480, kRgb565);
    src.Fill(0x001F);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 4; ++y) src.Set(x, y, 0xF800);  // the top rows red
    const PlatRect r{0, 0, 40, 40};
    RotateBlt(src, dst, 100, 100, std::numbers::pi / 2, 1.0, &r);
    EXPECT_EQ(dst.At(81, 100), 0xF800);   // left side
    EXPECT_EQ(dst.At(116, 100), 0x001F);  // right side
    EXPECT_EQ(dst.At(100, 83), 0x001F);   // top
    EXPECT_EQ(dst.At(60, 100), 0);        // outside
}

// Each call on a destination of its own, so that a call that draws cannot hide behind one
// that does not.
TEST(RotateBlt, NothingAtScaleZeroOrWithoutARectangle) {
    UseFormat(kRgb565);
    TestSurface src(16, 16, kRgb565);
    src.Fill(0x7777);
    const PlatRect r{0, 0, 16, 16};
    const struct {
        const char* what;
        double angle, scale;
        const PlatRect* rect;
    } nothing[] = {
        {"scale 0", 0.3, 0.0, &r},
        {"no rectangle", 0.3, 1.0, nullptr},
        {"angle not a number", std::nan(""), 1.0, &r},
        {"infinite angle", INFINITY, 1.0, &r},
        {"scale not a number", 0.3, std::nan(""), &r},
        {"infinite scale", 0.3, INFINITY, &r},
    };
    for (const auto& c : nothing) {
        TestSurface dst(640, 480, kRgb565);
        RotateBlt(src, dst, 320, 240, c.angle, c.scale, c.rect);
        int drawn = 0;
        for (uint16_t p : dst.Pixels()) drawn += p != 0;
        EXPECT_EQ(drawn, 0) << c.what;
    }
    // The same call with a scale of 1 draws, so the cases above test what they say.
    TestSurface drawn(640, 480, kRgb565);
    RotateBlt(src, drawn, 320, 240, 0.3, 1.0, &r);
    EXPECT_EQ(drawn.At(320, 240), 0x7777);
    // Corners held far out are clipped, not wrapped: only the texture's own pixels appear.
    TestSurface far(640, 480, kRgb565);
    RotateBlt(src, far, 320, 240, 0.3, 1e300, &r);
    for (uint16_t p : far.Pixels()) ASSERT_TRUE(p == 0 || p == 0x7777);
}

// Rows past 479 and columns left of 0 are cut, the texture advanced to the cut; a destination
// smaller than the clip rectangle is not written past its own size.
TEST(RotateBlt, ClipsToTheClipRectangleAndTheDestination) {
    UseFormat(kRgb555);
    TestSurface src(200, 200, kRgb555);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) src.Set(x, y, Code(x, y));
    const PlatRect r{0, 0, 200, 200};
    {
        TestSurface dst(640, 480, kRgb555);
        RotateBlt(src, dst, 50, 420, 0.0, 1.0, &r);  // corners (-50, 320) to (150, 520)
        EXPECT_EQ(dst.At(0, 479) & 0x1FF, 51);       // column 0 shows texture column 51
        EXPECT_NE(dst.At(100, 479), 0);
        EXPECT_EQ(dst.At(150, 400), 0);
    }
    {
        TestSurface small(60, 50, kRgb555);
        RotateBlt(src, small, 30, 25, 0.7, 2.0, &r);  // far larger than the destination
        EXPECT_NE(small.At(30, 25), 0);
    }
    {
        // A quad over the right edge of a 60-wide destination (columns 40 to 100): rows are
        // cut at column 60, so nothing spills into the start of the next row.
        TestSurface small(60, 50, kRgb555);
        const PlatRect strip{0, 0, 60, 10};
        RotateBlt(src, small, 70, 15, 0.0, 1.0, &strip);
        EXPECT_NE(small.At(58, 12), 0);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(small.At(x, y), 0) << x << "," << y;
    }
}

// Texture coordinates on the rectangle's right and bottom edges stay inside it: a rectangle
// at the source surface's corner reads nothing beyond (checked by AddressSanitizer) and
// nothing of the neighbouring pixels.
TEST(RotateBlt, TextureCoordinatesStayInTheRectangle) {
    UseFormat(kRgb565);
    TestSurface src(24, 24, kRgb565), dst(640, 480, kRgb565);
    src.Fill(0x0001);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) src.Set(x, y, 0x0F0F);
    const PlatRect r{8, 8, 24, 24};
    for (double angle : {0.0, 0.5, 1.0, 2.5, 4.0})
        for (double scale : {1.0, 3.0, 7.5}) {
            RotateBlt(src, dst, 300, 200, angle, scale, &r);
            for (uint16_t p : dst.Pixels()) ASSERT_TRUE(p == 0 || p == 0x0F0F) << angle << " " << scale;
        }
}

}  // namespace
