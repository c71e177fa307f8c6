// The pixel effects core in the three 16-bit formats: the format analysis and fade table, the
// additive and masked translucent blends, the pulsing fade and the cross-fade.
#include "Engine/PixelEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Engine/BlendKernels.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/Surface.h"
#include "PixelEffectsFixture.h"

using namespace pixeltest;

namespace {

// A record with its size filled in, as UseFormat makes one, but with the flag, bit count and masks
// left to the caller so that a test can spoil one of them at a time.
BlendFormatRecord Record(uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b) {
    BlendFormatRecord rec{};
    rec.size = sizeof(rec);
    rec.flags = flags;
    rec.bitCount = bits;
    rec.redMask = r;
    rec.greenMask = g;
    rec.blueMask = b;
    return rec;
}

TEST(AnalyseBlendFormat, RefusesWhatIsNotA16BitRgbFormat) {
    struct Case {
        const char* name;
        BlendFormatRecord rec;
    };
    // Each row spoils one property. 0xFC00 and 0x07E0 share bit 10, 0x003F and 0x07E0 share bit 5,
    // 0xF400 has a gap at bit 11, and the 565 masks need 16 bits where the record declares 12.
    const Case refused[] = {
        {"no RGB flag", Record(0, 16, 0xF800, 0x07E0, 0x001F)},
        {"8-bit palette", Record(BLEND_FORMAT_RGB, 8, 0xE0, 0x1C, 0x03)},
        {"24-bit", Record(BLEND_FORMAT_RGB, 24, 0xFF0000, 0x00FF00, 0x0000FF)},
        {"zero mask", Record(BLEND_FORMAT_RGB, 16, 0xF800, 0, 0x001F)},
        {"more bits than the count", Record(BLEND_FORMAT_RGB, 12, 0xF800, 0x07E0, 0x001F)},
        {"red and green overlap", Record(BLEND_FORMAT_RGB, 16, 0xFC00, 0x07E0, 0x001F)},
        {"blue overlaps", Record(BLEND_FORMAT_RGB, 16, 0xF800, 0x07E0, 0x003F)},
        {"not contiguous", Record(BLEND_FORMAT_RGB, 16, 0xF400, 0x07E0, 0x001F)},
    };
    // A good format goes in first, so there is a table of known width 64 to compare with. A
    // refused record must leave both the table pointer and the width as they were.
    UseFormat(kRgb565);
    const uint8_t* table = gFadeTable;
    for (const Case& c : refused) {
        EXPECT_EQ(AnalyseBlendFormat(&c.rec), 0) << c.name;
        EXPECT_EQ(gFadeTable, table) << c.name;  // nothing stored
        EXPECT_EQ(gFadeTableWidth, 64u) << c.name;
    }
}

TEST(AnalyseBlendFormat, FadeTable) {
    // A table row has one entry for each value of the widest channel: 64 where green has six bits,
    // 32 where it has five.
    const std::pair<const Format16*, uint32_t> widths[] = {{&kRgb565, 64}, {&kRgb555, 32}, {&kBgr565, 64}};
    for (const auto& [f, width] : widths) {
        SCOPED_TRACE(f->name);
        UseFormat(*f);
        ASSERT_EQ(gFadeTableWidth, width);
        EXPECT_EQ(gRedMask, f->plat.redMask);
        EXPECT_EQ(gBlueShift, f->pixel.blueShift);
        // gGreenMax is compared with the mask in its place in the pixel, 0x07E0 for RGB565, and
        // not with the channel's own maximum of 63 that pixel.greenMax holds.
        EXPECT_EQ(gGreenMax, f->plat.greenMask);
        // The entry for value v at a level is at level * width + v. Row 0 turns any value to black
        // and row 255 gives it back unchanged.
        for (uint32_t v = 0; v < width; ++v) {
            EXPECT_EQ(gFadeTable[v], 0);                // row 0
            EXPECT_EQ(gFadeTable[255 * width + v], v);  // row 255
        }
        // Entries are rounded to the nearest: 15.56 gives 16, while 3 x 100 / 255 = 1.18 gives 1.
        // Truncation would fail the first of these, rounding up the second.
        EXPECT_EQ(gFadeTable[128 * width + 31], 16);  // 31 x 128 / 255 = 15.56
        EXPECT_EQ(gFadeTable[100 * width + 3], 1);    // 1.18
    }
}

// A canvas standing in for lpBuffer, in the format under test.
class CanvasTest : public ::testing::Test {
protected:
    // Can be called again for another format within a test. The old canvas is released when the
    // new one is assigned, so lpBuffer has to be set again straight after, or it would point to
    // the released surface.
    void Use(const Format16& f) {
        UseFormat(f);
        canvas_ = std::make_unique<TestSurface>(640, 480, f);
        lpBuffer = canvas_->get();
    }
    // lpBuffer only borrows the canvas. It is cleared here because canvas_ itself is released
    // later, when the fixture is destroyed.
    void TearDown() override { lpBuffer = nullptr; }
    TestSurface& Canvas() { return *canvas_; }
    std::unique_ptr<TestSurface> canvas_;
};

TEST_F(CanvasTest, InitBlendingCreatesTheKernelsFor555And565Only) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        // Values that differ from the defaults, so that the checks below show InitBlending writing
        // them and not just finding them there.
        gFadeLevel = 3;
        gTranslucentAlpha = 7;
        EXPECT_EQ(InitBlending(), 1);
        EXPECT_EQ(gFadeLevel, 255);
        EXPECT_EQ(gFadeRate, -0.3);
        EXPECT_EQ(gCrossFadeLevel, 1.0);
        EXPECT_EQ(gCrossFadeRate, -0.1);
        EXPECT_EQ(gTranslucentAlpha, 120);
        if (f == &kBgr565) {
            EXPECT_EQ(gBlendKernels, nullptr);
        } else {
            ASSERT_NE(gBlendKernels, nullptr);
            EXPECT_EQ(gBlendKernels->Get565(), f == &kRgb565 ? 1 : 0);
        }
        // InitBlending leaves the kernels in a global that this test has to free before the next
        // format. For BGR565 the pointer is null and the delete does nothing.
        delete gBlendKernels;
        gBlendKernels = nullptr;
    }
}

