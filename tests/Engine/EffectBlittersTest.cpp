// The special-effect blitters in the three 16-bit formats: the paired family's pixel rules,
// the channel-wise brighten and filter, the kernel-backed screen blend, and the bounds test.
#include "Engine/EffectBlitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Engine/BlendKernels.h"
#include "Engine/Display.h"
#include "Engine/PixelEffects.h"
#include "PixelEffectsFixture.h"

using namespace pixeltest;

namespace {

const Format16* const kPairedFormats[] = {&kRgb565, &kRgb555};

int Floor(double v) { return static_cast<int>(std::floor(v)); }

// Per channel d + floor(a (s - d) / 256): the one-pixel formula.
uint16_t OnePixelAlpha(const Format16& f, uint16_t s, uint16_t d, int a) {
    return Pack(f, Red(f, d) + Floor(a * (Red(f, s) - Red(f, d)) / 256.0),
                Green(f, d) + Floor(a * (Green(f, s) - Green(f, d)) / 256.0),
                Blue(f, d) + Floor(a * (Blue(f, s) - Blue(f, d)) / 256.0));
}

// Per channel d + floor(a (s - d + 64) / 256) - floor(a / 4): the pair formula.
uint16_t PairAlpha(const Format16& f, uint16_t s, uint16_t d, int a) {
    auto c = [a](int sc, int dc) { return dc + Floor(a * (sc - dc + 64) / 256.0) - a / 4; };
    return Pack(f, c(Red(f, s), Red(f, d)), c(Green(f, s), Green(f, d)), c(Blue(f, s), Blue(f, d)));
}

TEST(KeyedAlphaBlt, BlackOverWhiteAtHalfByBothFormulas) {
    for (const Format16* f : kPairedFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        for (int w : {1, 2}) {
            TestSurface src(2, 1, *f), dst(2, 1, *f);
            dst.Fill(White(*f));
            KeyedAlphaBlt(src, dst, 0, 0, PlatRect{0, 0, w, 1}, 128, 0x1234);
            const uint16_t p = dst.At(0, 0);
            EXPECT_EQ(Red(*f, p), 15);
            EXPECT_EQ(Green(*f, p), f == &kRgb565 ? 31 : 15);
            EXPECT_EQ(Blue(*f, p), 15);
        }
    }
}

TEST(KeyedAlphaBlt, AlphaEnds) {
    using Fn = int32_t (*)(VideoSurface*, VideoSurface*, int32_t, int32_t, PlatRect, uint16_t, uint16_t);
    const Fn fns[] = {KeyedAlphaBlt, KeyedAlphaBltPerPixel};
    for (const Format16* f : kPairedFormats)
        for (Fn fn : fns)
            for (int alpha : {0, 256, 300}) {
                SCOPED_TRACE(std::string(f->name) + " alpha " + std::to_string(alpha));
                UseFormat(*f);
                TestSurface src(7, 3, *f), dst(7, 3, *f);
                src.Noise(1);
                src.Set(2, 1, 0x0042);  // a key pixel
                dst.Noise(2);
                const auto before = dst.Pixels();
                EXPECT_EQ(fn(src, dst, 0, 0, PlatRect{0, 0, 7, 3}, static_cast<uint16_t>(alpha), 0x0042), 0);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 7; ++x) {
                        const uint16_t s = src.At(x, y), was = before[y * 7 + x];
                        // Blending keeps only the channel bits (bit 15 of RGB 555 is not one).
                        const uint16_t full = static_cast<uint16_t>(s & White(*f));
                        EXPECT_EQ(dst.At(x, y), alpha == 0 || s == 0x0042 ? was : full) << x << "," << y;
                    }
            }
}

