// Video surfaces: plain memory, colour keys, the two copies and the fill, with the rectangle
// rules of a blitter without a clipper (anything not wholly inside draws nothing).
#include "Platform/Video.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Platform/BlitRows.h"
#include "Platform/Settings.h"
#include "Platform/Internal.h"

namespace {

// Far above any picture of the game (stage pictures reach a few thousand pixels a side),
// small enough that a corrupt size in a file cannot ask for gigabytes.
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxBytes = int64_t(256) << 20;
constexpr int64_t kPage = 4096;

std::unordered_set<VideoSurface*>& LiveSurfaces() {
    static std::unordered_set<VideoSurface*> surfaces;
    return surfaces;
}

bool Valid(const PlatRect& r, const VideoSurface* s) {
    return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= s->width &&
           r.bottom <= s->height;
}

PlatRect Whole(const VideoSurface* s) { return PlatRect{0, 0, s->width, s->height}; }

bool Overlap(const VideoSurface* a, const PlatRect& ra, const VideoSurface* b, const PlatRect& rb) {
    return a == b && ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom && rb.top < ra.bottom;
}

uint16_t* Row(VideoSurface* s, int32_t y) { return reinterpret_cast<uint16_t*>(s->pixels + int64_t(y) * s->pitch); }
const uint16_t* Row(const VideoSurface* s, int32_t y) {
    return reinterpret_cast<const uint16_t*>(s->pixels + int64_t(y) * s->pitch);
}

// The source rectangle of an overlapping copy, taken aside first so that the result is as if
// the source were read before anything was written.
struct SourceView {
    const uint8_t* base;
    int64_t pitch;
    std::vector<uint16_t> copy;

    SourceView(const VideoSurface* src, const PlatRect& r, bool takeAside) {
        if (!takeAside) {
            base = src->pixels + int64_t(r.top) * src->pitch + int64_t(r.left) * 2;
            pitch = src->pitch;
            return;
        }
        int32_t w = r.right - r.left, h = r.bottom - r.top;
        copy.resize(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y) std::memcpy(&copy[size_t(y) * w], Row(src, r.top + y) + r.left, size_t(w) * 2);
        base = reinterpret_cast<const uint8_t*>(copy.data());
        pitch = int64_t(w) * 2;
    }
    const uint16_t* RowAt(int32_t y) const { return reinterpret_cast<const uint16_t*>(base + y * pitch); }
};

// The column table of the last stretch, kept so that a stretch a frame allocates nothing.
std::vector<int32_t>& StretchColumns() {
    static std::vector<int32_t> columns;
    return columns;
}

// d[i] = s[col[i]] for n pixels, four at a time.
void GatherRow(uint16_t* __restrict d, const uint16_t* __restrict s, const int32_t* __restrict col, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint16_t a = s[col[i]], b = s[col[i + 1]], c = s[col[i + 2]], e = s[col[i + 3]];
        d[i] = a;
        d[i + 1] = b;
        d[i + 2] = c;
        d[i + 3] = e;
    }
    for (; i < n; ++i) d[i] = s[col[i]];
}

}  // namespace

PlatPixelFormat PlatFormatFor(PlatFormatChoice choice) {
    switch (choice) {
        case PlatFormatChoice::Rgb555: return PlatPixelFormat{0x7C00, 0x03E0, 0x001F, 16};
        case PlatFormatChoice::Bgr565: return PlatPixelFormat{0x001F, 0x07E0, 0xF800, 16};
        case PlatFormatChoice::Rgb565: break;
    }
    return PlatPixelFormat{0xF800, 0x07E0, 0x001F, 16};
}

PlatPixelFormat PlatDisplayFormat() { return PlatFormatFor(PlatGetSettings().pixelFormat); }

namespace {

// Zero-filled pixels for a surface: 64-byte aligned, page aligned from a page on, so that row
// copies and the vector kernels run at full speed (a copy between buffers that differ by a few
// bytes modulo a page runs much slower on current processors).
uint8_t* AllocatePixels(int64_t bytes) {
    const size_t align = bytes >= kPage ? size_t(kPage) : size_t(PLAT_ROW_ALIGN);
    const size_t size = (size_t(bytes) + align - 1) & ~(align - 1);
    auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(align, size));
    if (pixels) std::memset(pixels, 0, size);
    return pixels;
}

int64_t SurfaceBytes(const VideoSurface* s) { return int64_t(s->pitch) * s->height; }

void Unshare(VideoSurface* borrower, bool copyPicture) {
    VideoSurface* lender = borrower->lender;
    if (copyPicture) std::memcpy(borrower->ownPixels, lender->pixels, size_t(SurfaceBytes(lender)));
    borrower->pixels = borrower->ownPixels;
    borrower->ownPixels = nullptr;
    borrower->lender = nullptr;
    lender->borrower = nullptr;
}