TEST_F(CanvasTest, AdditiveSaturatesPerChannelAndSkipsBlack) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        const int g = f->pixel.greenMax;
        TestSurface sprite(4, 1, *f);
        sprite.Set(0, 0, White(*f));
        // With the canvas pixel (20, 10, 4) the sums are 40, g + 5 and 7. Red stops at 31 and
        // green at its maximum, while blue stays at 7, so an overflow in one channel must not
        // carry into its neighbour.
        sprite.Set(1, 0, Pack(*f, 20, g - 5, 3));
        sprite.Set(2, 0, 0);
        sprite.Set(3, 0, Pack(*f, 1, 1, 1));
        Canvas().Set(10, 5, White(*f));
        Canvas().Set(11, 5, Pack(*f, 20, 10, 4));
        Canvas().Set(12, 5, Pack(*f, 7, 7, 7));
        Canvas().Set(13, 5, Pack(*f, 30, g, 0));
        // The source's right and bottom lie far outside the 4 x 1 sprite, yet the block is drawn:
        // its size comes from the destination, and the source gives only the starting corner.
        AdditiveBlt(PlatRect{10, 5, 14, 6}, PlatRect{0, 0, 99, 99}, sprite);
        EXPECT_EQ(Canvas().At(10, 5), White(*f));
        EXPECT_EQ(Canvas().At(11, 5), Pack(*f, 31, g, 7));
        EXPECT_EQ(Canvas().At(12, 5), Pack(*f, 7, 7, 7));
        EXPECT_EQ(Canvas().At(13, 5), Pack(*f, 31, g, 1));
    }
}

