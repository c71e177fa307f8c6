#include "Engine/EffectBlitters.h"

#include <algorithm>
#include <optional>

#include "Engine/AppShell.h"
#include "Engine/BlendKernels.h"
#include "Engine/Display.h"
#include "Engine/PixelEffects.h"
#include "Engine/PixelEffectsLock.h"

namespace {

// The paired family's fixed layout of RGB 555 and RGB 565.
struct PairFormat {
    uint32_t halfMask;  // one pixel's; the pair's is repeated in both halves
    uint32_t redShift;
    uint32_t greenMax;  // 31 or 63
};

constexpr PairFormat kPair555{0x7BDE, 10, 31};
constexpr PairFormat kPair565{0xF7DE, 11, 63};

// The format of this call; empty on BGR 565, where the paired family draws nothing.
std::optional<PairFormat> CurrentPairFormat() {
    if (gPixelFormat.redShift == 10) return kPair555;
    if (gPixelFormat.redShift == 11) return kPair565;
    return std::nullopt;
}

inline uint16_t Half(uint16_t p, const PairFormat& f) { return static_cast<uint16_t>((p & f.halfMask) >> 1); }
inline uint16_t Lo(uint32_t w) { return static_cast<uint16_t>(w); }
inline uint16_t Hi(uint32_t w) { return static_cast<uint16_t>(w >> 16); }
inline uint32_t Join(uint16_t lo, uint16_t hi) { return lo | (static_cast<uint32_t>(hi) << 16); }

// Locks source then destination and checks that the w x h source block at (sx, sy) and the
// destination block at (dx, dy) lie inside them. On false nothing stays locked.
struct LockedPair {
    VideoSurface* source;
    VideoSurface* target;
    SurfaceDesc src{};
    SurfaceDesc dst{};
    bool locked = false;

    LockedPair(VideoSurface* s, VideoSurface* t) : source(s), target(t) {
        if (!LockDesc(source, &src)) return;
        if (!LockDesc(target, &dst)) {
            UnlockDesc(source);
            return;
        }
        locked = true;
    }
    ~LockedPair() {
        if (!locked) return;
        UnlockDesc(target);
        UnlockDesc(source);
    }
    LockedPair(const LockedPair&) = delete;
    LockedPair& operator=(const LockedPair&) = delete;
};

// The paired skeleton: an odd first column alone, then pairs of pixels as 32-bit words.
// Source rows advance by srcRowStep rows, so the flat shadow reads every second row.
template <typename Rule>
void PairedRows(const SurfaceDesc& dst, int32_t x, int32_t y, const SurfaceDesc& src, int32_t left, int32_t top,
                int32_t w, int32_t rows, int32_t srcRowStep, const Rule& rule) {
    const bool odd = (w & 1) != 0;
    const int32_t pairs = w / 2;
    for (int32_t j = 0; j < rows; ++j) {
        const uint8_t* s = PixelAt(src, left, top + j * srcRowStep);
        uint8_t* d = PixelAt(dst, x, y + j);
        if (odd) {
            StorePixel(d, rule.One(LoadPixel(s), LoadPixel(d)));
            s += 2;
            d += 2;
        }
        for (int32_t i = 0; i < pairs; ++i, s += 4, d += 4) StorePair(d, rule.Pair(LoadPair(s), LoadPair(d)));
    }
}

// ---- Keyed alpha -------------------------------------------------------------------------

struct AlphaRuleBase {
    PairFormat format;
    int32_t alpha;  // 0 to 256
    uint16_t key;

    // d + floor(alpha x (s - d) / 256) per channel.
    uint16_t Blend(uint16_t s, uint16_t d) const {
        const uint32_t shifts[3] = {0, 5, format.redShift};
        const uint32_t maxima[3] = {31, format.greenMax, 31};
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const int32_t sc = (s >> shifts[c]) & maxima[c];
            const int32_t dc = (d >> shifts[c]) & maxima[c];
            const int32_t v = dc + ((alpha * (sc - dc)) >> 8);  // arithmetic shift: the floor
            out |= static_cast<uint32_t>(v) << shifts[c];
        }
        return static_cast<uint16_t>(out);
    }
    uint16_t One(uint16_t s, uint16_t d) const { return s == key ? d : Blend(s, d); }
};

