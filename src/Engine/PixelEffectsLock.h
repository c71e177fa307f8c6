#pragma once
// Locked views of 16-bit surfaces for the software effects: the memory pointer, the pitch and
// the surface's size, plus the bounds test every non-clipping effect makes once per call.
#include <cstdint>
#include <cstring>

#include "Platform/Video.h"

// What a lock hands back: pixel (0, 0), bytes per row and the size in pixels.
struct SurfaceDesc {
    uint8_t* bits;
    int32_t pitch;
    int32_t width;
    int32_t height;
};

// Clears a description before it is filled by a lock.
void InitSurfaceDesc(SurfaceDesc* desc);
// Locks a whole surface; false (and a cleared description) when the surface is null or the lock fails.
bool LockDesc(VideoSurface* surface, SurfaceDesc* desc);
void UnlockDesc(VideoSurface* surface);

// True when the w x h block at (x, y) lies wholly inside the described surface (w, h >= 0).
bool BlockInside(const SurfaceDesc& desc, int32_t x, int32_t y, int32_t w, int32_t h);

// Word access at any address: pixels are 16-bit, pairs 32-bit little-endian.
inline uint16_t LoadPixel(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void StorePixel(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline uint32_t LoadPair(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void StorePair(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint8_t* PixelAt(const SurfaceDesc& desc, int32_t x, int32_t y) {
    return desc.bits + static_cast<intptr_t>(y) * desc.pitch + static_cast<intptr_t>(x) * 2;
}