TEST_F(CanvasTest, MaskedTranslucencyFollowsTheBackMapUnderTheCamera) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        // The camera at (10.9, 5.2), truncated; map rows 0..16 and columns 0..35, scenery in
        // columns 34 and 35 (and 0 and 1, which a read past a row's end would find).
        auto scenery = std::make_unique<TestScenery>(36, 17);
        scenery->SetCamera(10, 5);
        for (int y = 0; y < 17; ++y)
            for (int x : {0, 1, 34, 35}) (*scenery)[y][x] = 1;
        // The fraction is dropped: the expected values below use a weight of 120.
        gTranslucentAlpha = 120.7;
        TestSurface sprite(8, 4, *f);
        sprite.Noise(21);
        // A black pixel in a column that lies behind scenery, to show that black is skipped there
        // too and not blended as a dark colour.
        sprite.Set(5, 0, 0);
        Canvas().Noise(22);
        // The blend reads the canvas it writes to, so the expected values need a copy from before
        // the call. Pixels() goes row by row, which makes the index y * 640 + x.
        const auto before = Canvas().Pixels();
        // Screen (20, 10) is map (30, 15): the sprite's columns 4 and 5 lie behind scenery,
        // columns 6 and 7 and rows 2 and 3 outside the back-map, where cells count as 0.
        MaskedTranslucentBlt(PlatRect{20, 10, 28, 14}, PlatRect{0, 0, 0, 0}, sprite);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 8; ++i) {
                const uint16_t s = sprite.At(i, j), d = before[(10 + j) * 640 + 20 + i];
                uint16_t want = s;
                if (s == 0) {
                    want = d;
                } else if ((i == 4 || i == 5) && j < 2) {
                    // The weighted difference is rounded down, also when it is negative. For a
                    // source of 0 over 31, -31 x 120 / 256 = -14.53 becomes -15 and the result is
                    // 16; a plain cast to int would give 17.
                    auto c = [](int sc, int dc) { return dc + static_cast<int>(std::floor((sc - dc) * 120 / 256.0)); };
                    want =
                        Pack(*f, c(Red(*f, s), Red(*f, d)), c(Green(*f, s), Green(*f, d)), c(Blue(*f, s), Blue(*f, d)));
                }
                EXPECT_EQ(Canvas().At(20 + i, 10 + j), want) << i << "," << j;
            }

        // Without a stage the sprite is copied.
        scenery.reset();
        // Resetting the scenery has set gStageScenery to null, which is how the effect learns that
        // there is no stage.
        MaskedTranslucentBlt(PlatRect{100, 100, 108, 104}, PlatRect{0, 0, 0, 0}, sprite);
        EXPECT_EQ(Canvas().At(107, 100), sprite.At(7, 0));
    }
    gTranslucentAlpha = 120;
}

TEST_F(CanvasTest, MaskedTranslucencyIntoTheStagePictureClipsToIt) {
    Use(kRgb565);
    TestScenery scenery(100, 80);
    TestSurface picture(100, 80, kRgb565);
    scenery.SetPicture(picture);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) scenery[y][x] = 1;
    TestSurface sprite(20, 20, kRgb565);
    sprite.Fill(White(kRgb565));
    // This is the source pixel that must land on the picture's corner once the overhang of 3 and 2
    // is cut off. At weight 70 its channels 1, 2 and 3 round down to 0, whereas the white around
    // it gives 8, 17 and 8, so a source that had not moved would show.
    sprite.Set(3, 2, Pack(kRgb565, 1, 2, 3));
    // Overhanging the top-left: the source moves by the overhang.
    MaskedTranslucentBltToStage(PlatRect{-3, -2, 7, 8}, PlatRect{0, 0, 0, 0}, sprite);
    VideoSurface* stage = picture;
    auto at = [stage](int x, int y) {
        uint16_t v;
        std::memcpy(&v, stage->pixels + y * stage->pitch + 2 * x, 2);
        return v;
    };
    auto blend70 = [](int s) { return static_cast<int>(std::floor(s * 70 / 256.0)); };  // over black
    EXPECT_EQ(at(0, 0), Pack(kRgb565, blend70(1), blend70(2), blend70(3)));
    EXPECT_EQ(at(6, 5), Pack(kRgb565, blend70(31), blend70(63), blend70(31)));
    // The right and bottom edges are exclusive: with right 7 and bottom 8, column 6 is the last
    // one drawn and row 7 the last row.
    EXPECT_EQ(at(7, 0), 0);
    EXPECT_EQ(at(0, 8), 0);
    // Overhanging the bottom-right: cut at the picture's edges, nothing written beyond.
    MaskedTranslucentBltToStage(PlatRect{95, 75, 105, 85}, PlatRect{0, 0, 0, 0}, sprite);
    // Of the 10 x 10 block only the 5 x 5 corner from (95, 75) to (99, 79) fits. Column 94 is just
    // left of it and stays black.
    EXPECT_EQ(at(99, 79), Pack(kRgb565, blend70(31), blend70(63), blend70(31)));
    EXPECT_EQ(at(94, 79), 0);
}

