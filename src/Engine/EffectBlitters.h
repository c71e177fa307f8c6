#pragma once
// The special-effect blitters: keyed alpha blends, brightening, the colour filter, shadows,
// the glass blend with colours sampled from the picture, tinted silhouettes, and the two
// operations that hand a block to the blend kernel library. They work on whole locked
// surfaces and do not clip: a block not wholly inside its surfaces draws nothing.
#include <cstdint>

#include "Platform/Video.h"

// alpha 0 to 256 (above: 256); pixels equal to key are left alone. Always 0.
int32_t KeyedAlphaBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect, uint16_t alpha,
                      uint16_t key);
int32_t KeyedAlphaBltPerPixel(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect,
                              uint16_t alpha, uint16_t key);
// Every channel of non-black source pixels doubled (saturating) over the destination block.
void BrightenBlt(PlatRect dstRect, PlatRect srcRect, VideoSurface* transimage, VideoSurface* dst);
// The source block, filtered by mode, to the top-left corner of tempScreen.
void ColorFilterBlt(uint32_t mode, PlatRect srcRect, VideoSurface* tempScreen, VideoSurface* src);
void ShadowBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect);
void FlatShadowBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, PlatRect srcRect);
void GlassBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect);
void GlassBltEx(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect);
void TintBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect, uint16_t key,
             uint16_t tint, int32_t skipKey);
void ScreenBlendBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect);
void KernelKeyedAlphaBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect, int32_t alpha,
                         uint16_t key);