// Odd width: column 0 by the one-pixel formula, then pairs; a key half keeps its destination.
TEST(KeyedAlphaBlt, PairsAndTheOddColumn) {
    for (const Format16* f : kPairedFormats)
        for (int alpha : {77, 128, 203})
            for (int w : {5, 36, 37}) {
                SCOPED_TRACE(std::string(f->name) + " alpha " + std::to_string(alpha) + " width " + std::to_string(w));
                UseFormat(*f);
                const uint16_t key = 0x0842;
                TestSurface src(w, 4, *f), pairDst(w, 4, *f), perDst(w, 4, *f);
                src.Noise(3);
                pairDst.Noise(4);
                perDst.Noise(4);
                src.Set(1, 0, key);  // left half of a pair
                src.Set(4, 1, key);  // right half
                src.Set(3, 2, key);
                src.Set(4, 2, key);  // both halves
                src.Set(0, 3, key);  // the odd column
                src.Set(w - 1, 3, key);
                const auto before = pairDst.Pixels();
                KeyedAlphaBlt(src, pairDst, 0, 0, PlatRect{0, 0, w, 4}, static_cast<uint16_t>(alpha), key);
                KeyedAlphaBltPerPixel(src, perDst, 0, 0, PlatRect{0, 0, w, 4}, static_cast<uint16_t>(alpha), key);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < w; ++x) {
                        const uint16_t s = src.At(x, y), d = before[y * w + x];
                        const uint16_t one = s == key ? d : OnePixelAlpha(*f, s, d, alpha);
                        const uint16_t pair = s == key ? d : PairAlpha(*f, s, d, alpha);
                        EXPECT_EQ(pairDst.At(x, y), x == 0 && w % 2 == 1 ? one : pair) << x << "," << y;
                        EXPECT_EQ(perDst.At(x, y), one) << x << "," << y;
                    }
            }
}

TEST(ShadowAndTint, PixelRules) {
    for (const Format16* f : kPairedFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        constexpr int kW = 37;
        TestSurface src(kW, 2, *f), dst(kW, 2, *f);
        src.Noise(5);
        src.Set(0, 0, 0);
        src.Set(2, 1, 0);
        src.Set(30, 1, 0);
        dst.Noise(6);
        const auto before = dst.Pixels();
        const PlatRect r{0, 0, kW, 2};
        ShadowBlt(dst, 0, 0, src, &r);
        for (int i = 0; i < 2 * kW; ++i) {
            const uint16_t s = src.At(i % kW, i / kW), d = before[i];
            EXPECT_EQ(dst.At(i % kW, i / kW), s != 0 ? (d & f->pixel.halfMask) >> 1 : d) << i;
        }

        // Tint 0xFFFE without a key: every pixel 0xFFFE or 0xFFFF; tint 0 halves; the key skips.
        TintBlt(dst, 0, 0, src, &r, 0, 0xFFFE, 0);
        for (uint16_t p : dst.Pixels()) EXPECT_GE(p, 0xFFFE);
        TintBlt(dst, 0, 0, src, &r, 0, 0, 0);
        for (int i = 0; i < 2 * kW; ++i)
            EXPECT_EQ(dst.At(i % kW, i / kW), (src.At(i % kW, i / kW) & f->pixel.halfMask) >> 1);
        dst.Fill(0x1111);
        TintBlt(dst, 0, 0, src, &r, 0, 13, 1);
        EXPECT_EQ(dst.At(0, 0), 0x1111);
        EXPECT_EQ(dst.At(2, 1), 0x1111);
        EXPECT_EQ(dst.At(30, 1), 0x1111);
        EXPECT_EQ(dst.At(1, 0), ((src.At(1, 0) & f->pixel.halfMask) >> 1) | 13);
        EXPECT_EQ(dst.At(29, 1), ((src.At(29, 1) & f->pixel.halfMask) >> 1) | 13);
    }
}

// A 40 x 48 sprite at (100, 100): rows 124 to 147 of columns 100 to 139, row 124 + i under
// source row 2i.
TEST(FlatShadowBlt, HalfHeightInTheLowerHalf) {
    for (const Format16* f : kPairedFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        TestSurface src(40, 48, *f), dst(160, 160, *f);
        for (int y = 0; y < 48; ++y) src.Set(y % 40, y, 0x0421);  // one opaque pixel a row
        const uint16_t grey = Pack(*f, 20, 20, 20);
        dst.Fill(grey);
        FlatShadowBlt(dst, 100, 100, src, PlatRect{0, 0, 40, 48});
        const uint16_t dark = static_cast<uint16_t>((grey & f->pixel.halfMask) >> 1);
        for (int y = 90; y < 160; ++y)
            for (int x = 90; x < 150; ++x) {
                const int i = y - 124;
                const bool shaded = i >= 0 && i < 24 && x - 100 == (2 * i) % 40;
                EXPECT_EQ(dst.At(x, y), shaded ? dark : grey) << x << "," << y;
            }
    }
}

