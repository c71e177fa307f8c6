#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Engine/EffectBlitters.h"
#include "Engine/PixelEffects.h"
#include "Engine/Random.h"
#include "Engine/StageScenery.h"
#include "Engine/Surface.h"
#include "KvsWriter.h"
#include "SurfaceTestEnv.h"

using namespace picturetest;

namespace {

constexpr uint16_t kBackground = 0x0842;

std::vector<uint16_t> Snapshot() {
    std::vector<uint16_t> out(640 * 480);
    for (int y = 0; y < 480; ++y) std::memcpy(&out[y * 640], lpBuffer->pixels + y * lpBuffer->pitch, 640 * 2);
    return out;
}

void Restore(const std::vector<uint16_t>& canvas) {
    for (int y = 0; y < 480; ++y) std::memcpy(lpBuffer->pixels + y * lpBuffer->pitch, &canvas[y * 640], 640 * 2);
}

// A sheet of w x h whose every pixel has a value of its own (RGB 565 file, read on RGB 565).
KvsSpriteSet NumberedSheet(int w, int h) {
    KvsSpriteSet set(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set.At(x, y) = static_cast<uint16_t>(1 + x + w * y);
    return set;
}

// The canvas holds the sheet's block (sx, sy) at dst and the background elsewhere.
void ExpectCopied(const Surface& s, PlatRect dst, int sx, int sy) {
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= dst.left && x < dst.right && y >= dst.top && y < dst.bottom;
            const uint16_t want =
                inside ? At(s.GetSurface(), sx + x - dst.left, sy + y - dst.top) : kBackground;
            if (At(lpBuffer, x, y) != want && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << At(lpBuffer, x, y) << ", not " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SpriteDrawTest, FramesAreClippedOneEdgePerAxis) {
    PictureEnv env;
    // Frame 0: 40x40 with offsets (20, 20); frame 1: 700x2, wider than the screen.
    KvsSpriteSet set = NumberedSheet(700, 42);
    set.frames = {{20, 20, 0, 40, 40}, {0, 0, 0, 700, 2}};
    set.layout = '1';
    set.frames[1].position = 40;
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 0);
    ASSERT_EQ(s.GetFrameCount(), 2u);

    struct Case {
        int x, y;
        uint32_t frame;
        PlatRect dst;  // empty: nothing drawn
        int sx, sy;
    };
    const Case cases[] = {
        {20, 20, 0, {0, 0, 40, 40}, 0, 0},          // wholly on screen
        {10, 10, 0, {0, 0, 30, 30}, 10, 10},        // left and top clipped
        {650, 10, 0, {630, 0, 640, 30}, 0, 10},     // right and top clipped: left 10 columns
        {620, 470, 0, {600, 450, 640, 480}, 0, 0},  // right and bottom exactly at the edges
        {630, 475, 0, {610, 455, 640, 480}, 0, 0},  // right and bottom clipped
        {660, 10, 0, {}, 0, 0},                     // left edge at 640
        {30, 500, 0, {}, 0, 0},                     // top edge at 480
        {-20, 20, 0, {}, 0, 0},                     // right edge exactly 0: passes, but is empty
        {-21, 20, 0, {}, 0, 0},                     // right edge below 0
        {-30, 10, 1, {}, 0, 0},                     // overhangs both sides: not drawn
        {0, 0, 2, {}, 0, 0},                        // frame index equal to the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ") frame " << c.frame);
        env.FillCanvas(kBackground);
        EXPECT_EQ(s.DrawFrame(DRAW_PLAIN, c.x, c.y, c.frame), 0);
        ExpectCopied(s, c.dst, c.sx, c.sy + (c.frame == 1 ? 40 : 0));
    }
}

TEST(SpriteDrawTest, DrawFramePartMovesAndGrowsTheSourceOnly) {
    PictureEnv env;
    KvsSpriteSet set = NumberedSheet(64, 64);
    set.frames = {{0, 0, 8, 40, 40}};  // sheet rectangle (8, 0)-(48, 40)
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 0);

    struct Case {
        int x, left, top, right, bottom;
        PlatRect dst;
        int sx, sy;
    };
    const Case cases[] = {
        {100, 0, 0, 0, -10, {100, 100, 140, 130}, 8, 0},  // without its bottom 10 rows
        {100, 5, 3, 0, 0, {100, 100, 140, 140}, 13, 3},   // moved
        {100, 0, 0, -12, 0, {100, 100, 128, 140}, 8, 0},  // narrowed
        {-10, 0, 0, 0, -10, {0, 100, 30, 130}, 18, 0},    // clipped on the left as well
        {100, 0, 0, 20, 0, {}, 0, 0},                     // grown past the sheet: nothing
        {100, 0, 30, 0, 0, {}, 0, 0},                     // moved past the sheet: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")");
        env.FillCanvas(kBackground);
        EXPECT_EQ(s.DrawFramePart(DRAW_PLAIN, c.x, 100, c.left, c.top, c.right, c.bottom, 0), 0);
        ExpectCopied(s, c.dst, c.sx, c.sy);
    }
}

TEST(SpriteDrawTest, StretchingModesDoubleOrEnlargeTheDestination) {
    PictureEnv env;
    KvsSpriteSet set = NumberedSheet(4, 4);
    set.frames = {{0, 0, 0, 4, 4}};
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 0);

