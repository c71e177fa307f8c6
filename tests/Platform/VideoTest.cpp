/*
 * Exercises the 16-bit software surfaces by writing known pixels, running a fill, copy, stretch,
 * lock or loss on them, and reading the result back straight from surface memory. Tests built on
 * VideoFormatTest run once per entry of kFormats, with the pixel format chosen through the
 * environment before their surfaces are made. The other tests set up a plain PlatformEnv first, so
 * in both kinds the surfaces are released before the environment is torn down. Expected pixels
 * come from small formulas or tables in the tests, so the drawing code is never compared with
 * itself alone.
 */
#include "Platform/Video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PlatformEnv.h"

namespace {

// setting is both the value of TAVRENIX_PIXEL_FORMAT and the tail of the generated test name, so
// it must stay unique and alphanumeric. The masks are what that setting has to select.
struct FormatCase {
    const char* setting;
    uint32_t red, green, blue;
};

// The masks within an entry do not overlap, so channels can be combined with OR. 555 leaves the
// top bit unused, which makes its white 0x7FFF instead of 0xFFFF.
const FormatCase kFormats[] = {
    {"565", 0xF800, 0x07E0, 0x001F},
    {"555", 0x7C00, 0x03E0, 0x001F},
    {"bgr565", 0x001F, 0x07E0, 0xF800},
};

// Pitch counts bytes while x counts pixels, hence the factor of 2: with a pitch of 64, pixel (2,
// 1) is at byte 68. Coordinates are not checked, so callers must stay inside the surface. The
// memcpy avoids reading a byte buffer through a uint16_t pointer.
uint16_t Px(const VideoSurface* s, int x, int y) {
    uint16_t v;
    std::memcpy(&v, s->pixels + y * s->pitch + x * 2, 2);
    return v;
}

void SetPx(VideoSurface* s, int x, int y, uint16_t v) { std::memcpy(s->pixels + y * s->pitch + x * 2, &v, 2); }

// Every pixel a distinct value (never the key 0 unless asked).
void Pattern(VideoSurface* s, uint16_t base) {
    // Columns step by 1 and rows by 256, so values are distinct while the width is at most 256 and
    // the sum fits in 16 bits. On a 640-wide surface (256, 0) and (0, 1) hold the same value.
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) SetPx(s, x, y, uint16_t(base + y * 256 + x + 1));
}

// Takes a snapshot that later drawing cannot change. It walks the width of each row, so the
// padding bytes up to the pitch are left out of comparisons.
std::vector<uint16_t> Pixels(const VideoSurface* s) {
    std::vector<uint16_t> v;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) v.push_back(Px(s, x, y));
    return v;
}

// unique_ptr does not call its deleter on null, so a refused creation needs no special handling
// here.
struct SurfaceDeleter {
    void operator()(VideoSurface* s) const { PlatReleaseSurface(s); }
};
using SurfacePtr = std::unique_ptr<VideoSurface, SurfaceDeleter>;
SurfacePtr Make(int w, int h) { return SurfacePtr(PlatCreateSurface(w, h)); }

// env_ is built before the test body and destroyed after it, so it outlives the surfaces the body
// holds in local variables.
class VideoFormatTest : public ::testing::TestWithParam<FormatCase> {
protected:
    // GoogleTest sets the parameter before constructing the fixture, so GetParam() may already be
    // used here.
    VideoFormatTest() : env_({{"TAVRENIX_HEADLESS", "1"}, {"TAVRENIX_PIXEL_FORMAT", GetParam().setting}}) {}
    // A colour of this format from three channel fractions of 1 (full or nothing).
    uint16_t Colour(bool r, bool g, bool b) const {
        // Red plus blue gives 0xF81F in 565 and bgr565, and 0x7C1F in 555.
        return uint16_t((r ? GetParam().red : 0) | (g ? GetParam().green : 0) | (b ? GetParam().blue : 0));
    }
    PlatformEnv env_;
};

}  // namespace

