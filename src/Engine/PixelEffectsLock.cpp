/*
 * Wraps locking so that pixel loops get a surface's memory and size as one record, usable from a
 * successful LockDesc until UnlockDesc.
 */
#include "Engine/PixelEffectsLock.h"

void InitSurfaceDesc(SurfaceDesc* desc) { *desc = SurfaceDesc{nullptr, 0, 0, 0}; }

bool LockDesc(VideoSurface* surface, SurfaceDesc* desc) {
    InitSurfaceDesc(desc);
    if (surface == nullptr) return false;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (PlatLockSurface(surface, &bits, &pitch) != PLAT_OK || bits == nullptr) return false;
    *desc = SurfaceDesc{bits, pitch, surface->width, surface->height};
    return true;
}

void UnlockDesc(VideoSurface* surface) {
    if (surface != nullptr) PlatUnlockSurface(surface);
}

bool BlockInside(const SurfaceDesc& desc, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (desc.bits == nullptr || w < 0 || h < 0 || x < 0 || y < 0) return false;
    // The sums are 64-bit: x = 2147483647 with w = 1 gives 2147483648 and fails, where 32 bits
    // would overflow.
    return static_cast<int64_t>(x) + w <= desc.width && static_cast<int64_t>(y) + h <= desc.height;
}