TEST_F(CanvasTest, PulseFadeBouncesAndCapsTheDelta) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        TestSurface picture(640, 480, *f);
        picture.Noise(31);
        const uint16_t p = picture.At(300, 200);

        gFadeLevel = 255;
        gFadeRate = -0.3;
        // At the cap the step is 0.3 x 100 = 30, so 255 goes to 225. The picture is drawn from row
        // 225, which means the level moves first and the drawing uses the new one.
        gFrameDelta = 5000;  // counts as 100 ms
        EXPECT_EQ(PulseFade(picture), 0);
        EXPECT_DOUBLE_EQ(gFadeLevel, 225);
        const uint8_t* row = gFadeTable + 225 * gFadeTableWidth;
        EXPECT_EQ(Canvas().At(300, 200), Pack(*f, row[Red(*f, p)], row[Green(*f, p)], row[Blue(*f, p)]));

        gFadeLevel = 255;
        gFrameDelta = 16;
        int calls = 0, result = 0;
        // Each call takes 0.3 x 16 = 4.8 off the level. After 53 calls 0.6 is left; the 54th goes
        // below 0, so the level is clamped to 0, the rate changes sign and the call returns 1. The
        // limit of 100 calls ends the loop if the fade never turns.
        while (result == 0 && calls < 100) {
            result = PulseFade(picture);
            ++calls;
        }
        EXPECT_EQ(calls, 54);  // 255 / 4.8 = 53.1
        EXPECT_EQ(gFadeLevel, 0);
        EXPECT_DOUBLE_EQ(gFadeRate, 0.3);
        for (uint16_t q : Canvas().Pixels()) ASSERT_EQ(q, 0);

        // The world map's start: the first call clamps at 254 and turns the rate.
        gFadeLevel = 255;
        // The frame delta is still 16, so the step of 19.2 would take the level to 274.2. The
        // upper limit is 254 and not 255, since FadeKernel draws nothing at 255.
        gFadeRate = 1.2;
        EXPECT_EQ(PulseFade(picture), 1);
        EXPECT_EQ(gFadeLevel, 254);
        EXPECT_DOUBLE_EQ(gFadeRate, -1.2);
    }
    // These globals outlive the fixture, so they are put back for the tests that run after this
    // one.
    gFadeLevel = 255;
    gFadeRate = -0.3;
    gFrameDelta = 0;
}

TEST_F(CanvasTest, FadeLevel255DrawsNothing) {
    Use(kRgb565);
    TestSurface picture(640, 480, kRgb565);
    picture.Fill(0x1234);
    double level = 300, rate = 0;  // clamps to 254: drawn
    gFrameDelta = 0;
    // PulseFadeRect takes the source rectangle first and the destination second, the reverse of
    // AdditiveBlt and MaskedTranslucentBlt. The empty source rectangle is enough, since the size
    // is the destination's.
    PulseFadeRect(PlatRect{0, 0, 0, 0}, PlatRect{0, 0, 4, 4}, picture, &level, &rate);
    EXPECT_NE(Canvas().At(0, 0), 0);
    SurfaceDesc src, dst;
    ASSERT_TRUE(LockDesc(picture, &src));
    ASSERT_TRUE(LockDesc(Canvas(), &dst));
    // Both calls leave the canvas alone but differ in their result: level 255 counts as success
    // and returns 1, while a block of zero width returns 0.
    EXPECT_EQ(FadeKernel(dst, 10, 0, src, 0, 0, 4, 4, 255), 1);
    EXPECT_EQ(FadeKernel(dst, 10, 0, src, 0, 0, 0, 4, 100), 0);
    UnlockDesc(Canvas());
    UnlockDesc(picture);
    EXPECT_EQ(Canvas().At(10, 0), 0);
}