    env.FillCanvas(kBackground);
    s.DrawFrame(DRAW_DOUBLE, 10, 20, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(lpBuffer, 20 + x, 40 + y), At(s.GetSurface(), x / 2, y / 2));
    EXPECT_EQ(At(lpBuffer, 19, 40), kBackground);
    EXPECT_EQ(At(lpBuffer, 28, 40), kBackground);

    env.FillCanvas(kBackground);
    s.DrawFrame(DRAW_ENLARGED, 10, 20, 0);  // (7, 16)-(15, 24): 8 x 8 from 4 x 4
    EXPECT_EQ(At(lpBuffer, 7, 16), At(s.GetSurface(), 0, 0));
    EXPECT_EQ(At(lpBuffer, 14, 23), At(s.GetSurface(), 3, 3));
    EXPECT_EQ(At(lpBuffer, 6, 16), kBackground);
    EXPECT_EQ(At(lpBuffer, 15, 16), kBackground);
    EXPECT_EQ(At(lpBuffer, 7, 24), kBackground);

    // DrawFramePart has no stretching modes.
    env.FillCanvas(kBackground);
    s.DrawFramePart(DRAW_DOUBLE, 10, 20, 0, 0, 0, 0, 0);
    s.DrawFramePart(DRAW_ENLARGED, 10, 20, 0, 0, 0, 0, 0);
    s.DrawFrame(3, 10, 20, 0);  // not a mode
    ExpectCopied(s, {}, 0, 0);
}

class SpriteDrawFormatTest : public testing::TestWithParam<FormatCase> {
protected:
    PictureEnv env{GetParam().name};
};

TEST_P(SpriteDrawFormatTest, PlainModeIsKeyedOnlyWithTheFlag) {
    KvsSpriteSet set(2, 1);
    set.At(0, 0) = Rgb565(0, 0, 0);  // the top-left pixel: the key when asked for
    set.At(1, 0) = Rgb565(31, 0, 0);
    set.frames = {{0, 0, 0, 2, 1}};
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    const uint16_t red = Pixel(31, 0, 0);
    for (const uint32_t key : {0u, 1u}) {
        SCOPED_TRACE(key);
        Surface s("set.kvs", key);
        for (const bool part : {false, true}) {
            env.FillCanvas(kBackground);
            if (part)
                s.DrawFramePart(DRAW_PLAIN, 5, 5, 0, 0, 0, 0, 0);
            else
                s.DrawFrame(DRAW_PLAIN, 5, 5, 0);
            EXPECT_EQ(At(lpBuffer, 5, 5), key ? kBackground : 0);
            EXPECT_EQ(At(lpBuffer, 6, 5), red);
        }
        env.FillCanvas(kBackground);
        s.DrawFrame(DRAW_KEYED, 5, 5, 0);
        EXPECT_EQ(At(lpBuffer, 5, 5), key ? kBackground : 0);
    }
}