TEST(VideoSurface, CreationSizesPitchAndLimits) {
    PlatformEnv env;
    // The pitch is two bytes per pixel rounded up to 64: 32 pixels fill 64 bytes exactly, 33 need
    // 66 and get 128. A side of 16384 is accepted and 16385 is not, yet 16384 by 16384 is refused
    // although each side alone is allowed. The INT32_MAX rows would overflow a 32-bit byte count.
    const struct {
        int w, h;
        int pitch;  // 0: no surface
    } cases[] = {{1, 1, 64},        {2, 3, 64},        {32, 1, 64},     {33, 1, 128},      {3, 2048, 64},
                 {640, 480, 1280},  {0, 5, 0},         {5, 0, 0},       {-1, 5, 0},        {16385, 1, 0},
                 {16384, 1, 32768}, {16384, 16384, 0}, {INT32_MAX, 1, 0}, {1, INT32_MAX, 0}};
    for (const auto& c : cases) {
        SurfacePtr s = Make(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        if (c.pitch == 0) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->pitch, c.pitch);
        // Rows on cache-line boundaries; a surface of a page or more starts on a page.
        const auto address = reinterpret_cast<uintptr_t>(s->pixels);
        // The product is taken in 64 bits. A 1x1 surface has 64 bytes and needs 64-byte alignment;
        // 640x480 has 614400 and must start on a 4096-byte boundary.
        EXPECT_EQ(address % (int64_t(s->pitch) * s->height >= 4096 ? 4096 : 64), 0u);
        EXPECT_FALSE(s->lost);
        EXPECT_FALSE(s->hasColorKey);
        // Spans pitch times height, so the row padding must be zeroed as well as the visible
        // pixels.
        std::vector<uint8_t> zero(size_t(s->pitch) * s->height, 0);
        EXPECT_EQ(std::memcmp(s->pixels, zero.data(), zero.size()), 0);
    }
}

TEST_P(VideoFormatTest, SurfacesTakeTheSelectedFormat) {
    SurfacePtr s = Make(4, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format.redMask, GetParam().red);
    EXPECT_EQ(s->format.greenMask, GetParam().green);
    EXPECT_EQ(s->format.blueMask, GetParam().blue);
    // Stays 16 for 555 too, where the masks cover 15 bits: this is the storage size of a pixel.
    EXPECT_EQ(s->format.bitsPerPixel, 16);
    EXPECT_EQ(PlatDisplayFormat().redMask, GetParam().red);
}

// Keyed copies, narrow and wide enough for every inner loop (32, 16 pixels) and its tail.
TEST_P(VideoFormatTest, KeyedCopyLeavesKeyPixelsAndCopiesTheRest) {
    const uint16_t key = Colour(true, false, true);  // magenta in every format
    const uint16_t white = Colour(true, true, true), green = Colour(false, true, false);
    // 37 is 32 + 5 and 301 is 9 * 32 + 13, so both widths leave a remainder after the wide steps.
    for (const int width : {37, 301}) {
        // The target is 3 columns and 2 rows larger, leaving a green border on each side that
        // shows any write outside the copied area.
        SurfacePtr src = Make(width, 3), dst = Make(width + 3, 5);
        // Key pixels form diagonals: each row shifts them by one, so they fall at different
        // positions within a block of pixels.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) SetPx(src.get(), x, y, (x + y) % 3 == 0 ? key : white);
        PlatSetColorKey(src.get(), key);
        ASSERT_EQ(PlatFill(dst.get(), nullptr, green), PLAT_OK);

        ASSERT_EQ(PlatBltFast(dst.get(), 2, 1, src.get(), nullptr, true), PLAT_OK);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width + 3; ++x) {
                bool inside = x >= 2 && x < width + 2 && y >= 1 && y < 4;
                // Subtracting the offset (2, 1) gives back the source position. Target (2, 1) is
                // source (0, 0), a key pixel, and stays green; target (3, 1) is source (1, 0) and
                // turns white.
                uint16_t want = inside && (x - 2 + y - 1) % 3 != 0 ? white : green;
                ASSERT_EQ(Px(dst.get(), x, y), want) << width << ": " << x << "," << y;
            }
    }
    SurfacePtr src = Make(37, 3), dst = Make(40, 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 37; ++x) SetPx(src.get(), x, y, (x + y) % 3 == 0 ? key : white);
    PlatSetColorKey(src.get(), key);

    // Without the key flag, the same copy is opaque: key pixels are copied too.
    ASSERT_EQ(PlatBltFast(dst.get(), 2, 1, src.get(), nullptr, false), PLAT_OK);
    EXPECT_EQ(Px(dst.get(), 2, 1), key);
    // A source without a colour key copies opaquely even when a keyed copy is asked for.
    SurfacePtr plain = Make(2, 1);
    SetPx(plain.get(), 0, 0, key);
    ASSERT_EQ(PlatBltFast(dst.get(), 0, 0, plain.get(), nullptr, true), PLAT_OK);
    EXPECT_EQ(Px(dst.get(), 0, 0), key);
    EXPECT_EQ(Px(dst.get(), 1, 0), 0);
}