TEST_F(CanvasTest, CrossFade) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        TestSurface background(640, 480, *f), picture(16, 8, *f);
        background.Noise(41);
        picture.Noise(42);
        picture.Set(1, 1, 0);
        const PlatRect r{0, 0, 16, 8};
        gFrameDelta = 0;

        // Fixed 255: the picture, black pixels included.
        CrossFade(30, 40, background, picture, r, 255);
        EXPECT_EQ(Canvas().At(31, 41), 0);
        EXPECT_EQ(Canvas().At(35, 44), picture.At(5, 4));

        // Fixed 128: black shows the background, the rest blends by the formula.
        CrossFade(30, 40, background, picture, r, 128);
        // The background is read at the canvas position, (31, 41), and not at the picture's own
        // (1, 1), so it has to cover the place where the picture is drawn.
        EXPECT_EQ(Canvas().At(31, 41), background.At(31, 41));
        const uint16_t s = picture.At(5, 4), b = background.At(35, 44);
        auto c = [](int pc, int bc) { return bc + static_cast<int>(std::floor((pc - bc) * 128 / 256.0)); };
        EXPECT_EQ(Canvas().At(35, 44),
                  Pack(*f, c(Red(*f, s), Red(*f, b)), c(Green(*f, s), Green(*f, b)), c(Blue(*f, s), Blue(*f, b))));

        // The moving level: capped at 200 ms, clamped at 0 with a bounce (level 0: background).
        gCrossFadeLevel = 1.0;
        gCrossFadeRate = 0.5;
        gFrameDelta = 1000;
        // A last argument of 0 selects the moving level in gCrossFadeLevel; other values are used
        // as a fixed level. Here 0.5 x 200 = 100 is added to 1, giving 101, and the result 0 says
        // that no end was reached.
        EXPECT_EQ(CrossFade(30, 40, background, picture, r, 0), 0);
        EXPECT_DOUBLE_EQ(gCrossFadeLevel, 101);
        // The step is now -200, which takes 101 to -99. The level is clamped to 0, the rate turns
        // to 1 and the call returns 1. The frame is still drawn, with the background alone.
        gCrossFadeRate = -1;
        EXPECT_EQ(CrossFade(30, 40, background, picture, r, 0), 1);
        EXPECT_EQ(gCrossFadeLevel, 0);
        EXPECT_EQ(gCrossFadeRate, 1);
        EXPECT_EQ(Canvas().At(35, 44), b);
    }
    gFrameDelta = 0;
    gCrossFadeLevel = 1.0;
    gCrossFadeRate = -0.1;
}