// Back-links of a surface after its sharing fields moved to it.
void Relink(VideoSurface* s) {
    if (s->lender) s->lender->borrower = s;
    if (s->borrower) s->borrower->lender = s;
}

}  // namespace

VideoSurface* PlatCreateSurface(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    int64_t pitch = (int64_t(width) * 2 + PLAT_ROW_ALIGN - 1) & ~int64_t(PLAT_ROW_ALIGN - 1);
    int64_t bytes = pitch * int64_t(height);
    if (bytes > kMaxBytes) return nullptr;
    uint8_t* pixels = AllocatePixels(bytes);
    if (!pixels) return nullptr;
    auto* s = new VideoSurface;
    s->width = width;
    s->height = height;
    s->pitch = int32_t(pitch);
    s->pixels = pixels;
    s->format = PlatDisplayFormat();
    LiveSurfaces().insert(s);
    return s;
}

void PlatReleaseSurface(VideoSurface* surface) {
    if (!surface) return;
    PlatPrepareWrite(surface, true);
    LiveSurfaces().erase(surface);
    std::free(surface->pixels);
    delete surface;
}

void PlatMarkAllSurfacesLost() {
    for (VideoSurface* s : LiveSurfaces()) s->lost = true;
}

void PlatSwapSurfacePixels(VideoSurface* a, VideoSurface* b) {
    std::swap(a->pixels, b->pixels);
    std::swap(a->ownPixels, b->ownPixels);
    std::swap(a->lender, b->lender);
    std::swap(a->borrower, b->borrower);
    Relink(a);
    Relink(b);
}

void PlatPrepareWrite(VideoSurface* surface, bool replacesAll) {
    if (surface->lender) {
        Unshare(surface, !replacesAll);
    } else if (VideoSurface* borrower = surface->borrower) {
        // The borrower keeps the shared buffer, which holds its picture; the lender takes the
        // borrower's own.
        surface->pixels = borrower->ownPixels;
        borrower->ownPixels = nullptr;
        borrower->lender = nullptr;
        surface->borrower = nullptr;
        if (!replacesAll) std::memcpy(surface->pixels, borrower->pixels, size_t(SurfaceBytes(surface)));
    }
}

void PlatSharePixels(VideoSurface* lender, VideoSurface* borrower) {
    PlatPrepareWrite(borrower, true);
    if (lender->borrower) PlatPrepareWrite(lender->borrower, false);
    if (lender->lender) PlatPrepareWrite(lender, false);
    borrower->ownPixels = borrower->pixels;
    borrower->pixels = lender->pixels;
    borrower->lender = lender;
    lender->borrower = borrower;
}

int32_t PlatLockSurface(VideoSurface* surface, uint8_t** bits, int32_t* pitch) {
    if (!surface || !bits) return PLAT_ERR_INVALID_PARAMS;
    if (surface->lost) return PLAT_ERR_SURFACE_LOST;
    PlatPrepareWrite(surface, false);  // a lock may write
    ++surface->lockCount;
    *bits = surface->pixels;
    if (pitch) *pitch = surface->pitch;
    return PLAT_OK;
}

int32_t PlatUnlockSurface(VideoSurface* surface) {
    if (!surface) return PLAT_ERR_INVALID_PARAMS;
    if (surface->lockCount <= 0) return PLAT_ERR_NOT_LOCKED;
    --surface->lockCount;
    return PLAT_OK;
}

int32_t PlatRestoreSurface(VideoSurface* surface) {
    if (!surface) return PLAT_ERR_INVALID_PARAMS;
    surface->lost = false;
    return PLAT_OK;
}

bool PlatIsSurfaceLost(const VideoSurface* surface) { return surface && surface->lost; }

void PlatSetColorKey(VideoSurface* surface, uint16_t key) {
    if (!surface) return;
    surface->hasColorKey = true;
    surface->colorKey = key;
}