TEST(GlassBlt, SampledColours) {
    for (const Format16* f : kPairedFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        const uint16_t half = f->pixel.halfMask;
        auto avg = [half](uint16_t a, uint16_t b) {
            return static_cast<uint16_t>(((a & half) >> 1) + ((b & half) >> 1));
        };
        // Pitch 80 bytes, a rectangle 7 rows high: S1 at byte 40 x 3 = 120 (row 1, column 20),
        // S2 right after it, S3 at row 60, column 33, T at (0, 0).
        TestSurface src(40, 70, *f), dst(40, 70, *f);
        const uint16_t t = Pack(*f, 1, 2, 3), s1 = Pack(*f, 31, 1, 1), s2 = Pack(*f, 3, 3, 31), s3 = Pack(*f, 5, 7, 9);
        const uint16_t fill = Pack(*f, 10, 10, 10), d0 = Pack(*f, 20, 20, 20);
        src.Fill(fill);
        src.Set(0, 0, t);
        src.Set(20, 1, s1);
        src.Set(21, 1, s2);
        src.Set(33, 60, s3);
        // The rectangle starts at column 1 and is 37 wide: its first column alone, then pairs.
        src.Set(1, 1, s1);
        src.Set(2, 1, t);
        src.Set(3, 1, s1);
        src.Set(4, 1, s2);
        src.Set(5, 1, s3);
        src.Set(31, 2, s1);  // beyond the first vector
        src.Set(32, 2, t);
        src.Set(33, 2, s3);
        for (bool ex : {false, true}) {
            SCOPED_TRACE(ex ? "GlassBltEx" : "GlassBlt");
            dst.Fill(d0);
            const PlatRect r{1, 0, 38, 7};
            (ex ? GlassBltEx : GlassBlt)(dst, 0, 0, src, &r);
            EXPECT_EQ(dst.At(0, 0), avg(fill, d0));
            EXPECT_EQ(dst.At(0, 1), s1);         // exact in the odd first column
            EXPECT_EQ(dst.At(1, 1), d0);         // transparent
            EXPECT_EQ(dst.At(2, 1), s1 & half);  // inside a pair: lowest bits cleared
            EXPECT_EQ(dst.At(3, 1), s2 & half);
            EXPECT_EQ(dst.At(4, 1), ex ? (s3 & half) : avg(s3, d0));
            EXPECT_EQ(dst.At(30, 2), s1 & half);
            EXPECT_EQ(dst.At(31, 2), d0);
            EXPECT_EQ(dst.At(32, 2), ex ? (s3 & half) : avg(s3, d0));
            EXPECT_EQ(dst.At(29, 2), avg(fill, d0));
            EXPECT_EQ(dst.At(37, 1), d0);  // outside the rectangle
        }
        // S3's sample lies beyond a small surface: that colour then matches no pixel, not even 0.
        TestSurface small(8, 8, *f), out(8, 8, *f);
        small.Fill(0x0842);
        small.Set(0, 0, t);
        small.Set(1, 0, s2);
        small.Set(5, 1, 0);
        out.Fill(0x0842);
        const PlatRect row1{0, 1, 8, 2};
        GlassBltEx(out, 0, 1, small, &row1);
        EXPECT_EQ(out.At(5, 1), avg(0, 0x0842));
        EXPECT_EQ(out.At(4, 1), avg(0x0842, 0x0842));
        GlassBltEx(out, 0, 0, small, nullptr);  // no rectangle: nothing
        EXPECT_EQ(out.At(0, 0), 0x0842);
    }
}

TEST(BrightenBlt, DoublesAndSaturates) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        const int gMax = f->pixel.greenMax;
        struct Case {
            uint16_t s;
            uint16_t want;
        };
        const Case cases[] = {
            {Pack(*f, 8, 12, 8), Pack(*f, 16, 24, 8 * 2)},
            {Pack(*f, 16, gMax / 2 + 1, 16), Pack(*f, 31, gMax, 31)},
            {Pack(*f, 1, 0, 30), Pack(*f, 2, 0, 31)},
        };
        // The cases repeated along a row longer than a vector; every fourth pixel black.
        TestSurface src(40, 1, *f), dst(40, 1, *f);
        for (int i = 0; i < 40; ++i) src.Set(i, 0, i % 4 == 3 ? 0 : cases[i % 4].s);
        dst.Fill(0x5A5A);
        BrightenBlt(PlatRect{0, 0, 39, 1}, PlatRect{0, 0, 39, 1}, src, dst);
        for (int i = 0; i < 39; ++i) EXPECT_EQ(dst.At(i, 0), i % 4 == 3 ? 0x5A5A : cases[i % 4].want) << i;
        EXPECT_EQ(dst.At(39, 0), 0x5A5A);  // outside the rectangle
    }
}