// The kernels on blocks wider than a vector, against their per-pixel formulas.
TEST_F(CanvasTest, KernelsOnWideBlocksFollowTheirFormulas) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        auto blend = [f](uint16_t s, uint16_t d, int a) {
            auto c = [a](int sc, int dc) { return dc + static_cast<int>(std::floor((sc - dc) * a / 256.0)); };
            return Pack(*f, c(Red(*f, s), Red(*f, d)), c(Green(*f, s), Green(*f, d)), c(Blue(*f, s), Blue(*f, d)));
        };
        auto add = [f](uint16_t s, uint16_t d) {
            return Pack(*f, std::min(Red(*f, s) + Red(*f, d), 31),
                        std::min<int>(Green(*f, s) + Green(*f, d), f->pixel.greenMax),
                        std::min(Blue(*f, s) + Blue(*f, d), 31));
        };
        // 37 is prime, so a loop that takes several pixels at a time always has some left over at
        // the end of a row, and those must follow the same formula.
        TestSurface sprite(37, 3, *f), background(640, 480, *f);
        sprite.Noise(51);
        // Black at every seventh pixel falls on changing positions within a group of pixels, so
        // the skipping of black is tried at different places in it.
        for (int x = 0; x < 37; x += 7) sprite.Set(x, 1, 0);
        background.Noise(52);
        Canvas().Noise(53);
        const auto before = Canvas().Pixels();
        TestScenery scenery(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; x += 3) scenery[y][x] = 1;
        // The weights at the ends of the vector lanes' range: masked 1 and 256, cross-fade 1 and 254.
        for (const auto& [masked, fade] : {std::pair{1, 1}, std::pair{256, 254}}) {
            // Weight 256 gives the source exactly. Weight 1 shows the rounding: 0 over 31 gives
            // 30, because -31 / 256 rounds down to -1, while 31 over 0 stays 0.
            SCOPED_TRACE(masked);
            // Taken again in each round, because the round before has already drawn on rows 40 to
            // 42.
            const auto start = Canvas().Pixels();
            gTranslucentAlpha = masked;
            MaskedTranslucentBlt(PlatRect{5, 40, 42, 43}, PlatRect{0, 0, 0, 0}, sprite);
            CrossFade(5, 50, background, sprite, PlatRect{0, 0, 37, 3}, static_cast<uint8_t>(fade));
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 37; ++i) {
                    const uint16_t s = sprite.At(i, j), d = start[(40 + j) * 640 + 5 + i];
                    const uint16_t b = background.At(5 + i, 50 + j);
                    const bool behind = (5 + i) % 3 == 0;
                    EXPECT_EQ(Canvas().At(5 + i, 40 + j), s == 0 ? d : behind ? blend(s, d, masked) : s) << i << "," << j;
                    EXPECT_EQ(Canvas().At(5 + i, 50 + j), s == 0 ? b : blend(s, b, fade)) << i << "," << j;
                }
        }
        // These three blocks use rows 10 to 12, 20 to 22 and 30 to 32, which the rounds above
        // never touch, so the first copy of the canvas still holds what lies under them.
        gTranslucentAlpha = 99;
        AdditiveBlt(PlatRect{5, 10, 42, 13}, PlatRect{0, 0, 0, 0}, sprite);
        MaskedTranslucentBlt(PlatRect{5, 20, 42, 23}, PlatRect{0, 0, 0, 0}, sprite);
        CrossFade(5, 30, background, sprite, PlatRect{0, 0, 37, 3}, 77);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 37; ++i) {
                const uint16_t s = sprite.At(i, j);
                const uint16_t d1 = before[(10 + j) * 640 + 5 + i], d2 = before[(20 + j) * 640 + 5 + i];
                const uint16_t b = background.At(5 + i, 30 + j);
                EXPECT_EQ(Canvas().At(5 + i, 10 + j), s == 0 ? d1 : add(s, d1)) << i << "," << j;
                const bool behind = (5 + i) % 3 == 0;
                EXPECT_EQ(Canvas().At(5 + i, 20 + j), s == 0 ? d2 : behind ? blend(s, d2, 99) : s) << i << "," << j;
                EXPECT_EQ(Canvas().At(5 + i, 30 + j), s == 0 ? b : blend(s, b, 77)) << i << "," << j;
            }
    }
    gTranslucentAlpha = 120;
}

// The fade at every level gives the table's entries, for every channel value.
TEST_F(CanvasTest, FadeFollowsTheTableAtEveryLevel) {
    for (const Format16* f : kAllFormats) {
        SCOPED_TRACE(f->name);
        Use(*f);
        TestSurface ramp(64, 1, *f);
        // Red and green rise while blue falls, so that a channel looked up in another's place
        // gives a different pixel. The 64 columns cover green's full range in the 565 formats and
        // repeat the five-bit ranges twice.
        for (int v = 0; v < 64; ++v) ramp.Set(v, 0, Pack(*f, v % 32, v % (f->pixel.greenMax + 1), 31 - v % 32));
        SurfaceDesc src, dst;
        ASSERT_TRUE(LockDesc(ramp, &src));
        ASSERT_TRUE(LockDesc(Canvas(), &dst));
        // Each level draws on the canvas row of the same number, so 255 levels fit in the 480 rows
        // without overwriting one another. Level 255 is left out because the kernel writes nothing
        // for it.
        for (int level = 0; level < 255; ++level) {
            FadeKernel(dst, 0, level, src, 0, 0, 64, 1, level);
            const uint8_t* row = gFadeTable + level * gFadeTableWidth;
            for (int v = 0; v < 64; ++v) {
                const uint16_t p = ramp.At(v, 0);
                ASSERT_EQ(Canvas().At(v, level), Pack(*f, row[Red(*f, p)], row[Green(*f, p)], row[Blue(*f, p)]))
                    << "level " << level << " v " << v;
            }
        }
        UnlockDesc(Canvas());
        UnlockDesc(ramp);
    }
}

