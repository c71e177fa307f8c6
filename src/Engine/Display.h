#pragma once
// The display: the 640x480 16-bit screen with one back buffer, the canvas every frame is
// drawn on, the detected pixel format, and the restore list walked after a display loss.
#include <cstdint>

#include "Platform/Video.h"

struct SFNODE;
struct PlatDisplay;
struct PlatImage;

// Every 16-bit routine branches on redShift: 11 = RGB 565, 10 = RGB 555, 0 = BGR 565.
struct PixelFormat16 {
    uint16_t greenShift;
    uint16_t redMask;
    uint16_t greenMask;
    uint16_t blueShift;
    uint16_t redShift;
    uint16_t blueMask;
    uint16_t greenMax;
    uint16_t halfMask;  // (pixel & halfMask) >> 1 halves every channel without carries
};

extern PlatDisplay* lpDD;
extern VideoSurface* lpPrimary;
extern VideoSurface* lpBackBuffer;
extern VideoSurface* lpBuffer;  // the 640x480 canvas
extern SFNODE* gSurfaceList;
extern PixelFormat16 gPixelFormat;

// The canvas and the screen, in pixels.
inline constexpr int32_t CANVAS_WIDTH = 640;
inline constexpr int32_t CANVAS_HEIGHT = 480;

// GDI's "no colour": stands for the surface's top-left pixel.
inline constexpr uint32_t CLR_INVALID = 0xFFFFFFFFu;

int InitDisplay(int width, int height, int bitsPerPixel);
void ShutdownDisplay();
void PresentFrame(int copyCanvas);
void ClearCanvas();
void RestoreSurfaces();
void ProbePixelFormat(VideoSurface* surface);
VideoSurface* LoadBitmapSurface(PlatDisplay* directDraw, const char* name, int width, int height);
int32_t ReloadBitmapSurface(VideoSurface* surface, const char* name);
// Stretches the bitmap rectangle (x, y, width, height; a width or height of 0 is the bitmap's
// own) over the whole surface, each 8-bit channel truncated to the surface's format.
int32_t CopyBitmapToSurface(VideoSurface* surface, const PlatImage* bitmap, int x, int y, int width, int height);
uint32_t MatchSurfaceColor(VideoSurface* surface, uint32_t colour);
int32_t SetSurfaceColorKey(VideoSurface* surface, uint32_t colour);
uint32_t ReadTopLeftPixel(VideoSurface* surface);
const char* DirectXErrorText(int32_t result);