TEST(ColorFilterBlt, Modes) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        const int gMax = f->pixel.greenMax;
        const int gHalf = gMax / 2, gQuarter = gMax / 4;
        struct Case {
            uint32_t mode;
            int r, g, b;
            uint16_t even, odd;
        };
        const Case cases[] = {
            {0, 31, gMax, 31, White(*f), White(*f)},
            {1, 31, gMax, 31, Pack(*f, 31, gQuarter, 7), Pack(*f, 31, gHalf, 15)},
            {2, 31, gMax, 31, Pack(*f, 7, gMax, 7), Pack(*f, 15, gMax, 15)},
            {3, 31, gMax, 31, Pack(*f, 7, gQuarter, 31), Pack(*f, 15, gHalf, 31)},
            {4, 31, gMax, 31, White(*f), Pack(*f, 15, gHalf, 15)},
            {5, 10, 10, 10, Pack(*f, 10, 8, 8), Pack(*f, 10, 8, 8)},
            {8, 31, 11, 1, Pack(*f, 24, 8, 0), Pack(*f, 24, 8, 0)},
            {9, 31, gMax, 31, Pack(*f, 15, gHalf, 15), Pack(*f, 15, gHalf, 15)},
            {20, 31, gMax, 31, Pack(*f, 15, gHalf, 15), Pack(*f, 15, gHalf, 15)},
            {10, 1, 2, 2, Pack(*f, 3, 6, 6), Pack(*f, 3, 6, 6)},
            {10, 31, gMax, 31, White(*f), White(*f)},
            {11, 31, gMax, 31, 0, 0},
        };
        for (const Case& c : cases)
            for (int w : {5, 35}) {
                SCOPED_TRACE("mode " + std::to_string(c.mode) + " width " + std::to_string(w));
                TestSurface src(40, 2, *f), temp(40, 2, *f);
                src.Fill(Pack(*f, c.r, c.g, c.b));
                temp.Fill(0x2222);
                // An odd width from column 1: pairs, then the last column alone by the even rule.
                ColorFilterBlt(c.mode, PlatRect{1, 0, 1 + w, 2}, temp, src);
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < w; ++x) EXPECT_EQ(temp.At(x, y), x % 2 == 0 ? c.even : c.odd) << x;
                    EXPECT_EQ(temp.At(w, y), 0x2222);
                }
            }
    }
}

// The filter table written out literally, one pixel at a time: channels taken apart with the
// format's masks, /2 and /4 as shifts, x 0.8 and x 0.5 as truncated double products.
uint16_t FilterReference(const Format16& f, uint32_t mode, uint16_t p, bool oddColumn) {
    const int r = Red(f, p), g = Green(f, p), b = Blue(f, p), gMax = f.pixel.greenMax;
    auto by = [](int v, double k) { return static_cast<int>(v * k); };
    const int q = oddColumn ? 1 : 2;  // the striped modes: /2 on odd columns, /4 on even
    switch (mode) {
    case 0: return Pack(f, r, g, b);
    case 1: return Pack(f, r, g >> q, b >> q);
    case 2: return Pack(f, r >> q, g, b >> q);
    case 3: return Pack(f, r >> q, g >> q, b);
    case 4: return oddColumn ? Pack(f, r >> 1, g >> 1, b >> 1) : Pack(f, r, g, b);
    case 5: return Pack(f, r, by(g, 0.8), by(b, 0.8));
    case 6: return Pack(f, by(r, 0.8), g, by(b, 0.8));
    case 7: return Pack(f, by(r, 0.8), by(g, 0.8), b);
    case 8: return Pack(f, by(r, 0.8), by(g, 0.8), by(b, 0.8));
    case 9: return Pack(f, r >> 1, g >> 1, b >> 1);
    case 10: return Pack(f, std::min(3 * r, 31), std::min(3 * g, gMax), std::min(3 * b, 31));
    case 20: return Pack(f, by(r, 0.5), by(g, 0.5), by(b, 0.5));
    default: return 0;
    }
}