// None of these clip: one pixel out on any side draws nothing.
TEST_F(CanvasTest, BlockOnePixelOutDrawsNothing) {
    Use(kRgb565);
    TestSurface sprite(8, 8, kRgb565), background(640, 480, kRgb565);
    // In RGB565 this is (1, 2, 1), dark but not lost in the effects: the fade at level 100 still
    // leaves green at 1, since 0.78 rounds up. A block drawn by mistake would therefore show.
    sprite.Fill(0x0841);
    background.Fill(0x0841);
    struct Case {
        const char* name;
        PlatRect dst, src;
    };
    // The source cases set only the left and top corner. With the destination's size of 8, a left
    // of 1 reaches column 9 of an 8-pixel sprite, one too many.
    const Case cases[] = {
        {"canvas left", {-1, 0, 7, 8}, {0, 0, 0, 0}},     {"canvas top", {0, -1, 8, 7}, {0, 0, 0, 0}},
        {"canvas right", {633, 0, 641, 8}, {0, 0, 0, 0}}, {"canvas bottom", {0, 473, 8, 481}, {0, 0, 0, 0}},
        {"source left", {0, 0, 8, 8}, {-1, 0, 0, 0}},     {"source top", {0, 0, 8, 8}, {0, -1, 0, 0}},
        {"source right", {0, 0, 8, 8}, {1, 0, 0, 0}},     {"source bottom", {0, 0, 8, 8}, {0, 1, 0, 0}},
    };
    gFrameDelta = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdditiveBlt(c.dst, c.src, sprite);
        MaskedTranslucentBlt(c.dst, c.src, sprite);
        double level = 100, rate = 0;
        PulseFadeRect(c.src, c.dst, sprite, &level, &rate);
        // CrossFade takes its size from the picture's rectangle and its place from a point, so
        // here the right and bottom edges have to be filled in.
        const PlatRect pictureRect{c.src.left, c.src.top, c.src.left + 8, c.src.top + 8};
        CrossFade(c.dst.left, c.dst.top, background, sprite, pictureRect, 128);
        // The canvas is never cleared between the cases, so it must still be wholly black after
        // each of them.
        for (uint16_t p : Canvas().Pixels()) ASSERT_EQ(p, 0);
    }
    // The same blocks inside do draw.
    AdditiveBlt(PlatRect{0, 0, 8, 8}, PlatRect{0, 0, 0, 0}, sprite);
    EXPECT_EQ(Canvas().At(7, 7), 0x0841);
}

TEST(PixelEffectsHelpers, BitsAndRows) {
    const std::pair<uint32_t, uint32_t> counts[] = {{0, 0}, {1, 1}, {0xF800, 5}, {0x07E0, 6}, {0xFFFFFFFF, 32}};
    // The printed value tells which mask failed. The full 32-bit mask and the top bit below make
    // sure that the helpers work on unsigned values up to the last bit.
    for (const auto& [v, n] : counts) EXPECT_EQ(CountBits(v), n) << v;
    EXPECT_EQ(LowestBitIndex(0), -1);
    EXPECT_EQ(LowestBitIndex(0x07E0), 5);
    EXPECT_EQ(LowestBitIndex(0x80000000u), 31);
    uint8_t src[4][6], dst[4][8] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) src[j][i] = static_cast<uint8_t>(10 * j + i);
    CopyRows(&dst[0][0], 8, &src[0][0], 6, 0, 4);
    CopyRows(&dst[0][0], 8, &src[0][0], 6, 4, 0);
    EXPECT_EQ(dst[0][0], 0);
    // Copies 4 bytes from each of 3 rows, with steps of 8 bytes in the destination and 6 in the
    // source. Byte 3 of row 2 is 10 x 2 + 3 = 23; the byte after it and the fourth row stay 0, so
    // neither the width nor the row count is exceeded.
    CopyRows(&dst[0][0], 8, &src[0][0], 6, 4, 3);
    EXPECT_EQ(dst[2][3], 23);
    EXPECT_EQ(dst[2][4], 0);
    EXPECT_EQ(dst[3][0], 0);
}

}  // namespace