TEST_P(VideoFormatTest, StretchIsNearestNeighbourAndKeyed) {
    const uint16_t key = Colour(false, true, false);
    const uint16_t a = Colour(true, false, false), b = Colour(false, false, true), c = Colour(true, true, true);
    SurfacePtr src = Make(3, 2), dst = Make(6, 4);
    SetPx(src.get(), 0, 0, a);
    SetPx(src.get(), 1, 0, key);
    SetPx(src.get(), 2, 0, b);
    SetPx(src.get(), 0, 1, c);
    SetPx(src.get(), 1, 1, c);
    SetPx(src.get(), 2, 1, a);
    PlatSetColorKey(src.get(), key);
    // The background is b, which is also the colour of source pixel (2, 0). In the top two rows of
    // the table below, columns 2 and 3 are b because the key left them alone, and columns 4 and 5
    // because b was copied there.
    PlatFill(dst.get(), nullptr, b);

    // Enlarging by two repeats every pixel in a 2x2 block; the key pixel's block stays.
    ASSERT_EQ(PlatBlt(dst.get(), nullptr, src.get(), nullptr, true), PLAT_OK);
    const uint16_t want[4][6] = {{a, a, b, b, b, b}, {a, a, b, b, b, b}, {c, c, c, c, a, a}, {c, c, c, c, a, a}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(dst.get(), x, y), want[y][x]) << x << "," << y;

    // Shrinking samples the source at pixel centres: 6 -> 3 takes columns 1, 3, 5.
    SurfacePtr wide = Make(6, 1), small = Make(3, 1);
    // The row holds 1 to 6, so the shrunk surface must end up with 2, 4 and 6.
    Pattern(wide.get(), 0);
    PlatRect all{0, 0, 3, 1};
    ASSERT_EQ(PlatBlt(small.get(), &all, wide.get(), nullptr, false), PLAT_OK);
    EXPECT_EQ(Px(small.get(), 0, 0), Px(wide.get(), 1, 0));
    EXPECT_EQ(Px(small.get(), 1, 0), Px(wide.get(), 3, 0));
    EXPECT_EQ(Px(small.get(), 2, 0), Px(wide.get(), 5, 0));

    // One source row stretched over many rows and columns (the banner of the stage sequences).
    SurfacePtr row = Make(2, 1), band = Make(5, 3);
    SetPx(row.get(), 0, 0, a);
    SetPx(row.get(), 1, 0, b);
    ASSERT_EQ(PlatBlt(band.get(), nullptr, row.get(), nullptr, false), PLAT_OK);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(Px(band.get(), 0, y), a);
        EXPECT_EQ(Px(band.get(), 1, y), a);
        // Column 2 reads (2 * 2 + 1) * 2 / (2 * 5) = 1 exactly, while column 1 reads 3 * 2 / 10 =
        // 0.
        EXPECT_EQ(Px(band.get(), 2, y), b);  // its centre lies on the boundary: the right pixel
        EXPECT_EQ(Px(band.get(), 3, y), b);
        EXPECT_EQ(Px(band.get(), 4, y), b);
    }
}

TEST_P(VideoFormatTest, FillCoversExactlyTheRectangle) {
    const uint16_t red = Colour(true, false, false);
    SurfacePtr s = Make(5, 4);
    PlatRect r{1, 1, 4, 3};
    ASSERT_EQ(PlatFill(s.get(), &r, red), PLAT_OK);
    // Right and bottom are exclusive, so columns 1 to 3 of rows 1 and 2 turn red. The rest must
    // keep the zero it was created with.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(s.get(), x, y), (x >= 1 && x < 4 && y >= 1 && y < 3) ? red : 0);
}

// The generator yields names such as fmt565, which lets a single format be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(AllFormats, VideoFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string("fmt") + info.param.setting; });