// Every mode on noise, in every format, against the reference; the RGB 555 source also has
// bit 15 set, which no mode may carry over (each pixel is taken apart and rebuilt).
TEST(ColorFilterBlt, EveryModeMatchesTheTableOnNoise) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        TestSurface src(37, 3, *f);
        src.Noise(17, true);
        if (f == &kRgb555)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 37; ++x) src.Set(x, y, src.At(x, y) | 0x8000);
        for (uint32_t mode : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 20u, 11u, 19u}) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            TestSurface temp(40, 3, *f);
            ColorFilterBlt(mode, PlatRect{2, 0, 37, 3}, temp, src);
            int wrong = 0;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 35; ++x)
                    if (temp.At(x, y) != FilterReference(*f, mode, src.At(x + 2, y), x % 2 == 1) && ++wrong < 4)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << temp.At(x, y) << " from "
                                      << src.At(x + 2, y);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The kernel library takes the destination as whole rows and the clip width one below w.
TEST(ScreenBlendBlt, ThirtyTwoWideBlendsThirtyOneColumns) {
    for (const Format16* f : kPairedFormats) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        auto kernels = std::make_unique<BlendKernels>(f == &kRgb565 ? 1 : 0, 640, 480);
        gBlendKernels = kernels.get();
        for (int cpu = 0; cpu <= 4; ++cpu) {
            kernels->SetCpuClass(cpu);
            TestSurface sprite(32, 4, *f), canvas(640, 480, *f);
            sprite.Fill(White(*f));
            KernelKeyedAlphaBlt(sprite, canvas, 10, 20, PlatRect{0, 0, 32, 4}, 31, 0);
            ScreenBlendBlt(sprite, canvas, 100, 200, PlatRect{0, 0, 32, 4});
            const uint16_t blended = f == &kRgb565 ? 0xFFDF : 0x7FFF;
            for (int x = 99; x <= 132; ++x) {
                EXPECT_EQ(canvas.At(x, 200), x >= 100 && x < 131 ? blended : 0) << x;
                EXPECT_EQ(canvas.At(x, 203), x >= 100 && x < 131 ? blended : 0) << x;
            }
            EXPECT_EQ(canvas.At(100, 204), 0);
            // White at alpha 31 over black, 31 columns: the table forms (classes 1 and 2) give S
            // exactly; the clipped group forms give the first 31 mod 4 columns by the table rule
            // and the rest floor(31 x 31 / 32) = 30 a channel. Green of RGB 565 keeps 5 bits.
            const uint16_t table = f == &kRgb565 ? 0xFFDF : 0x7FFF;
            const uint16_t group = f == &kRgb565 ? 0xF79E : 0x7BDE;
            const bool tableForm = cpu == 1 || cpu == 2;
            for (int y = 20; y < 24; ++y)
                for (int x = 9; x <= 42; ++x) {
                    const uint16_t want = x < 10 || x > 40 ? 0 : tableForm || x < 13 ? table : group;
                    EXPECT_EQ(canvas.At(x, y), want) << "class " << cpu << " at " << x << "," << y;
                }
        }
        gBlendKernels = nullptr;
    }
}

// The paired family and the kernel-backed members draw nothing on BGR 565; brighten and the
// filter work there (tested above).
TEST(EffectBlitters, PairedFamilyDrawsNothingOnBgr565) {
    UseFormat(kBgr565);
    TestSurface src(4, 4, kBgr565), dst(4, 4, kBgr565);
    src.Noise(9);
    const PlatRect r{0, 0, 4, 4};
    KeyedAlphaBlt(src, dst, 0, 0, r, 128, 0);
    KeyedAlphaBltPerPixel(src, dst, 0, 0, r, 128, 0);
    ShadowBlt(dst, 0, 0, src, &r);
    FlatShadowBlt(dst, 0, 0, src, r);
    GlassBlt(dst, 0, 0, src, &r);
    GlassBltEx(dst, 0, 0, src, &r);
    TintBlt(dst, 0, 0, src, &r, 0, 13, 0);
    ScreenBlendBlt(src, dst, 0, 0, r);
    KernelKeyedAlphaBlt(src, dst, 0, 0, r, 16, 0);
    for (uint16_t p : dst.Pixels()) EXPECT_EQ(p, 0);
}

