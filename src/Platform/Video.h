#pragma once
// Video surfaces of the platform layer: plain zero-filled memory with a pitch,
// 16 bits per pixel in the display's format, with the copy rules the game relies on.
#include <cstdint>

struct PlatWindow;

// Right and bottom are exclusive.
struct PlatRect {
    int32_t left, top, right, bottom;
};

// Results of the video calls; 0 is success.
enum PlatResult : int32_t {
    PLAT_OK = 0,
    PLAT_ERR_GENERIC = -1,
    PLAT_ERR_INVALID_RECT = -2,
    PLAT_ERR_SURFACE_LOST = -3,
    PLAT_ERR_STILL_DRAWING = -4,
    PLAT_ERR_OUT_OF_MEMORY = -5,
    PLAT_ERR_NOT_LOCKED = -6,
    PLAT_ERR_INVALID_PARAMS = -7,
    PLAT_ERR_NO_DISPLAY = -8,
    PLAT_ERR_UNSUPPORTED = -9,
};

struct PlatPixelFormat {
    uint32_t redMask, greenMask, blueMask;
    int32_t bitsPerPixel;  // always 16
};

// Rows start on 64-byte boundaries (a cache line, and any vector width): the pitch is 2 x width
// rounded up to 64 bytes (the canvas: exactly 1280), and the pixels are 64-byte aligned, from
// a page boundary on surfaces of a page or more.
inline constexpr int32_t PLAT_ROW_ALIGN = 64;

struct VideoSurface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes per row, a multiple of PLAT_ROW_ALIGN
    uint8_t* pixels = nullptr;
    PlatPixelFormat format{};
    bool lost = false;
    bool hasColorKey = false;
    uint16_t colorKey = 0;
    int32_t lockCount = 0;
    // A screen buffer presented from the canvas shows the canvas's own pixels until either of
    // them is next written (PlatFlipFrom): the borrower's `pixels` are then the lender's, and
    // its own buffer waits in `ownPixels`. Every write through this layer (a lock, a copy or
    // fill into it, a flip) first gives each its own pixels again.
    VideoSurface* lender = nullptr;
    VideoSurface* borrower = nullptr;
    uint8_t* ownPixels = nullptr;
};

// A zero-filled surface in the display's format (the one TAVRENIX_PIXEL_FORMAT selects,
// also before a display is opened). Null when the size is not positive, a side exceeds
// 16384 pixels, the surface exceeds 256 MiB, or memory runs out.
VideoSurface* PlatCreateSurface(int32_t width, int32_t height);
void PlatReleaseSurface(VideoSurface* surface);

// The pixel format surfaces are created in: the display's, or the one
// TAVRENIX_PIXEL_FORMAT selects (565, 555, bgr565).
PlatPixelFormat PlatDisplayFormat();

int32_t PlatLockSurface(VideoSurface* surface, uint8_t** bits, int32_t* pitch);
int32_t PlatUnlockSurface(VideoSurface* surface);
int32_t PlatRestoreSurface(VideoSurface* surface);  // clears the lost mark
bool PlatIsSurfaceLost(const VideoSurface* surface);
void PlatSetColorKey(VideoSurface* surface, uint16_t key);

// Copies without stretching; a null rectangle is the whole source. A rectangle that is
// empty or not wholly inside its surface draws nothing and gives PLAT_ERR_INVALID_RECT.
int32_t PlatBltFast(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect,
                    bool useSourceKey);
// Nearest-neighbour stretching copy; null rectangles are whole surfaces.
int32_t PlatBlt(VideoSurface* dst, const PlatRect* dstRect, VideoSurface* src, const PlatRect* srcRect,
                bool useSourceKey);
// Fills a rectangle (null: the whole surface) with a 16-bit pixel value.
int32_t PlatFill(VideoSurface* dst, const PlatRect* rect, uint16_t color);

// The screen: 640x480 in a 16-bit format (RGB 565; TAVRENIX_PIXEL_FORMAT=565|555|bgr565),
// shown desktop-full-screen, letterboxed and nearest-neighbour scaled (TAVRENIX_WINDOWED=1: a window).
struct PlatDisplay;
PlatDisplay* PlatOpenDisplay(PlatWindow* window, int32_t width, int32_t height);
void PlatCloseDisplay(PlatDisplay* display);
VideoSurface* PlatPrimarySurface(PlatDisplay* display);
VideoSurface* PlatBackBuffer(PlatDisplay* display);
// Swaps front and back, shows the new front and waits for the next refresh (vsync, else a
// 60 Hz schedule; headless: advances the virtual clock by 16 ms and writes the dump).
// PLAT_ERR_SURFACE_LOST while the display is lost.
int32_t PlatFlip(PlatDisplay* display);
// The flip of a back buffer onto which the whole of `canvas` (the screen's size) was copied, but
// without the copy: the front then shows the canvas's pixels, the back holds the old front, and
// the canvas keeps its picture. Results as PlatFlip; a lost canvas shows the back buffer as it is.
int32_t PlatFlipFrom(PlatDisplay* display, VideoSurface* canvas);
// Marks the display and every surface lost (a test, or the scripted "lose-display").
void PlatLoseDisplay();