int32_t PlatBltFast(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect,
                    bool useSourceKey) {
    if (!dst || !src || !dst->pixels || !src->pixels) return PLAT_ERR_INVALID_PARAMS;
    PlatRect sr = srcRect ? *srcRect : Whole(src);
    if (!Valid(sr, src)) return PLAT_ERR_INVALID_RECT;
    int32_t w = sr.right - sr.left, h = sr.bottom - sr.top;
    // In 64 bits: x + w must not wrap for a position near the 32-bit limit.
    if (x < 0 || y < 0 || int64_t(x) + w > dst->width || int64_t(y) + h > dst->height) return PLAT_ERR_INVALID_RECT;
    if (dst->lost || src->lost) return PLAT_ERR_SURFACE_LOST;
    PlatRect dr{x, y, x + w, y + h};
    bool keyed = useSourceKey && src->hasColorKey;
    PlatPrepareWrite(dst, !keyed && w == dst->width && h == dst->height);

    // Whole rows of two surfaces without padding are one run of memory: one call does it all.
    bool oneRun = w == src->width && w == dst->width && src->pitch == w * 2 && dst->pitch == w * 2 && dst != src;
    if (oneRun) {
        const uint16_t* s = Row(src, sr.top);
        uint16_t* d = Row(dst, y);
        if (keyed) CopyRowKeyed(d, s, w * h, src->colorKey);
        else std::memcpy(d, s, size_t(w) * h * 2);
        return PLAT_OK;
    }
    if (!keyed) {
        // memmove per row, walking upwards when the destination lies below an overlapping source.
        bool upwards = dst == src && y > sr.top;
        for (int32_t i = 0; i < h; ++i) {
            int32_t r = upwards ? h - 1 - i : i;
            std::memmove(Row(dst, y + r) + x, Row(src, sr.top + r) + sr.left, size_t(w) * 2);
        }
        return PLAT_OK;
    }
    SourceView view(src, sr, Overlap(dst, dr, src, sr));
    CopyRowsKeyed(reinterpret_cast<uint8_t*>(Row(dst, y) + x), dst->pitch, reinterpret_cast<const uint8_t*>(view.RowAt(0)),
                  view.pitch, w, h, src->colorKey);
    return PLAT_OK;
}

int32_t PlatBlt(VideoSurface* dst, const PlatRect* dstRect, VideoSurface* src, const PlatRect* srcRect,
                bool useSourceKey) {
    if (!dst || !src || !dst->pixels || !src->pixels) return PLAT_ERR_INVALID_PARAMS;
    PlatRect sr = srcRect ? *srcRect : Whole(src);
    PlatRect dr = dstRect ? *dstRect : Whole(dst);
    if (!Valid(sr, src) || !Valid(dr, dst)) return PLAT_ERR_INVALID_RECT;
    int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    if (sw == dw && sh == dh) return PlatBltFast(dst, dr.left, dr.top, src, &sr, useSourceKey);
    if (dst->lost || src->lost) return PLAT_ERR_SURFACE_LOST;

    bool keyed = useSourceKey && src->hasColorKey;
    uint16_t key = src->colorKey;
    PlatPrepareWrite(dst, !keyed && dw == dst->width && dh == dst->height);
    SourceView view(src, sr, Overlap(dst, dr, src, sr));
    // Nearest neighbour, sampling at pixel centres: destination pixel i reads source pixel
    // ((2i + 1) * sw) / (2 dw), so an integer enlargement repeats every pixel equally. The
    // columns are worked out once a call; each row is then a gather through that table.
    std::vector<int32_t>& columns = StretchColumns();
    columns.resize(size_t(dw));
    for (int32_t i = 0; i < dw; ++i) columns[size_t(i)] = int32_t((int64_t(2 * i + 1) * sw) / (int64_t(2) * dw));
    const int32_t* col = columns.data();
    int32_t lastSy = -1;
    for (int32_t j = 0; j < dh; ++j) {
        int32_t sy = int32_t((int64_t(2 * j + 1) * sh) / (int64_t(2) * dh));
        uint16_t* d = Row(dst, dr.top + j) + dr.left;
        if (!keyed && sy == lastSy) {
            // An enlarged row repeats the one above it.
            std::memcpy(d, Row(dst, dr.top + j - 1) + dr.left, size_t(dw) * 2);
            continue;
        }
        lastSy = sy;
        const uint16_t* s = view.RowAt(sy);
        if (keyed) {
            for (int32_t i = 0; i < dw; ++i) {
                uint16_t p = s[col[i]];
                if (p != key) d[i] = p;
            }
        } else {
            GatherRow(d, s, col, dw);
        }
    }
    return PLAT_OK;
}

int32_t PlatFill(VideoSurface* dst, const PlatRect* rect, uint16_t color) {
    if (!dst || !dst->pixels) return PLAT_ERR_INVALID_PARAMS;
    PlatRect r = rect ? *rect : Whole(dst);
    if (!Valid(r, dst)) return PLAT_ERR_INVALID_RECT;
    if (dst->lost) return PLAT_ERR_SURFACE_LOST;
    PlatPrepareWrite(dst, r.right - r.left == dst->width && r.bottom - r.top == dst->height);
    for (int32_t y = r.top; y < r.bottom; ++y) std::fill_n(Row(dst, y) + r.left, r.right - r.left, color);
    return PLAT_OK;
}