// None of these clip: a block one pixel out of its source or its destination, on any side,
// draws nothing.
TEST(EffectBlitters, BlockOnePixelOutDrawsNothing) {
    UseFormat(kRgb565);
    auto kernels = std::make_unique<BlendKernels>(1, 640, 480);
    gBlendKernels = kernels.get();
    using Effect = std::function<void(VideoSurface * src, VideoSurface * dst, PlatRect r, int x, int y)>;
    // The filter always writes to tempScreen's corner: its destination block is out when the
    // rectangle is wider or taller than tempScreen, shown by a destination position past 4.
    const std::pair<const char*, Effect> effects[] = {
        {"KeyedAlphaBlt", [](auto s, auto d, PlatRect r, int x, int y) { KeyedAlphaBlt(s, d, x, y, r, 128, 0); }},
        {"KeyedAlphaBltPerPixel",
         [](auto s, auto d, PlatRect r, int x, int y) { KeyedAlphaBltPerPixel(s, d, x, y, r, 128, 0); }},
        {"BrightenBlt",
         [](auto s, auto d, PlatRect r, int x, int y) {
             BrightenBlt(PlatRect{x, y, x + r.right - r.left, y + r.bottom - r.top}, r, s, d);
         }},
        {"ColorFilterBlt",
         [](auto s, auto d, PlatRect r, int x, int y) {
             if (x < 0 || y < 0) return;  // no such case for the filter
             if (x == 5 || y == 5) {
                 TestSurface narrow(x == 5 ? 7 : 8, y == 5 ? 7 : 8, kRgb565);
                 ColorFilterBlt(9, r, narrow, s);
                 for (uint16_t p : narrow.Pixels()) EXPECT_EQ(p, 0);
                 return;
             }
             ColorFilterBlt(9, r, d, s);
         }},
        {"ShadowBlt", [](auto s, auto d, PlatRect r, int x, int y) { ShadowBlt(d, x, y, s, &r); }},
        {"FlatShadowBlt", [](auto s, auto d, PlatRect r, int x, int y) { FlatShadowBlt(d, x, y, s, r); }},
        {"GlassBlt", [](auto s, auto d, PlatRect r, int x, int y) { GlassBlt(d, x, y, s, &r); }},
        {"GlassBltEx", [](auto s, auto d, PlatRect r, int x, int y) { GlassBltEx(d, x, y, s, &r); }},
        {"TintBlt", [](auto s, auto d, PlatRect r, int x, int y) { TintBlt(d, x, y, s, &r, 0, 13, 0); }},
        {"ScreenBlendBlt", [](auto s, auto d, PlatRect r, int x, int y) { ScreenBlendBlt(s, d, x, y, r); }},
        {"KernelKeyedAlphaBlt",
         [](auto s, auto d, PlatRect r, int x, int y) { KernelKeyedAlphaBlt(s, d, x, y, r, 16, 0); }},
    };
    // Source 8 x 8, the rectangle 8 x 8 at (0, 0); destination 12 x 12 at (2, 2).
    struct Shift {
        const char* name;
        PlatRect r;
        int x, y;
    };
    const Shift shifts[] = {
        {"inside", {0, 0, 8, 8}, 2, 2},        {"source left", {-1, 0, 7, 8}, 2, 2},
        {"source top", {0, -1, 8, 7}, 2, 2},   {"source right", {1, 0, 9, 8}, 2, 2},
        {"source bottom", {0, 1, 8, 9}, 2, 2}, {"dest left", {0, 0, 8, 8}, -1, 2},
        {"dest top", {0, 0, 8, 8}, 2, -1},     {"dest right", {0, 0, 8, 8}, 5, 2},
        {"dest bottom", {0, 0, 8, 8}, 2, 5},
    };
    for (const auto& [name, effect] : effects)
        for (const Shift& s : shifts) {
            SCOPED_TRACE(std::string(name) + " " + s.name);
            TestSurface src(8, 8, kRgb565), dst(12, 12, kRgb565);
            src.Noise(11);
            dst.Fill(0x4208);
            const auto before = dst.Pixels();
            effect(src, dst, s.r, s.x, s.y);
            if (std::string(s.name) == "inside")
                EXPECT_NE(dst.Pixels(), before);
            else if (std::string(name) == "ColorFilterBlt" && std::string(s.name).rfind("dest", 0) == 0)
                continue;  // checked on its own tempScreen above
            else
                EXPECT_EQ(dst.Pixels(), before);
        }
    gBlendKernels = nullptr;
}

}  // namespace