// The effect modes hand the clipped rectangles to the effects: each draw must equal a direct
// call of its effect with the rectangles worked out by hand.
TEST_P(SpriteDrawFormatTest, EffectModesPassTheClippedRectangles) {
    InitBlending();
    KvsSpriteSet set(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) set.At(x, y) = (x + y) % 5 == 0 ? 0 : Rgb565(x % 32, (y * 3) % 64, (x + y) % 32);
    set.frames = {{20, 20, 8, 40, 40}};  // sheet (8, 0)-(48, 40)
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 1);
    VideoSurface* v = s.GetSurface();

    // Drawn at (630, 100): destination (610, 80)-(650, 120) clipped to (610, 80)-(640, 120);
    // source (8, 0)-(38, 40).
    const PlatRect dst{610, 80, 640, 120};
    const PlatRect src{8, 0, 38, 40};
    struct Case {
        uint32_t mode;
        void (*direct)(const PlatRect&, const PlatRect&, VideoSurface*);
    };
    const Case cases[] = {
        {DRAW_ADDITIVE, [](const PlatRect& d, const PlatRect& r, VideoSurface* v) { AdditiveBlt(d, r, v); }},
        {DRAW_BRIGHTEN, [](const PlatRect& d, const PlatRect& r, VideoSurface* v) { BrightenBlt(d, r, v, lpBuffer); }},
        {DRAW_SCREEN,
         [](const PlatRect& d, const PlatRect& r, VideoSurface* v) { ScreenBlendBlt(v, lpBuffer, d.left, d.top, r); }},
        {DRAW_TRANSLUCENT,
         [](const PlatRect& d, const PlatRect& r, VideoSurface* v) { MaskedTranslucentBlt(d, r, v); }},
        {DRAW_TINT,
         [](const PlatRect& d, const PlatRect& r, VideoSurface* v) { TintBlt(lpBuffer, d.left, d.top, v, &r, 0, 13, 1); }},
        {DRAW_SHADOW,
         [](const PlatRect& d, const PlatRect& r, VideoSurface* v) { FlatShadowBlt(lpBuffer, d.left, d.top, v, r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A canvas of varied pixels, so blends show.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) At(lpBuffer, x, y) = static_cast<uint16_t>(0x1234 + x * 7 + y * 13);
        const std::vector<uint16_t> before = Snapshot();
        c.direct(dst, src, v);
        const std::vector<uint16_t> expected = Snapshot();
        Restore(before);
        s.DrawFrame(c.mode, 630, 100, 0);
        EXPECT_TRUE(Snapshot() == expected);
        // On BGR 565 the kernel library and the paired blitters (tint, shadow) draw nothing.
        const bool drawsOnBgr = c.mode != DRAW_SCREEN && c.mode != DRAW_TINT && c.mode != DRAW_SHADOW;
        if (GetParam().redShift != 0 || drawsOnBgr) {
            EXPECT_FALSE(Snapshot() == before);
        }

        Restore(before);
        if (c.mode == DRAW_TINT) continue;  // DrawFramePart rolls its tint (below)
        s.DrawFramePart(c.mode, 630, 100, 0, 0, 0, 0, 0);
        EXPECT_TRUE(Snapshot() == expected);
    }
}

// Draw mode 7 blends into the stage picture, not the canvas, with the clipped rectangles of the
// frame, exactly as a direct call of the effect does.
TEST_P(SpriteDrawFormatTest, ModeSevenDrawsIntoTheStagePicture) {
    KvsSpriteSet set(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) set.At(x, y) = (x + y) % 5 == 0 ? 0 : Rgb565(x % 32, (y * 3) % 64, (x + y) % 32);
    set.frames = {{20, 20, 8, 40, 40}};  // sheet (8, 0)-(48, 40)
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 1);

    static VideoSurface* picture = nullptr;
    static std::vector<int8_t> cells;
    static std::vector<const int8_t*> rows;
    cells.assign(100 * 80, 0);
    rows.clear();
    for (int y = 0; y < 80; ++y) rows.push_back(cells.data() + y * 100);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) cells[y * 100 + x] = (x / 3 + y / 4) % 2;  // scenery in front in stripes
    auto fillPicture = [](VideoSurface* p) {
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const uint16_t v = static_cast<uint16_t>(0x2345 + x * 11 + y * 17);
                std::memcpy(p->pixels + y * p->pitch + 2 * x, &v, 2);
            }
    };
    auto pixels = [](VideoSurface* p) {
        std::vector<uint16_t> out(100 * 80);
        for (int y = 0; y < 80; ++y) std::memcpy(&out[y * 100], p->pixels + y * p->pitch, 200);
        return out;
    };
    VideoSurface* direct = PlatCreateSurface(100, 80);
    picture = PlatCreateSurface(100, 80);
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(picture, nullptr);
    gStageScenery = [] { return StageScenery{SceneryMask{rows.data(), 100, 80}, picture, 0, 0}; };

    // Drawn at (90, 70): destination (70, 50)-(110, 90), which the effect cuts at the picture's
    // right and bottom edges; source (8, 0)-(48, 40).
    fillPicture(picture);
    fillPicture(direct);
    std::swap(picture, direct);
    MaskedTranslucentBltToStage(PlatRect{70, 50, 110, 90}, PlatRect{8, 0, 48, 40}, s.GetSurface());
    std::swap(picture, direct);
    env.FillCanvas(kBackground);
    const std::vector<uint16_t> canvas = Snapshot();
    const std::vector<uint16_t> untouched = pixels(picture);
    s.DrawFrame(DRAW_BEHIND_STAGE, 90, 70, 0);
    EXPECT_TRUE(pixels(picture) == pixels(direct));
    EXPECT_FALSE(pixels(picture) == untouched) << "the frame drew into the picture";
    EXPECT_TRUE(Snapshot() == canvas) << "the canvas is left alone";

    gStageScenery = nullptr;
    PlatReleaseSurface(picture);
    PlatReleaseSurface(direct);
    picture = nullptr;
}

