/*
 * Checks the display layer headless: pixel format detection, opening and closing, presenting,
 * recovery after a loss, bitmap loading and colour keys. The fixture picks a 16-bit format through
 * the environment, reloads the settings and opens the display, and its tests then work on the
 * globals this fills, such as lpBuffer and gPixelFormat. Each of those tests runs once per
 * FormatCase row, which holds the pixel values expected in that format.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Platform/Bitmap.h"
#include "Platform/Settings.h"
#include "Platform/Video.h"
#include "Platform/Window.h"
#include "TestSupport.h"

namespace {

// Pitch counts bytes and a pixel takes two, so (639, 479) on a 1280-byte pitch is at 479 * 1280 +
// 1278 = 614398. There is no bounds check, so x and y must lie inside the surface.
uint16_t Pixel(const VideoSurface* s, int x, int y) {
    uint16_t v;
    std::memcpy(&v, s->pixels + y * s->pitch + x * 2, 2);
    return v;
}

// A failed ASSERT returns from this helper only; the calling test carries on, marked as failed.
void Fill(VideoSurface* s, uint16_t value) { ASSERT_EQ(PlatFill(s, nullptr, value), PLAT_OK); }

TEST(ProbePixelFormat, DecidesByTheRedMask) {
    struct Case {
        uint32_t red, green, blue;
        // halfMask is all channel bits less the lowest of each, so a pixel masked with it can be
        // shifted right by one without a bit crossing into the next channel. For RGB 565 that is
        // 0xFFFF - 0x0821 = 0xF7DE.
        uint16_t redShift, greenShift, blueShift, greenMax, halfMask;
    };
    const Case cases[] = {
        {0xF800, 0x07E0, 0x001F, 11, 5, 0, 63, 0xF7DE},  // RGB 565
        {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 31, 0x7BDE},  // RGB 555
        {0x001F, 0x07E0, 0xF800, 0, 5, 11, 63, 0xF7DE},  // BGR 565
    };
    for (const Case& c : cases) {
        // Cleared for each case so that values left by the previous one cannot satisfy the checks.
        gPixelFormat = PixelFormat16{};
        VideoSurface surface;
        surface.format = PlatPixelFormat{c.red, c.green, c.blue, 16};
        ProbePixelFormat(&surface);
        EXPECT_EQ(gPixelFormat.redMask, c.red);
        EXPECT_EQ(gPixelFormat.greenMask, c.green);
        EXPECT_EQ(gPixelFormat.blueMask, c.blue);
        EXPECT_EQ(gPixelFormat.redShift, c.redShift);
        EXPECT_EQ(gPixelFormat.greenShift, c.greenShift);
        EXPECT_EQ(gPixelFormat.blueShift, c.blueShift);
        EXPECT_EQ(gPixelFormat.greenMax, c.greenMax);
        EXPECT_EQ(gPixelFormat.halfMask, c.halfMask) << std::hex << c.red;
    }
    // Another red mask keeps the shifts and green maximum; no description changes nothing.
    gPixelFormat = PixelFormat16{5, 0, 0, 0, 11, 0, 63, 0};
    VideoSurface odd;
    odd.format = PlatPixelFormat{0x0F00, 0x00F0, 0x000F, 16};
    ProbePixelFormat(&odd);
    EXPECT_EQ(gPixelFormat.redMask, 0x0F00);
    EXPECT_EQ(gPixelFormat.redShift, 11);
    EXPECT_EQ(gPixelFormat.greenMax, 63);
    // The half mask follows the masks even here: 0x0FFF without the low bits 0x0111.
    EXPECT_EQ(gPixelFormat.halfMask, 0x0EEE);
    ProbePixelFormat(nullptr);
    EXPECT_EQ(gPixelFormat.redMask, 0x0F00);
}

TEST(DirectXErrorText, KnownCodesAndTheFallback) {
    // For known codes only the difference from other texts is checked, not the wording.
    EXPECT_STRNE(DirectXErrorText(PLAT_ERR_SURFACE_LOST), "Unknow DirectX ResultHandle");
    EXPECT_STRNE(DirectXErrorText(PLAT_ERR_INVALID_RECT), DirectXErrorText(PLAT_ERR_GENERIC));
    EXPECT_STREQ(DirectXErrorText(12345), "Unknow DirectX ResultHandle");
}

struct FormatCase {
    const char* name;
    const char* setting;
    uint16_t redShift;
    // RGB 555 leaves bit 15 unused, so its white is 0x7FFF rather than 0xFFFF.
    uint16_t white;
    uint16_t red;     // (0xF8, 0, 0)
    // In RGB 565 the channels become 0x84 >> 3 = 16, 0x42 >> 2 = 16 and 0x21 >> 3 = 4, packed as
    // 0x8000 | 0x0200 | 0x0004 = 0x8204. RGB 555 cuts green to 8 instead, giving 0x4104.
    uint16_t sample;  // (0x84, 0x42, 0x21): each channel truncated
};

// The display opened headless in each 16-bit format.
class DisplayTest : public ::testing::TestWithParam<FormatCase> {
protected:
    // The variables must be set before the reload that picks them up, and the old display is
    // closed before its settings change. A failed ASSERT here skips the test body, but TearDown
    // still runs.
    void SetUp() override {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_PIXEL_FORMAT", GetParam().setting, 1);
        ShutdownDisplay();
        PlatReloadSettings();
        // The reload closed the windows; the display opens on a plain one.
        gMainWnd = PlatCreateWindow("Tavrenix", PlatDefWindowProc);
        ASSERT_NE(gMainWnd, nullptr);
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
    }
    // The format variable is removed before the reload so that later tests do not inherit it. The
    // reload closes the window, so the global pointer is dropped as well.
    void TearDown() override {
        ShutdownDisplay();
        unsetenv("TAVRENIX_PIXEL_FORMAT");
        PlatReloadSettings();
        gMainWnd = nullptr;
    }
    // A 24-bit bitmap: the first row white, red; the second the sample colour, near-black.
    std::string WriteBitmap() {
        PlatImage image;
        image.width = 2;
        image.height = 2;
        // The last pixel lies below one step in every channel (7 >> 3 = 0, 3 >> 2 = 0), so
        // truncation gives exactly 0 where rounding to nearest would not.
        image.rgb = {0xFF, 0xFF, 0xFF, 0xF8, 0, 0, 0x84, 0x42, 0x21, 0x07, 0x03, 0x07};
        const std::string path = (dir_ / "pic.bmp").string();
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(PlatWriteBmp24(path, image));
        return path;
    }

    testsupport::TempDir dir_;
};

TEST_P(DisplayTest, OpensTheCanvasInTheDisplayFormat) {
    EXPECT_EQ(gPixelFormat.redShift, GetParam().redShift);
    ASSERT_NE(lpBuffer, nullptr);
    EXPECT_EQ(lpBuffer->width, 640);
    EXPECT_EQ(lpBuffer->height, 480);
    EXPECT_EQ(lpBuffer->pitch, 1280);
    ASSERT_NE(gSurfaceList, nullptr);
    // A sentinel linked to itself is an empty ring: opening the display registers no surface.
    EXPECT_EQ(gSurfaceList->next, gSurfaceList);
    EXPECT_NE(lpPrimary, nullptr);
    EXPECT_NE(lpBackBuffer, nullptr);
}

// With copy the canvas is shown; without, the back buffer as the caller drew it.
TEST_P(DisplayTest, PresentFrameShowsCanvasOrBackBuffer) {
    // Different fills show which surface reached the primary, and checking opposite corners shows
    // that the whole frame was copied.
    Fill(lpBuffer, 0x1234);
    Fill(lpBackBuffer, 0x0F0F);
    PresentFrame(0);
    EXPECT_EQ(Pixel(lpPrimary, 0, 0), 0x0F0F);
    EXPECT_EQ(Pixel(lpPrimary, 639, 479), 0x0F0F);
    PresentFrame(1);
    EXPECT_EQ(Pixel(lpPrimary, 0, 0), 0x1234);
    EXPECT_EQ(Pixel(lpPrimary, 639, 479), 0x1234);
    ClearCanvas();
    EXPECT_EQ(Pixel(lpBuffer, 320, 240), 0);
}

// The flip that reports the loss restores every surface and drops the frame; bitmaps get
// their pictures back, other surfaces wait for the next frame's drawing.
TEST_P(DisplayTest, LossRestoresSurfacesAndDropsTheFrame) {
    // A size of 0, 0 keeps the picture's own dimensions.
    VideoSurface* bitmap = LoadBitmapSurface(lpDD, WriteBitmap().c_str(), 0, 0);
    ASSERT_NE(bitmap, nullptr);
    // The registered path is what lets a restore load the picture again; the empty one below
    // leaves its surface without a reload.
    RegisterSurface(bitmap, (dir_ / "pic.bmp").string());
    VideoSurface* plain = PlatCreateSurface(4, 4);
    RegisterSurface(plain, "");
    Fill(plain, 0x0505);
    // Wiped so that white found after the restore can only have come from the file.
    Fill(bitmap, 0);
    Fill(lpBuffer, 0x1111);
    PresentFrame(1);
    // The canvas now differs from the frame on show, so a dropped frame can be told from a
    // presented one.
    Fill(lpBuffer, 0x2222);

    PlatLoseDisplay();
    PresentFrame(1);
    EXPECT_EQ(Pixel(lpPrimary, 0, 0), 0x1111);  // not shown
    for (VideoSurface* s : {lpPrimary, lpBackBuffer, lpBuffer, bitmap, plain}) EXPECT_FALSE(PlatIsSurfaceLost(s));
    EXPECT_EQ(Pixel(bitmap, 0, 0), GetParam().white);
    EXPECT_EQ(Pixel(bitmap, 0, 1), GetParam().sample);
    EXPECT_EQ(Pixel(plain, 0, 0), 0x0505);
    // The loss costs one frame only: the same canvas is shown by the next call without being
    // redrawn.
    PresentFrame(1);
    EXPECT_EQ(Pixel(lpPrimary, 0, 0), 0x2222);

    // Unregistered before release, otherwise the surface list would still refer to a released
    // surface.
    UnregisterSurface(bitmap);
    UnregisterSurface(plain);
    PlatReleaseSurface(bitmap);
    PlatReleaseSurface(plain);
}

TEST_P(DisplayTest, ShutdownTwiceDoesNothingTheSecondTime) {
    ShutdownDisplay();
    EXPECT_EQ(lpDD, nullptr);
    EXPECT_EQ(lpPrimary, nullptr);
    EXPECT_EQ(lpBackBuffer, nullptr);
    EXPECT_EQ(lpBuffer, nullptr);
    EXPECT_EQ(gSurfaceList, nullptr);
    EXPECT_EQ(gBlendKernels, nullptr);
    ShutdownDisplay();
    EXPECT_EQ(lpDD, nullptr);
    // With the display closed both calls must cope with null surfaces. TearDown then shuts down
    // once more.
    PresentFrame(1);  // nothing to show, nothing to crash on
    ClearCanvas();
}

TEST_P(DisplayTest, BitmapChannelsAreTruncatedToTheDisplayFormat) {
    const std::string path = WriteBitmap();
    VideoSurface* s = LoadBitmapSurface(lpDD, path.c_str(), 0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 2);
    EXPECT_EQ(s->height, 2);
    EXPECT_EQ(Pixel(s, 0, 0), GetParam().white);
    EXPECT_EQ(Pixel(s, 1, 0), GetParam().red);
    EXPECT_EQ(Pixel(s, 0, 1), GetParam().sample);
    EXPECT_EQ(Pixel(s, 1, 1), 0);
    PlatReleaseSurface(s);

    // A requested size stretches the picture to it.
    s = LoadBitmapSurface(lpDD, path.c_str(), 4, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 4);
    // Each source pixel covers a 2 x 2 block, so (3, 1) comes from (1, 0) and (1, 3) from (0, 1).
    EXPECT_EQ(Pixel(s, 3, 1), GetParam().red);
    EXPECT_EQ(Pixel(s, 1, 3), GetParam().sample);
    PlatReleaseSurface(s);
}

TEST_P(DisplayTest, MissingOrBadBitmapsFail) {
    EXPECT_EQ(LoadBitmapSurface(lpDD, (dir_ / "none.bmp").c_str(), 0, 0), nullptr);
    // The signature is right but no valid header follows, so checking the first two bytes is not
    // enough to reject it.
    testsupport::WriteFile(dir_ / "bad.bmp", "BM not a bitmap");
    EXPECT_EQ(LoadBitmapSurface(lpDD, (dir_ / "bad.bmp").c_str(), 0, 0), nullptr);
    VideoSurface* s = PlatCreateSurface(2, 2);
    Fill(s, 0x4321);
    // A failed reload must leave the old pixels in place, as the next check shows.
    EXPECT_NE(ReloadBitmapSurface(s, (dir_ / "none.bmp").c_str()), PLAT_OK);
    EXPECT_EQ(Pixel(s, 0, 0), 0x4321);
    EXPECT_NE(CopyBitmapToSurface(s, nullptr, 0, 0, 0, 0), PLAT_OK);
    PlatImage image;
    image.width = image.height = 2;
    image.rgb.assign(12, 0xFF);
    // Column 1 plus width 2 reaches 3 in a bitmap 2 wide. The block below ends exactly at the
    // edge, 1 + 1 = 2, and is accepted.
    EXPECT_NE(CopyBitmapToSurface(s, &image, 1, 0, 2, 2), PLAT_OK);  // not inside the bitmap
    EXPECT_EQ(Pixel(s, 0, 0), 0x4321);
    EXPECT_EQ(CopyBitmapToSurface(s, &image, 1, 1, 1, 1), PLAT_OK);
    EXPECT_EQ(Pixel(s, 1, 1), GetParam().white);
    PlatReleaseSurface(s);
}

TEST_P(DisplayTest, ColorKeyComesFromTheTopLeftPixel) {
    VideoSurface* s = PlatCreateSurface(3, 2);
    Fill(s, 0x00AA);
    const PlatRect corner{0, 0, 1, 1};
    // Only the corner differs from the fill, so a key read from another pixel would come out as
    // 0x00AA.
    ASSERT_EQ(PlatFill(s, &corner, 0x7001), PLAT_OK);
    // CLR_INVALID asks for the colour already in the top left pixel instead of matching a given
    // one.
    EXPECT_EQ(MatchSurfaceColor(s, CLR_INVALID), 0x7001u);
    EXPECT_EQ(Pixel(s, 0, 0), 0x7001);
    // A GDI colour 0x00BBGGRR is matched through pixel (0,0), which is put back.
    EXPECT_EQ(MatchSurfaceColor(s, 0x00214284u), GetParam().sample);
    EXPECT_EQ(MatchSurfaceColor(s, 0x000000F8u), GetParam().red);
    EXPECT_EQ(Pixel(s, 0, 0), 0x7001);
    EXPECT_EQ(ReadTopLeftPixel(s), 0x7001u);
    EXPECT_EQ(SetSurfaceColorKey(s, CLR_INVALID), PLAT_OK);
    EXPECT_TRUE(s->hasColorKey);
    EXPECT_EQ(s->colorKey, 0x7001);
    // A surface that cannot be locked has no colour to give, and no key is set from it.
    s->lost = true;
    EXPECT_EQ(MatchSurfaceColor(s, CLR_INVALID), CLR_INVALID);
    EXPECT_EQ(ReadTopLeftPixel(s), 0u);
    // The earlier success left the flag set; clearing it lets the last check prove that the failed
    // call sets no key.
    s->hasColorKey = false;
    EXPECT_EQ(SetSurfaceColorKey(s, CLR_INVALID), PLAT_ERR_SURFACE_LOST);
    EXPECT_FALSE(s->hasColorKey);
    PlatReleaseSurface(s);
}

// The name becomes part of each test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Formats, DisplayTest,
                         ::testing::Values(FormatCase{"Rgb565", "565", 11, 0xFFFF, 0xF800, 0x8204},
                                           FormatCase{"Rgb555", "555", 10, 0x7FFF, 0x7C00, 0x4104},
                                           FormatCase{"Bgr565", "bgr565", 0, 0xFFFF, 0x001F, 0x2210}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