struct KeyedAlphaRule : AlphaRuleBase {
    // Both pixels at once, a 32-bit word per channel, biased by 64 so no half borrows.
    uint32_t PairBlend(uint32_t s, uint32_t d) const {
        const uint32_t shifts[3] = {0, 5, format.redShift};
        const uint32_t lanes[3] = {0x001F001F, format.greenMax == 63 ? 0x003F003Fu : 0x001F001Fu, 0x001F001F};
        const uint32_t a = static_cast<uint32_t>(alpha);
        const uint32_t q = (a / 4) | ((a / 4) << 16);
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t sc = (s >> shifts[c]) & lanes[c];
            const uint32_t dc = (d >> shifts[c]) & lanes[c];
            const uint32_t l = ((a * (sc + 0x00400040u - dc)) >> 8) + dc - q;
            out |= (l & lanes[c]) << shifts[c];
        }
        return out;
    }
    uint32_t Pair(uint32_t s, uint32_t d) const {
        const bool keyLo = Lo(s) == key, keyHi = Hi(s) == key;
        if (keyLo && keyHi) return d;
        const uint32_t b = PairBlend(s, d);
        return Join(keyLo ? Lo(d) : Lo(b), keyHi ? Hi(d) : Hi(b));
    }
};

struct KeyedAlphaPerPixelRule : AlphaRuleBase {
    uint32_t Pair(uint32_t s, uint32_t d) const {
        if (Lo(s) == key && Hi(s) == key) return d;
        return Join(One(Lo(s), Lo(d)), One(Hi(s), Hi(d)));
    }
};

template <typename Rule>
int32_t KeyedAlpha(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect r, uint16_t alpha,
                   uint16_t key) {
    LockedPair lock(src, dst);
    if (!lock.locked) return 0;
    const auto format = CurrentPairFormat();
    if (!format) return 0;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return 0;
    Rule rule{};
    rule.format = *format;
    rule.alpha = std::min<int32_t>(alpha, 256);
    rule.key = key;
    PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, rule);
    return 0;
}

// ---- Shadows, glass and tint -------------------------------------------------------------

struct ShadowRule {
    PairFormat format;
    uint16_t One(uint16_t s, uint16_t d) const { return s != 0 ? Half(d, format) : d; }
    uint32_t Pair(uint32_t s, uint32_t d) const { return Join(One(Lo(s), Lo(d)), One(Hi(s), Hi(d))); }
};

// A sampled special colour; -1 (outside the surface) matches no pixel.
struct GlassRule {
    PairFormat format;
    int32_t transparent, solid1, solid2, solid3;
    bool Solid(uint16_t s) const { return s == solid1 || s == solid2 || s == solid3; }
    uint16_t Average(uint16_t s, uint16_t d) const { return static_cast<uint16_t>(Half(s, format) + Half(d, format)); }
    uint16_t One(uint16_t s, uint16_t d) const {
        if (s == transparent) return d;
        if (Solid(s)) return s;
        return Average(s, d);
    }
    uint16_t PairHalf(uint16_t s, uint16_t d) const {
        if (s == transparent) return d;
        if (Solid(s)) return static_cast<uint16_t>(s & format.halfMask);
        return Average(s, d);
    }
    uint32_t Pair(uint32_t s, uint32_t d) const { return Join(PairHalf(Lo(s), Lo(d)), PairHalf(Hi(s), Hi(d))); }
};

struct TintRule {
    PairFormat format;
    uint16_t key, tint;
    bool skipKey;
    uint16_t One(uint16_t s, uint16_t d) const {
        if (skipKey && s == key) return d;
        return static_cast<uint16_t>(Half(s, format) | tint);
    }
    uint32_t Pair(uint32_t s, uint32_t d) const { return Join(One(Lo(s), Lo(d)), One(Hi(s), Hi(d))); }
};

// The 16-bit value at a byte offset from the start of the source's pixels, when it lies inside.
int32_t Sample(const SurfaceDesc& desc, int64_t offset) {
    const int64_t size = static_cast<int64_t>(desc.pitch) * desc.height;
    if (offset < 0 || offset + 2 > size) return -1;
    return LoadPixel(desc.bits + offset);
}

void Glass(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* rect, bool extra) {
    if (rect == nullptr) return;
    LockedPair lock(src, dst);
    if (!lock.locked) return;
    const auto format = CurrentPairFormat();
    if (!format) return;
    const PlatRect r = *rect;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return;
    const int64_t halfPitch = lock.src.pitch / 2;
    const int64_t solidAt = halfPitch * (h / 2);
    const GlassRule rule{*format, Sample(lock.src, 0), Sample(lock.src, solidAt), Sample(lock.src, solidAt + 2),
                         extra ? Sample(lock.src, halfPitch * 120 + 66) : -1};
    PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, rule);
}

// ---- Channel-wise members (all three formats) --------------------------------------------

struct Rgb {
    int32_t r, g, b;
};