TEST_P(SpriteDrawFormatTest, ShadowTouchingAnEdgeAtZeroVanishesInDrawFrameOnly) {
    if (GetParam().redShift == 0) GTEST_SKIP() << "the flat shadow draws nothing on BGR 565";
    KvsSpriteSet set(8, 8, Rgb565(31, 63, 31));
    set.frames = {{0, 0, 0, 8, 8}};
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 0);
    struct Case {
        int x, y;
        bool part, drawn;
    };
    for (const Case c : {Case{0, 10, false, false}, Case{10, 0, false, false}, Case{1, 1, false, true},
                         Case{0, 10, true, true}, Case{10, 0, true, true}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") part " << c.part);
        env.FillCanvas(Pixel(31, 31, 31));
        if (c.part)
            s.DrawFramePart(DRAW_SHADOW, c.x, c.y, 0, 0, 0, 0, 0);
        else
            s.DrawFrame(DRAW_SHADOW, c.x, c.y, 0);
        // The squashed shadow lies in the lower half of the sprite's box.
        EXPECT_EQ(At(lpBuffer, c.x + 2, c.y + 6) != Pixel(31, 31, 31), c.drawn);
        EXPECT_EQ(At(lpBuffer, c.x + 2, c.y + 1), Pixel(31, 31, 31));
    }
}

TEST_P(SpriteDrawFormatTest, DrawFramePartRollsTheTintOfMode32) {
    KvsSpriteSet set(4, 4, Rgb565(31, 63, 31));
    set.frames = {{0, 0, 0, 4, 4}};
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    Surface s("set.kvs", 0);
    const PlatRect rect{0, 0, 4, 4};
    for (const uint32_t seed : {1u, 77u}) {
        Srand(seed);
        const auto tint = static_cast<uint16_t>(Rand() % 65000);
        env.FillCanvas(kBackground);
        TintBlt(lpBuffer, 50, 60, s.GetSurface(), &rect, 0, tint, 1);
        const std::vector<uint16_t> expected = Snapshot();
        env.FillCanvas(kBackground);
        Srand(seed);
        s.DrawFramePart(DRAW_TINT, 50, 60, 0, 0, 0, 0, 0);
        EXPECT_TRUE(Snapshot() == expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SpriteDrawFormatTest, testing::ValuesIn(kFormats), FormatName);

// A frame table that points outside its sheet draws nothing in any mode, and reads and
// writes no memory outside the surfaces (the sanitizer build watches).
TEST(SpriteDrawTest, FramesOutsideTheirSheetDrawNothingInAnyMode) {
    PictureEnv env;
    InitBlending();
    KvsSpriteSet set(16, 16, Rgb565(31, 63, 31));
    set.frames = {
        {0, 0, 10, 16, 16},                  // past the right edge of the sheet
        {0, 0, -8, 16, 16},                  // before its left edge
        {0, 0, 0, -16, 16},                  // negative width
        {INT32_MIN, INT32_MIN, 0, 16, 16},   // offsets that overflow the position
        {0, 0, INT32_MAX, INT32_MAX, 16},    // edges that overflow 32 bits
    };
    ASSERT_TRUE(WriteKvs(env / "bad.kvs", set));
    Surface s("bad.kvs", 1);
    ASSERT_EQ(s.GetFrameCount(), 5u);
    for (uint32_t mode = 0; mode <= 40; ++mode) {
        for (uint32_t frame = 0; frame < 5; ++frame) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " frame " << frame);
            env.FillCanvas(kBackground);
            s.DrawFrame(mode, 100, 100, frame);
            s.DrawFramePart(mode, 100, 100, 0, 0, 0, 0, frame);
            s.DrawFramePart(mode, 100, 100, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, frame);
            EXPECT_TRUE(Snapshot() == std::vector<uint16_t>(640 * 480, kBackground));
        }
    }
}

}  // namespace
