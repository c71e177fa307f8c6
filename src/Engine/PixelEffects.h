#pragma once
// The pixel effects core: a saturating additive blend, translucency masked by the stage's
// back-map, the table-driven pulsing fade and the cross-fade of a picture over a background.
// The kernels take the channel layout from the canvas's own masks, so all three 16-bit
// formats work; InitBlending also creates the blend kernel library object.
#include <cstdint>

#include "Engine/PixelEffectsLock.h"
#include "Engine/StageScenery.h"
#include "Platform/Video.h"

class BlendKernels;

// A pixel format record as the display reports it (only what the analysis reads).
struct BlendFormatRecord {
    uint32_t size;  // 32
    uint32_t flags;
    uint32_t bitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
    uint32_t reserved;
};
inline constexpr uint32_t BLEND_FORMAT_RGB = 0x40;

// The canvas's channel layout, written by AnalyseBlendFormat.
extern uint32_t gRedMask, gGreenMask, gBlueMask;
extern uint32_t gRedShift, gGreenShift, gBlueShift;
extern uint32_t gRedMax, gGreenMax, gBlueMax;

extern uint8_t* gFadeTable;       // 256 rows of gFadeTableWidth bytes: row[v] = v x level / 255 rounded
extern uint32_t gFadeTableWidth;  // 32 on RGB 555, 64 on RGB 565 and BGR 565
extern double gTranslucentAlpha;  // sprite weight of MaskedTranslucentBlt, in 256ths
extern double gFadeLevel;
extern double gFadeRate;
extern double gCrossFadeLevel;
extern double gCrossFadeRate;
extern BlendKernels* gBlendKernels;  // null on BGR 565

int InitBlending();
int AnalyseBlendFormat(const BlendFormatRecord* format);

// Destination and source rectangles: the block has the destination's size; the source
// rectangle's right and bottom are not read.
void AdditiveBlt(PlatRect dst, PlatRect src, VideoSurface* surface);
// Both read the stage's mask, picture and camera through CurrentStageScenery.
void MaskedTranslucentBlt(PlatRect dst, PlatRect src, VideoSurface* surface);
void MaskedTranslucentBltToStage(PlatRect dst, PlatRect src, VideoSurface* surface);
// 1 when the level reached a bound in this call, else 0.
int PulseFade(VideoSurface* surface);
int PulseFadeRect(PlatRect src, PlatRect dst, VideoSurface* surface, double* level, double* rate);
int CrossFade(int32_t x, int32_t y, VideoSurface* background, VideoSurface* picture, PlatRect pictureRect,
              uint8_t fixedLevel);

// Kernels over locked memory; each returns 0 at once on a zero width or height, else 1.
int AdditiveKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx, int32_t sy,
                   int32_t w, int32_t h);
// The mask is read at (maskX + i, maskY + j) for block pixel (i, j); outside it the cell is 0.
int MaskedTranslucentKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, const SceneryMask& mask, int32_t maskX, int32_t maskY,
                            int32_t alpha);
int MaskedTranslucentKernel70(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx,
                              int32_t sy, int32_t w, int32_t h, const SceneryMask& mask, int32_t maskX,
                              int32_t maskY);
int FadeKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx, int32_t sy,
               int32_t w, int32_t h, int32_t level);
int CrossFadeKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& picture, int32_t px, int32_t py,
                    const SurfaceDesc& background, int32_t bx, int32_t by, int32_t w, int32_t h, int32_t level);

void CopyRows(uint8_t* dst, int32_t dstPitch, const uint8_t* src, int32_t srcPitch, uint32_t bytesPerRow,
              uint32_t rows);
uint32_t CountBits(uint32_t value);
int32_t LowestBitIndex(uint32_t value);