inline Rgb Split(uint16_t p) {
    return {(p & gPixelFormat.redMask) >> gPixelFormat.redShift, (p & gPixelFormat.greenMask) >> gPixelFormat.greenShift,
            (p & gPixelFormat.blueMask) >> gPixelFormat.blueShift};
}

inline uint16_t Merge(const Rgb& c) {
    return static_cast<uint16_t>(((c.r << gPixelFormat.redShift) & gPixelFormat.redMask) |
                                 ((c.g << gPixelFormat.greenShift) & gPixelFormat.greenMask) |
                                 ((c.b << gPixelFormat.blueShift) & gPixelFormat.blueMask));
}

// Red and blue saturate at 31, green at the format's greenMax.
inline Rgb Saturate(Rgb c) {
    c.r = std::min(c.r, 31);
    c.g = std::min<int32_t>(c.g, gPixelFormat.greenMax);
    c.b = std::min(c.b, 31);
    return c;
}

inline int32_t Times(int32_t v, double f) { return static_cast<int32_t>(v * f); }

// The filter of one pixel; odd selects the odd-column rule of the striped modes. False for a
// mode outside the table, which leaves the channels as they were (black from the start).
bool FilterPixel(uint32_t mode, bool odd, Rgb& c) {
    const int32_t strong = odd ? 1 : 2;  // /2 on odd columns, /4 on even ones
    switch (mode) {
    case 0: return true;
    case 1: c = {c.r, c.g >> strong, c.b >> strong}; return true;
    case 2: c = {c.r >> strong, c.g, c.b >> strong}; return true;
    case 3: c = {c.r >> strong, c.g >> strong, c.b}; return true;
    case 4:
        if (odd) c = {c.r >> 1, c.g >> 1, c.b >> 1};
        return true;
    case 5: c = {c.r, Times(c.g, 0.8), Times(c.b, 0.8)}; return true;
    case 6: c = {Times(c.r, 0.8), c.g, Times(c.b, 0.8)}; return true;
    case 7: c = {Times(c.r, 0.8), Times(c.g, 0.8), c.b}; return true;
    case 8: c = {Times(c.r, 0.8), Times(c.g, 0.8), Times(c.b, 0.8)}; return true;
    case 9: c = {c.r >> 1, c.g >> 1, c.b >> 1}; return true;
    case 10: c = Saturate({3 * c.r, 3 * c.g, 3 * c.b}); return true;
    case 20: c = {Times(c.r, 0.5), Times(c.g, 0.5), Times(c.b, 0.5)}; return true;
    default: return false;
    }
}

bool RestoreIfLost(VideoSurface* s) {
    if (s == nullptr) return false;
    if (PlatIsSurfaceLost(s)) PlatRestoreSurface(s);
    return true;
}

template <typename Call>
void KernelBacked(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect r, const Call& call) {
    if (gBlendKernels == nullptr) return;
    LockedPair lock(src, dst);
    if (!lock.locked) return;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return;
    // The kernels address the destination by whole rows of gKernelPitch pixels: the
    // destination's own (640 on the canvas); the clip width one below w leaves the last column.
    gBlendKernels->SetPitch(lock.dst.pitch / 2, w - 1);
    call(PixelAt(lock.dst, x, y), PixelAt(lock.src, r.left, r.top), w, h, lock.src.pitch);
}

}  // namespace

int32_t KeyedAlphaBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect, uint16_t alpha,
                      uint16_t key) {
    return KeyedAlpha<KeyedAlphaRule>(src, dst, x, y, srcRect, alpha, key);
}

int32_t KeyedAlphaBltPerPixel(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect,
                              uint16_t alpha, uint16_t key) {
    return KeyedAlpha<KeyedAlphaPerPixelRule>(src, dst, x, y, srcRect, alpha, key);
}

void ShadowBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect) {
    if (srcRect == nullptr) return;
    LockedPair lock(src, dst);
    if (!lock.locked) return;
    const auto format = CurrentPairFormat();
    if (!format) return;
    const PlatRect r = *srcRect;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return;
    PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, ShadowRule{*format});
}

void FlatShadowBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, PlatRect r) {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (w == 0 || h == 0) return;
    LockedPair lock(src, dst);
    if (!lock.locked) return;
    const auto format = CurrentPairFormat();
    if (!format) return;
    // Every second source row, squashed into the lower half of the sprite's own box (which
    // must lie in the destination, like every block of the family).
    const int32_t rows = h / 2;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return;
    PairedRows(lock.dst, x, y + rows, lock.src, r.left, r.top, w, rows, 2, ShadowRule{*format});
}

void GlassBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect) {
    Glass(dst, x, y, src, srcRect, false);
}

void GlassBltEx(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect) {
    Glass(dst, x, y, src, srcRect, true);
}

void TintBlt(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* srcRect, uint16_t key,
             uint16_t tint, int32_t skipKey) {
    if (srcRect == nullptr) return;
    LockedPair lock(src, dst);
    if (!lock.locked) return;
    const auto format = CurrentPairFormat();
    if (!format) return;
    const PlatRect r = *srcRect;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return;
    PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, TintRule{*format, key, tint, skipKey != 0});
}

void BrightenBlt(PlatRect dstRect, PlatRect srcRect, VideoSurface* transimage, VideoSurface* dst) {
    if (!RestoreIfLost(transimage) || !RestoreIfLost(dst)) return;
    SurfaceDesc d, s;
    if (!LockDesc(dst, &d)) {
        FatalError("lpBuffer->Lock() failed.");
        return;
    }
    if (!LockDesc(transimage, &s)) {
        FatalError("transimage->Lock() failed.");
        UnlockDesc(dst);
        return;
    }
    const int32_t w = dstRect.right - dstRect.left, h = dstRect.bottom - dstRect.top;
    if (BlockInside(d, dstRect.left, dstRect.top, w, h) && BlockInside(s, srcRect.left, srcRect.top, w, h)) {
        for (int32_t j = 0; j < h; ++j) {
            const uint8_t* sp = PixelAt(s, srcRect.left, srcRect.top + j);
            uint8_t* dp = PixelAt(d, dstRect.left, dstRect.top + j);
            for (int32_t i = 0; i < w; ++i) {
                const uint16_t p = LoadPixel(sp + 2 * i);
                if (p == 0) continue;
                const Rgb c = Split(p);
                StorePixel(dp + 2 * i, Merge(Saturate({2 * c.r, 2 * c.g, 2 * c.b})));
            }
        }
    }
    UnlockDesc(transimage);
    UnlockDesc(dst);
}

void ColorFilterBlt(uint32_t mode, PlatRect srcRect, VideoSurface* tempScreen, VideoSurface* src) {
    if (!RestoreIfLost(tempScreen) || !RestoreIfLost(src)) return;
    SurfaceDesc s, d;
    if (!LockDesc(src, &s)) {
        FatalError("lpBuffer->Lock() failed.");
        return;
    }
    if (!LockDesc(tempScreen, &d)) {
        FatalError("tempScreen->GetSurface()->Lock() failed.");
        UnlockDesc(src);
        return;
    }
    const int32_t w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (BlockInside(s, srcRect.left, srcRect.top, w, h) && BlockInside(d, 0, 0, w, h)) {
        // Channels a mode outside the table leaves behind: zero, so the area turns black.
        Rgb c0{0, 0, 0}, c1{0, 0, 0};
        for (int32_t j = 0; j < h; ++j) {
            const uint8_t* sp = PixelAt(s, srcRect.left, srcRect.top + j);
            uint8_t* dp = PixelAt(d, 0, j);
            int32_t x = 0;
            for (; x + 1 < w; x += 2) {
                Rgb a = Split(LoadPixel(sp + 2 * x)), b = Split(LoadPixel(sp + 2 * x + 2));
                if (FilterPixel(mode, false, a) && FilterPixel(mode, true, b)) {
                    c0 = a;
                    c1 = b;
                }
                StorePair(dp + 2 * x, Join(Merge(c0), Merge(c1)));
            }
            // An odd width: the last pixel alone, by the even-column rule.
            if (x < w) {
                Rgb a = Split(LoadPixel(sp + 2 * x));
                if (FilterPixel(mode, false, a)) c0 = a;
                StorePixel(dp + 2 * x, Merge(c0));
            }
        }
    }
    UnlockDesc(tempScreen);
    UnlockDesc(src);
}

void ScreenBlendBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect) {
    KernelBacked(src, dst, x, y, srcRect,
                 [](uint8_t* base, const uint8_t* s, int32_t w, int32_t h, int32_t pitch) {
                     gBlendKernels->ScreenBlt(base, s, 0, 0, w, h, pitch);
                 });
}

void KernelKeyedAlphaBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect, int32_t alpha,
                         uint16_t key) {
    KernelBacked(src, dst, x, y, srcRect,
                 [alpha, key](uint8_t* base, const uint8_t* s, int32_t w, int32_t h, int32_t pitch) {
                     gBlendKernels->ColorKeyAlphaBlt(base, s, 0, 0, w, h, pitch, alpha, key);
                 });
}