// A rectangle that is empty or reaches outside its surface draws nothing at all.
TEST(VideoRectangles, NotWhollyInsideDrawsNothing) {
    PlatformEnv env;
    SurfacePtr src = Make(8, 6), dst = Make(10, 8);
    // Values run from 0x1001 to 0x1508 and never equal the 0x5555 background, so a single stray
    // copied pixel shows up in the snapshot comparison.
    Pattern(src.get(), 0x1000);
    // Bounds are 8x6 for the source and 10x8 for the target: a 3-wide copy at x = 8 would end at
    // 11. In the last case x plus the width exceeds INT32_MAX, so a sum wrapped to a negative
    // number must not pass as inside.
    const struct {
        const char* what;
        PlatRect srcRect;
        int x, y;
    } fast[] = {
        {"empty width", {2, 2, 2, 4}, 0, 0},          {"empty height", {2, 2, 4, 2}, 0, 0},
        {"inverted", {4, 2, 2, 4}, 0, 0},             {"source left of 0", {-1, 0, 3, 3}, 0, 0},
        {"source above 0", {0, -1, 3, 3}, 0, 0},      {"source past right", {5, 0, 9, 3}, 0, 0},
        {"source past bottom", {0, 4, 3, 7}, 0, 0},   {"destination left", {0, 0, 3, 3}, -1, 0},
        {"destination above", {0, 0, 3, 3}, 0, -1},   {"destination past right", {0, 0, 3, 3}, 8, 0},
        {"destination past bottom", {0, 0, 3, 3}, 0, 6}, {"position wraps", {0, 0, 3, 3}, INT32_MAX - 1, 0},
    };
    for (const auto& c : fast) {
        SCOPED_TRACE(c.what);
        PlatFill(dst.get(), nullptr, 0x5555);
        std::vector<uint16_t> before = Pixels(dst.get());
        EXPECT_EQ(PlatBltFast(dst.get(), c.x, c.y, src.get(), &c.srcRect, false), PLAT_ERR_INVALID_RECT);
        EXPECT_EQ(PlatBltFast(dst.get(), c.x, c.y, src.get(), &c.srcRect, true), PLAT_ERR_INVALID_RECT);
        EXPECT_EQ(Pixels(dst.get()), before);
    }
    // The same rule for the stretching copy's two rectangles and for the fill.
    const PlatRect bad[] = {{0, 0, 0, 3}, {-1, 0, 3, 3}, {0, 0, 11, 3}, {0, 0, 3, 9}, {3, 3, 1, 1}};
    const PlatRect good{0, 0, 4, 4};
    for (const PlatRect& r : bad) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                     std::to_string(r.bottom));
        PlatFill(dst.get(), nullptr, 0x5555);
        std::vector<uint16_t> before = Pixels(dst.get());
        EXPECT_EQ(PlatBlt(dst.get(), &r, src.get(), &good, false), PLAT_ERR_INVALID_RECT);
        // dst serves as source as well, so the bad rectangles are measured against the same 10x8
        // bounds in all three calls.
        EXPECT_EQ(PlatBlt(dst.get(), &good, dst.get(), &r, false), PLAT_ERR_INVALID_RECT);
        EXPECT_EQ(PlatFill(dst.get(), &r, 0x1234), PLAT_ERR_INVALID_RECT);
        EXPECT_EQ(Pixels(dst.get()), before);
    }
    // The edges themselves are inside: right and bottom are exclusive.
    PlatRect edge{5, 3, 8, 6};
    // The 3x3 block placed at (7, 5) ends exactly at (10, 8), the size of the target.
    EXPECT_EQ(PlatBltFast(dst.get(), 7, 5, src.get(), &edge, false), PLAT_OK);
    EXPECT_EQ(Px(dst.get(), 9, 7), Px(src.get(), 7, 5));
    EXPECT_EQ(PlatBltFast(dst.get(), 0, 0, nullptr, nullptr, false), PLAT_ERR_INVALID_PARAMS);
}

// Copies within one surface give the result of reading the whole source first.
TEST(VideoRectangles, OverlappingCopiesWithinOneSurface) {
    PlatformEnv env;
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "opaque");
        // ref keeps the pixels as they were before each copy, since s is both source and target
        // and loses part of its source area.
        SurfacePtr s = Make(20, 6), ref = Make(20, 6);
        Pattern(s.get(), 0x2000);
        PlatSetColorKey(s.get(), 0xFFFF);  // no pixel holds it: the keyed path, copying everything
        PlatBltFast(ref.get(), 0, 0, s.get(), nullptr, false);
        PlatRect r{0, 0, 16, 4};
        // Moving down and right, the target covers source pixels that are still needed: (0, 0)
        // lands on (3, 2), which itself has to reach (6, 4). Copying plainly from the top left
        // would read overwritten pixels.
        ASSERT_EQ(PlatBltFast(s.get(), 3, 2, s.get(), &r, keyed), PLAT_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(Px(s.get(), x + 3, y + 2), Px(ref.get(), x, y)) << x << "," << y;
        // And back up-left.
        PlatBltFast(ref.get(), 0, 0, s.get(), nullptr, false);
        // The opposite direction, where copying from the bottom right would be the wrong order.
        // Together the two moves rule out one fixed order.
        PlatRect r2{3, 2, 19, 6};
        ASSERT_EQ(PlatBltFast(s.get(), 0, 0, s.get(), &r2, keyed), PLAT_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(Px(s.get(), x, y), Px(ref.get(), x + 3, y + 2));
    }
}

