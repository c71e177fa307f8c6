#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "Platform/Bitmap.h"
#include "Platform/Headless.h"
#include "Platform/Time.h"
#include "Platform/Video.h"
#include "Platform/Window.h"
#include "PlatformEnv.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

uint16_t Px(const VideoSurface* s, int x, int y) {
    uint16_t v;
    std::memcpy(&v, s->pixels + y * s->pitch + x * 2, 2);
    return v;
}

}  // namespace

TEST(VideoDisplay, FlipSwapsShowsAndAdvancesTheVirtualClock) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    PlatDisplay* d = PlatOpenDisplay(nullptr, 640, 480);
    ASSERT_NE(d, nullptr);
    VideoSurface* front = PlatPrimarySurface(d);
    VideoSurface* back = PlatBackBuffer(d);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(front->pitch, 1280);

    EXPECT_EQ(PlatTickCount(), 0u);
    PlatSleep(1000);  // waiting never blocks and never moves the clock
    EXPECT_EQ(PlatTickCount(), 0u);

    PlatFill(front, nullptr, 0x1111);
    PlatFill(back, nullptr, 0x2222);
    ASSERT_EQ(PlatFlip(d), PLAT_OK);
    EXPECT_EQ(Px(front, 639, 479), 0x2222);  // the drawn back buffer is shown
    EXPECT_EQ(Px(back, 0, 0), 0x1111);       // and the old front becomes the back buffer
    EXPECT_EQ(PlatTickCount(), 16u);
    ASSERT_EQ(PlatFlip(d), PLAT_OK);
    EXPECT_EQ(Px(front, 0, 0), 0x1111);
    EXPECT_EQ(PlatTickCount(), 32u);

    // A lost display refuses flips (nothing swapped, no time passes) until it is restored.
    PlatLoseDisplay();
    EXPECT_EQ(PlatFlip(d), PLAT_ERR_SURFACE_LOST);
    EXPECT_EQ(Px(front, 0, 0), 0x1111);
    EXPECT_EQ(PlatTickCount(), 32u);
    PlatRestoreSurface(front);
    EXPECT_EQ(PlatFlip(d), PLAT_ERR_SURFACE_LOST);  // the back buffer is still lost
    PlatRestoreSurface(back);
    EXPECT_EQ(PlatFlip(d), PLAT_OK);
    EXPECT_EQ(Px(front, 0, 0), 0x2222);
    EXPECT_EQ(PlatTickCount(), 48u);
    PlatCloseDisplay(d);
}

