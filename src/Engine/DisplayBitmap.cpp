// The Windows-bitmap helpers of the display: .bmp pictures copied into surfaces, and the
// colour-key value of a surface.
#include <bit>

#include "Engine/Display.h"
#include "Platform/Bitmap.h"
#include "Platform/Window.h"

namespace {

// An 8-bit channel truncated into its mask.
uint32_t Channel(uint8_t value, uint32_t mask) {
    // A channel the format lacks adds no bits. Without this check countr_zero would give 32 for
    // the empty mask, and a shift by 32 is undefined for a 32-bit value.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // The top bits of the value are kept: 200 under mask 0xF800 has 5 bits, so 200 >> 3 = 25, and
    // 25 << 11 gives 0xC800. A channel wider than 8 bits is filled from the top, with zeros below.
    const uint32_t scaled =
        bits <= 8 ? static_cast<uint32_t>(value) >> (8 - bits) : static_cast<uint32_t>(value) << (bits - 8);
    return (scaled << shift) & mask;
}

// The surface's own masks decide the layout, so one routine serves every channel order. With RGB
// 565 masks, (255, 128, 0) becomes 0xF800 | 0x0400 | 0 = 0xFC00.
uint16_t PixelFromRgb(const PlatPixelFormat& format, uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(Channel(r, format.redMask) | Channel(g, format.greenMask) |
                                 Channel(b, format.blueMask));
}

// Retries at once for as long as the surface is still drawing; any other failure goes back to the
// caller. Only PLAT_OK leaves the surface locked, and the caller must then unlock it.
int32_t LockWaiting(VideoSurface* surface, uint8_t** bits, int32_t* pitch) {
    int32_t result;
    do {
        result = PlatLockSurface(surface, bits, pitch);
    } while (result == PLAT_ERR_STILL_DRAWING);
    return result;
}

}  // namespace

VideoSurface* LoadBitmapSurface(PlatDisplay*, const char* name, int width, int height) {
    PlatImage image;
    if (name == nullptr || !PlatLoadBmpFile(name, image)) return nullptr;
    // A requested size of 0 is the bitmap's own; another size stretches the bitmap to it.
    VideoSurface* surface = PlatCreateSurface(width != 0 ? width : image.width, height != 0 ? height : image.height);
    if (surface == nullptr) return nullptr;
    CopyBitmapToSurface(surface, &image, 0, 0, 0, 0);
    return surface;
}

// The surface keeps its size and the picture is stretched to it again, so a surface first loaded
// at another size than its bitmap gets the same pixels back.
int32_t ReloadBitmapSurface(VideoSurface* surface, const char* name) {
    PlatImage image;
    if (name == nullptr || !PlatLoadBmpFile(name, image)) {
        PlatDebugOutput("handle is null\n");
        return PLAT_ERR_GENERIC;
    }
    const int32_t result = CopyBitmapToSurface(surface, &image, 0, 0, 0, 0);
    if (result != PLAT_OK) PlatDebugOutput("ddcopybitmap failed\n");
    return result;
}

int32_t CopyBitmapToSurface(VideoSurface* surface, const PlatImage* bitmap, int x, int y, int width, int height) {
    if (surface == nullptr || bitmap == nullptr) return PLAT_ERR_GENERIC;
    PlatRestoreSurface(surface);
    if (width == 0) width = bitmap->width;
    if (height == 0) height = bitmap->height;
    // Checked before the lock, so a refused rectangle leaves nothing to unlock. The last test
    // makes sure that rgb holds three bytes for every pixel the loop may read.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > bitmap->width || y + height > bitmap->height ||
        bitmap->rgb.size() < static_cast<std::size_t>(bitmap->width) * bitmap->height * 3) {
        return PLAT_ERR_INVALID_RECT;
    }
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    const int32_t result = LockWaiting(surface, &bits, &pitch);
    if (result != PLAT_OK) return result;
    // Nearest-neighbour stretch of the source rectangle over the whole surface.
    for (int32_t row = 0; row < surface->height; ++row) {
        // Since row stays below surface->height, sy stays below y + height: 100 source rows over
        // 200 surface rows map row 199 to 99. The 64-bit product cannot overflow.
        const int64_t sy = y + static_cast<int64_t>(row) * height / surface->height;
        // The pitch counts bytes and may exceed two bytes a pixel, so each row starts from it and
        // not from where the last one ended.
        auto* out = reinterpret_cast<uint16_t*>(bits + static_cast<std::size_t>(row) * pitch);
        for (int32_t col = 0; col < surface->width; ++col) {
            const int64_t sx = x + static_cast<int64_t>(col) * width / surface->width;
            const uint8_t* in = &bitmap->rgb[static_cast<std::size_t>((sy * bitmap->width + sx) * 3)];
            out[col] = PixelFromRgb(surface->format, in[0], in[1], in[2]);
        }
    }
    PlatUnlockSurface(surface);
    return PLAT_OK;
}

// For CLR_INVALID nothing is written and the pixel already there is the answer.
uint32_t MatchSurfaceColor(VideoSurface* surface, uint32_t colour) {
    if (surface == nullptr) return CLR_INVALID;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    // A GDI colour is 0x00BBGGRR; it is written into pixel (0,0) to learn its surface value.
    uint16_t saved = 0;
    bool written = false;
    if (colour != CLR_INVALID && LockWaiting(surface, &bits, &pitch) == PLAT_OK) {
        auto* first = reinterpret_cast<uint16_t*>(bits);
        saved = *first;
        *first = PixelFromRgb(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        written = true;
        PlatUnlockSurface(surface);
    }
    uint32_t value = CLR_INVALID;
    if (LockWaiting(surface, &bits, &pitch) == PLAT_OK) {
        // A 16-bit read is at most 0xFFFF, so CLR_INVALID can only mean that this lock failed.
        value = *reinterpret_cast<const uint16_t*>(bits);
        // Puts the picture's pixel back, but only if it was replaced; otherwise saved is still 0
        // and would overwrite it.
        if (written) *reinterpret_cast<uint16_t*>(bits) = saved;
        PlatUnlockSurface(surface);
    }
    return value;
}

int32_t SetSurfaceColorKey(VideoSurface* surface, uint32_t colour) {
    if (surface == nullptr) return PLAT_ERR_INVALID_PARAMS;
    // The colour is read through a lock; without it there is no key to set, and the lock's
    // failure is the result.
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    const int32_t locked = LockWaiting(surface, &bits, &pitch);
    if (locked != PLAT_OK) return locked;
    // MatchSurfaceColor takes its own locks, so this one is released first.
    PlatUnlockSurface(surface);
    const uint32_t key = MatchSurfaceColor(surface, colour);
    if (key == CLR_INVALID) return PLAT_ERR_GENERIC;
    PlatSetColorKey(surface, static_cast<uint16_t>(key));
    return PLAT_OK;
}

// A null surface or a failed lock gives 0, which is also the value of a black pixel.
uint32_t ReadTopLeftPixel(VideoSurface* surface) {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (surface == nullptr || LockWaiting(surface, &bits, &pitch) != PLAT_OK) return 0;
    const uint32_t value = *reinterpret_cast<const uint16_t*>(bits);
    PlatUnlockSurface(surface);
    return value;
}