TEST(VideoSurface, LostSurfacesRefuseUntilRestored) {
    PlatformEnv env;
    SurfacePtr a = Make(4, 4), b = Make(4, 4);
    Pattern(a.get(), 0x100);
    PlatLoseDisplay();
    EXPECT_TRUE(PlatIsSurfaceLost(a.get()));
    EXPECT_TRUE(PlatIsSurfaceLost(b.get()));
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    EXPECT_EQ(PlatLockSurface(b.get(), &bits, &pitch), PLAT_ERR_SURFACE_LOST);
    EXPECT_EQ(PlatBltFast(b.get(), 0, 0, a.get(), nullptr, false), PLAT_ERR_SURFACE_LOST);
    EXPECT_EQ(PlatFill(b.get(), nullptr, 7), PLAT_ERR_SURFACE_LOST);
    // Px reads memory directly and so works on a lost surface. The zero left from creation shows
    // that the refused copy and fill wrote nothing.
    EXPECT_EQ(Px(b.get(), 0, 0), 0);

    // Restoring the destination alone is not enough while the source is still lost.
    EXPECT_EQ(PlatRestoreSurface(b.get()), PLAT_OK);
    EXPECT_EQ(PlatBlt(b.get(), nullptr, a.get(), nullptr, false), PLAT_ERR_SURFACE_LOST);
    PlatRestoreSurface(a.get());
    EXPECT_FALSE(PlatIsSurfaceLost(a.get()));
    EXPECT_EQ(PlatBltFast(b.get(), 0, 0, a.get(), nullptr, false), PLAT_OK);
    // Compares with what a holds now, so the check does not depend on whether its pattern survived
    // the loss.
    EXPECT_EQ(Px(b.get(), 3, 3), Px(a.get(), 3, 3));

    // Lock and unlock pair up.
    ASSERT_EQ(PlatLockSurface(b.get(), &bits, &pitch), PLAT_OK);
    // The lock hands out the surface's own memory, not a copy, and its pitch in bytes: 4 pixels
    // take 8 bytes, rounded up to 64.
    EXPECT_EQ(bits, b->pixels);
    EXPECT_EQ(pitch, 64);
    EXPECT_EQ(PlatUnlockSurface(b.get()), PLAT_OK);
    EXPECT_EQ(PlatUnlockSurface(b.get()), PLAT_ERR_NOT_LOCKED);
}

// Every pixel of the zoom's stretches (and of a shrink and an offset target) against the
// sampling rule written out directly: pixel i of a span of n reads (2i + 1) * m / (2n) of m.
TEST(VideoSurface, StretchMatchesTheSamplingRuleOnEveryPixel) {
    PlatformEnv env;
    SurfacePtr src = Make(640, 480), dst = Make(640, 480);
    Pattern(src.get(), 7);
    const struct {
        PlatRect from, to;
    } cases[] = {
        {{20, 15, 620, 465}, {0, 0, 640, 480}},  {{80, 60, 560, 420}, {0, 0, 640, 480}},
        {{160, 120, 480, 360}, {0, 0, 640, 480}}, {{0, 0, 640, 480}, {0, 0, 640, 480}},
        {{0, 0, 640, 480}, {3, 5, 203, 155}},     {{7, 9, 8, 480}, {100, 0, 117, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.left) + "," + std::to_string(c.from.top) + " -> " +
                     std::to_string(c.to.right - c.to.left));
        PlatFill(dst.get(), nullptr, 0x5555);
        ASSERT_EQ(PlatBlt(dst.get(), &c.to, src.get(), &c.from, false), PLAT_OK);
        // At twice the size, 320 source columns over 640, the first target column reads 1 * 320 /
        // 1280 = 0 and the last 1279 * 320 / 1280 = 319, so the rule never leaves the source span.
        const int64_t sw = c.from.right - c.from.left, sh = c.from.bottom - c.from.top;
        const int64_t dw = c.to.right - c.to.left, dh = c.to.bottom - c.to.top;
        // Mismatches are counted so that a broken stretch reports one number per case instead of
        // up to 307200 failures.
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= c.to.left && x < c.to.right && y >= c.to.top && y < c.to.bottom;
                const int64_t i = x - c.to.left, j = y - c.to.top;
                // For pixels outside the target i or j may be negative or too large. The
                // conditional then skips the source read and expects the background.
                const uint16_t want = inside ? Px(src.get(), int(c.from.left + (2 * i + 1) * sw / (2 * dw)),
                                                  int(c.from.top + (2 * j + 1) * sh / (2 * dh)))
                                             : 0x5555;
                wrong += Px(dst.get(), x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}