// Dumps are the shown picture, 24-bit, named by frame, and only for the listed frames.
TEST(VideoDisplay, DumpWritesTheShownPictureOfListedFrames) {
    testsupport::TempDir dir;
    for (const char* format : {"565", "555", "bgr565"}) {
        SCOPED_TRACE(format);
        fs::path out = dir / format;
        PlatformEnv env({{"TAVRENIX_HEADLESS", "1"},
                         {"TAVRENIX_PIXEL_FORMAT", format},
                         {"TAVRENIX_DUMP", out.string()},
                         {"TAVRENIX_DUMP_FRAMES", "2, 3"}});
        PlatDisplay* d = PlatOpenDisplay(nullptr, 640, 480);
        ASSERT_NE(d, nullptr);
        VideoSurface* back = PlatBackBuffer(d);
        const PlatPixelFormat f = back->format;
        for (int frame = 1; frame <= 3; ++frame) {
            PlatBeginFrame();
            PlatFill(back, nullptr, 0);
            PlatRect red{0, 0, 1, 1}, green{639, 0, 640, 1}, blue{0, 479, 1, 480}, grey{10, 10, 11, 11};
            PlatFill(back, &red, uint16_t(f.redMask));
            PlatFill(back, &green, uint16_t(f.greenMask));
            PlatFill(back, &blue, uint16_t(f.blueMask));
            // Half of every channel: the top bit only.
            auto top = [](uint32_t m) { return m & ~(m >> 1); };
            PlatFill(back, &grey, uint16_t(top(f.redMask) | top(f.greenMask) | top(f.blueMask)));
            PlatFlip(d);
            PlatEndFrame();
        }
        PlatCloseDisplay(d);
        EXPECT_FALSE(fs::exists(out / "frame-000001.bmp"));
        EXPECT_TRUE(fs::exists(out / "frame-000003.bmp"));
        std::string bytes = testsupport::ReadFile(out / "frame-000002.bmp");
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(uint8_t(bytes[28]), 24);  // bits per pixel
        PlatImage image;
        ASSERT_TRUE(PlatDecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 480);
        auto at = [&](int x, int y) {
            const uint8_t* p = &image.rgb[(size_t(y) * 640 + x) * 3];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(at(0, 0), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(at(639, 0), (std::array<int, 3>{0, 255, 0}));
        EXPECT_EQ(at(0, 479), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(at(5, 5), (std::array<int, 3>{0, 0, 0}));
        // 10000 (5 bits) and 100000 (6 bits) both widen to 132 (10000100, 10000010 -> 130).
        std::array<int, 3> g = at(10, 10);
        EXPECT_EQ(g[0], 132);
        EXPECT_EQ(g[2], 132);
        EXPECT_EQ(g[1], std::string(format) == "555" ? 132 : 130);
    }
}

// The windowed path through SDL, on its display-less driver: every pixel format gets a
// texture, and flips show and swap as in headless mode.
TEST(VideoDisplay, SdlPathOpensFlipsAndCloses) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const char* format : {"565", "555", "bgr565"}) {
        SCOPED_TRACE(format);
        PlatformEnv env({{"TAVRENIX_PIXEL_FORMAT", format}, {"TAVRENIX_WINDOWED", "1"}});
        PlatWindow* window = PlatCreateWindow("Tavrenix", nullptr);
        ASSERT_NE(window, nullptr);
        PlatShowWindow(window);
        PlatDisplay* d = PlatOpenDisplay(window, 640, 480);
        ASSERT_NE(d, nullptr);
        VideoSurface* back = PlatBackBuffer(d);
        PlatFill(back, nullptr, 0x1234);
        ASSERT_EQ(PlatFlip(d), PLAT_OK);
        EXPECT_EQ(Px(PlatPrimarySurface(d), 0, 0), 0x1234);
        ASSERT_EQ(PlatFlip(d), PLAT_OK);
        PlatLoseDisplay();
        EXPECT_EQ(PlatFlip(d), PLAT_ERR_SURFACE_LOST);
        PlatCloseDisplay(d);
    }
    unsetenv("SDL_VIDEODRIVER");
}

// Presenting the canvas shows it without copying it, and every buffer then holds what a copy
// into the back buffer and a flip would have left, whatever is written next and how.
TEST(VideoDisplay, FlipFromShowsTheCanvasAsACopyAndAFlipWould) {
    PlatformEnv env({{"TAVRENIX_HEADLESS", "1"}});
    PlatDisplay* d = PlatOpenDisplay(nullptr, 640, 480);
    ASSERT_NE(d, nullptr);
    VideoSurface* front = PlatPrimarySurface(d);
    VideoSurface* back = PlatBackBuffer(d);
    VideoSurface* canvas = PlatCreateSurface(640, 480);
    VideoSurface* picture = PlatCreateSurface(640, 480);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(picture, nullptr);
    PlatFill(picture, nullptr, 0x7777);
    PlatSetColorKey(picture, 0x7777);
    const PlatRect corner{0, 0, 8, 8};
    uint8_t* bits = nullptr;

    // Each way of writing next: the written surface changes, the other keeps its picture.
    const struct {
        const char* name;
        bool intoCanvas;
        std::function<void(VideoSurface*)> write;
        uint16_t writtenAt00, writtenAt99;
    } cases[] = {
        {"whole fill", true, [](VideoSurface* s) { PlatFill(s, nullptr, 0x0BBB); }, 0x0BBB, 0x0BBB},
        {"corner fill", true, [&](VideoSurface* s) { PlatFill(s, &corner, 0x0BBB); }, 0x0BBB, 0x0AAA},
        {"whole copy", true, [&](VideoSurface* s) { PlatBltFast(s, 0, 0, picture, nullptr, false); }, 0x7777, 0x7777},
        {"keyed copy", true, [&](VideoSurface* s) { PlatBltFast(s, 0, 0, picture, nullptr, true); }, 0x0AAA, 0x0AAA},
        {"stretch", true, [&](VideoSurface* s) { PlatBlt(s, nullptr, picture, &corner, false); }, 0x7777, 0x7777},
        {"lock", true, [&](VideoSurface* s) {
             PlatLockSurface(s, &bits, nullptr);
             bits[0] = 0xBB;
             bits[1] = 0x0B;
             PlatUnlockSurface(s);
         }, 0x0BBB, 0x0AAA},
        {"front fill", false, [&](VideoSurface* s) { PlatFill(s, &corner, 0x0BBB); }, 0x0BBB, 0x0AAA},
        {"front lock", false, [&](VideoSurface* s) {
             PlatLockSurface(s, &bits, nullptr);
             PlatUnlockSurface(s);
         }, 0x0AAA, 0x0AAA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatFill(canvas, nullptr, 0x0AAA);
        PlatFill(back, nullptr, 0x0CCC);
        ASSERT_EQ(PlatFlip(d), PLAT_OK);  // front 0x0CCC
        ASSERT_EQ(PlatFlipFrom(d, canvas), PLAT_OK);
        EXPECT_EQ(front->pixels, canvas->pixels);  // shown, not copied
        EXPECT_EQ(Px(front, 9, 9), 0x0AAA);
        EXPECT_EQ(Px(back, 9, 9), 0x0CCC);
        EXPECT_EQ(Px(canvas, 9, 9), 0x0AAA);
        VideoSurface* written = c.intoCanvas ? canvas : front;
        VideoSurface* other = c.intoCanvas ? front : canvas;
        c.write(written);
        EXPECT_NE(front->pixels, canvas->pixels);
        EXPECT_EQ(Px(written, 0, 0), c.writtenAt00);
        EXPECT_EQ(Px(written, 9, 9), c.writtenAt99);
        EXPECT_EQ(Px(other, 0, 0), 0x0AAA);
        EXPECT_EQ(Px(other, 639, 479), 0x0AAA);
        EXPECT_EQ(Px(back, 0, 0), 0x0CCC);
    }

    // The same canvas twice: both buffers show it. Then a flip of a drawn back buffer (the zoom)
    // shows that one, and the canvas's picture moves to the back.
    PlatFill(canvas, nullptr, 0x0111);
    ASSERT_EQ(PlatFlipFrom(d, canvas), PLAT_OK);
    ASSERT_EQ(PlatFlipFrom(d, canvas), PLAT_OK);
    EXPECT_EQ(Px(front, 5, 5), 0x0111);
    EXPECT_EQ(Px(back, 5, 5), 0x0111);
    PlatFill(back, nullptr, 0x0222);
    ASSERT_EQ(PlatFlip(d), PLAT_OK);
    EXPECT_EQ(Px(front, 5, 5), 0x0222);
    EXPECT_EQ(Px(back, 5, 5), 0x0111);
    ASSERT_EQ(PlatFlipFrom(d, canvas), PLAT_OK);
    EXPECT_EQ(Px(back, 5, 5), 0x0222);
    PlatFill(back, nullptr, 0x0333);  // the back buffer is nobody's but its own
    EXPECT_EQ(Px(front, 5, 5), 0x0111);
    EXPECT_EQ(Px(canvas, 5, 5), 0x0111);

    // A lost display refuses; a canvas released while shown leaves the front its picture.
    PlatLoseDisplay();
    EXPECT_EQ(PlatFlipFrom(d, canvas), PLAT_ERR_SURFACE_LOST);
    for (VideoSurface* s : {front, back, canvas}) PlatRestoreSurface(s);
    ASSERT_EQ(PlatFlipFrom(d, canvas), PLAT_OK);
    PlatReleaseSurface(canvas);
    EXPECT_EQ(Px(front, 639, 479), 0x0111);
    PlatReleaseSurface(picture);
    PlatCloseDisplay(d);
}
