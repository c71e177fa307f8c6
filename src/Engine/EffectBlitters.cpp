#include "Engine/EffectBlitters.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "Engine/BlendKernels.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/PixelEffects.h"
#include "Engine/PixelEffectsLock.h"
#include "Engine/PixelEffectsVector.h"
#include "Engine/PixelEffectsWide.h"

#pragma GCC diagnostic ignored "-Wpsabi"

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

// Locks the source, then the destination, for the length of a call, and unlocks them in the
// same order. When either lock fails, nothing stays locked and `locked` is false.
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
        UnlockDesc(source);
        UnlockDesc(target);
    }
    LockedPair(const LockedPair&) = delete;
    LockedPair& operator=(const LockedPair&) = delete;
};

// The paired skeleton: an odd first column alone (rule.First), then the pairs (rule.Rest),
// which the vectors take sixteen pixels, eight pairs, at a time. Source rows advance by
// srcRowStep rows, so the flat shadow reads every second row.
template <typename Rule>
void PairedRows(const SurfaceDesc& dst, int32_t x, int32_t y, const SurfaceDesc& src, int32_t left, int32_t top,
                int32_t w, int32_t rows, int32_t srcRowStep, const Rule& rule) {
    const int32_t odd = w & 1;
    RunVectorised([&]() PV_BODY {
        const Rule r = rule;  // a local copy keeps its constants in registers
        for (int32_t j = 0; j < rows; ++j) {
            const uint8_t* s = PixelAt(src, left, top + j * srcRowStep);
            uint8_t* d = PixelAt(dst, x, y + j);
            if (odd) {
                PixelVec dv = LoadPart(d, 1);
                r.First(LoadPart(s, 1), dv);
                StorePart(d, dv, 1);
            }
            VectorRow(d + 2 * odd, s + 2 * odd, w - odd,
                      [&r](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY { r.Rest(sv, dv); });
        }
    });
}

PV_INLINE PixelVec HalfVec(const PixelVec& p, uint16_t halfMask) { return (p & halfMask) >> 1; }

// ---- Keyed alpha -------------------------------------------------------------------------

// The channel layout is fixed when compiling (RGB 565 or RGB 555), so that every shift is
// an immediate and no mask is spent on the top channel.
template <uint32_t N>
using Shift = std::integral_constant<uint32_t, N>;

template <bool Is565>
struct AlphaRuleBase {
    static constexpr uint32_t kRedShift = Is565 ? 11 : 10;
    static constexpr uint16_t kGreenMax = Is565 ? 63 : 31;
    int32_t alpha;  // 0 to 256
    uint16_t key;

    // d + floor(alpha x (s - d) / 256) per channel, in signed lanes (products within +-16128).
    PV_INLINE PixelVec Blend(const PixelVec& s, const PixelVec& d) const {
        const PixelVecSigned a = PixelVecSigned{} + static_cast<int16_t>(alpha);
        auto one = [&](auto shift, uint16_t max) PV_BODY {
            const PixelVecSigned sc = reinterpret_cast<PixelVecSigned>((s >> shift()) & max);
            const PixelVecSigned dc = reinterpret_cast<PixelVecSigned>((d >> shift()) & max);
            return reinterpret_cast<PixelVec>(dc + (((sc - dc) * a) >> 8)) << shift();
        };
        return one(Shift<0>{}, 31) | one(Shift<5>{}, kGreenMax) | one(Shift<kRedShift>{}, 31);
    }
    PV_INLINE void First(const PixelVec& s, PixelVec& d) const { d = Select(Equal(s, key), d, Blend(s, d)); }
};

template <bool Is565>
struct KeyedAlphaRule : AlphaRuleBase<Is565> {
    using Base = AlphaRuleBase<Is565>;
    // The pair formula: both pixels of a 32-bit word computed together, each channel biased by
    // 64 so that no half borrows from the other: per pixel d + floor(alpha (s - d + 64) / 256)
    // - floor(alpha / 4), masked to the channel. The products stay below 32768.
    PV_INLINE PixelVec PairBlend(const PixelVec& s, const PixelVec& d) const {
        const uint16_t a = static_cast<uint16_t>(this->alpha), q = static_cast<uint16_t>(this->alpha / 4);
        auto one = [&](auto shift, uint16_t max) PV_BODY {
            const PixelVec sc = (s >> shift()) & max, dc = (d >> shift()) & max;
            return (((((sc + 64 - dc) * a) >> 8) + dc - q) & max) << shift();
        };
        return one(Shift<0>{}, 31) | one(Shift<5>{}, Base::kGreenMax) | one(Shift<Base::kRedShift>{}, 31);
    }
    PV_INLINE void Rest(const PixelVec& s, PixelVec& d) const {
        d = Select(Equal(s, this->key), d, PairBlend(s, d));
    }
};

template <bool Is565>
struct KeyedAlphaPerPixelRule : AlphaRuleBase<Is565> {
    PV_INLINE void Rest(const PixelVec& s, PixelVec& d) const { this->First(s, d); }
};

// Locks the pair (source first), takes the display's format and checks that the source block
// and the destination block lie inside their surfaces; only then runs the body.
template <typename Body>
void WithPairedBlock(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect r, const Body& body) {
    LockedPair lock(src, dst);
    if (!lock.locked) return;
    const auto format = CurrentPairFormat();
    if (!format) return;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!BlockInside(lock.src, r.left, r.top, w, h) || !BlockInside(lock.dst, x, y, w, h)) return;
    body(lock, *format, r, w, h);
}

template <template <bool> class Rule>
int32_t KeyedAlpha(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect r, uint16_t alpha,
                   uint16_t key) {
    WithPairedBlock(src, dst, x, y, r,
                    [&](LockedPair& lock, const PairFormat& format, PlatRect, int32_t w, int32_t h) {
        auto run = [&](auto rule) {
            rule.alpha = std::min<int32_t>(alpha, 256);
            rule.key = key;
            PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, rule);
        };
        if (format.redShift == 11)
            run(Rule<true>{});
        else
            run(Rule<false>{});
    });
    return 0;
}

// ---- Shadows, glass and tint -------------------------------------------------------------

struct ShadowRule {
    uint16_t halfMask;
    PV_INLINE void First(const PixelVec& s, PixelVec& d) const { d = Select(Equal(s, 0), d, HalfVec(d, halfMask)); }
    PV_INLINE void Rest(const PixelVec& s, PixelVec& d) const { First(s, d); }
};

// The sampled special colours; a colour whose sample lay outside the surface matches nothing.
struct GlassRule {
    uint16_t halfMask;
    uint16_t colours[4];  // transparent, solid 1 to 3
    bool present[4];
    PV_INLINE PixelVec Matches(const PixelVec& s, int k) const {
        return present[k] ? Equal(s, colours[k]) : PixelVec{};
    }
    PV_INLINE void Apply(const PixelVec& s, PixelVec& d, bool exact) const {
        const PixelVec solid = Matches(s, 1) | Matches(s, 2) | Matches(s, 3);
        const PixelVec average = HalfVec(s, halfMask) + HalfVec(d, halfMask);
        const PixelVec drawn = Select(solid, exact ? s : (s & halfMask), average);
        d = Select(Matches(s, 0), d, drawn);
    }
    // Solid colours are copied exactly in the odd first column, without their lowest bits in pairs.
    PV_INLINE void First(const PixelVec& s, PixelVec& d) const { Apply(s, d, true); }
    PV_INLINE void Rest(const PixelVec& s, PixelVec& d) const { Apply(s, d, false); }
};

struct TintRule {
    uint16_t halfMask;
    uint16_t key, tint;
    bool skipKey;
    PV_INLINE void First(const PixelVec& s, PixelVec& d) const {
        const PixelVec tinted = HalfVec(s, halfMask) | tint;
        d = skipKey ? Select(Equal(s, key), d, tinted) : tinted;
    }
    PV_INLINE void Rest(const PixelVec& s, PixelVec& d) const { First(s, d); }
};

// The sampled colours sit at byte offsets computed from the pitch, so they are taken as on the
// surfaces the pictures were made for, whose rows were 2 x width bytes rounded up to 4 (ours
// are padded further for alignment).
int32_t LayoutPitch(const SurfaceDesc& desc) { return (desc.width * 2 + 3) & ~3; }

// The 16-bit value at a byte offset of that layout, when it lies inside.
int32_t Sample(const SurfaceDesc& desc, int64_t offset) {
    const int64_t layoutPitch = LayoutPitch(desc);
    if (offset < 0 || offset + 2 > layoutPitch * desc.height) return -1;
    const int64_t row = offset / layoutPitch, column = offset % layoutPitch;  // offsets are even
    return LoadPixel(desc.bits + row * desc.pitch + column);
}

void Glass(VideoSurface* dst, int32_t x, int32_t y, VideoSurface* src, const PlatRect* rect, bool extra) {
    if (rect == nullptr) return;
    WithPairedBlock(src, dst, x, y, *rect,
                    [&](LockedPair& lock, const PairFormat& format, PlatRect r, int32_t w, int32_t h) {
        const int64_t halfPitch = LayoutPitch(lock.src) / 2;
        const int64_t solidAt = halfPitch * (h / 2);
        const int32_t samples[4] = {Sample(lock.src, 0), Sample(lock.src, solidAt), Sample(lock.src, solidAt + 2),
                                    extra ? Sample(lock.src, halfPitch * 120 + 66) : -1};
        GlassRule rule{static_cast<uint16_t>(format.halfMask), {}, {}};
        for (int k = 0; k < 4; ++k) {
            rule.present[k] = samples[k] >= 0;
            rule.colours[k] = static_cast<uint16_t>(samples[k] >= 0 ? samples[k] : 0);
        }
        PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, rule);
    });
}

// ---- Channel-wise members (all three formats) --------------------------------------------

// The display format of gPixelFormat, for the vector rules (the maxima are 31 for red and
// blue and greenMax for green).
template <typename Fn>
void WithDisplayFormat(const Fn& fn) {
    WithVecFormat(gPixelFormat.redMask, gPixelFormat.greenMask, gPixelFormat.blueMask, fn);
}

// The filter modes on one vector whose lane k is column i + k, i even: the striped modes treat
// even and odd columns apart. A mode outside the table computes no channel: black.
template <typename Format>
struct ColorFilter {
    uint32_t mode;
    Format c;
    PixelVec odd;  // all ones in the odd lanes

    PV_INLINE PixelVec Apply(const PixelVec& p) const {
        // Channel values stay below 64, so x 0.8 truncated is (v x 820) >> 10 exactly.
        auto times08 = [](const PixelVec& v) PV_BODY { return (v * 820) >> 10; };
        auto striped = [this](const PixelVec& v) PV_BODY { return Select(odd, v >> 1, v >> 2); };
        auto keep = [](const PixelVec& v) PV_BODY { return v; };
        auto pick = [&](auto fr, auto fg, auto fb)
                        PV_BODY { return c.r.Put(fr(c.r.Get(p))) | c.g.Put(fg(c.g.Get(p))) | c.b.Put(fb(c.b.Get(p))); };
        switch (mode) {
        case 0: return pick(keep, keep, keep);
        case 1: return pick(keep, striped, striped);
        case 2: return pick(striped, keep, striped);
        case 3: return pick(striped, striped, keep);
        case 4:
            return Select(odd, c.Map(p, [](const PixelVec& v, const auto&) PV_BODY { return v >> 1; }),
                          pick(keep, keep, keep));
        case 5: return pick(keep, times08, times08);
        case 6: return pick(times08, keep, times08);
        case 7: return pick(times08, times08, keep);
        case 8: return pick(times08, times08, times08);
        case 9:
        case 20: return c.Map(p, [](const PixelVec& v, const auto&) PV_BODY { return v >> 1; });
        case 10: return c.Map(p, [](const PixelVec& v, const auto& ch) PV_BODY { return Min(v * 3, ch.Max()); });
        default: return PixelVec{};
        }
    }
};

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
    WithPairedBlock(src, dst, x, y, *srcRect,
                    [&](LockedPair& lock, const PairFormat& format, PlatRect r, int32_t w, int32_t h) {
        PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1, ShadowRule{static_cast<uint16_t>(format.halfMask)});
    });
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
    PairedRows(lock.dst, x, y + rows, lock.src, r.left, r.top, w, rows, 2,
               ShadowRule{static_cast<uint16_t>(format->halfMask)});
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
    WithPairedBlock(src, dst, x, y, *srcRect,
                    [&](LockedPair& lock, const PairFormat& format, PlatRect r, int32_t w, int32_t h) {
        PairedRows(lock.dst, x, y, lock.src, r.left, r.top, w, h, 1,
                   TintRule{static_cast<uint16_t>(format.halfMask), key, tint, skipKey != 0});
    });
}

// Locks the first surface, then the second; a failed lock is fatal with that surface's
// message, and the first is unlocked again when the second fails.
static bool LockBothOrReport(VideoSurface* first, SurfaceDesc* firstDesc, const char* firstFailure,
                             VideoSurface* second, SurfaceDesc* secondDesc, const char* secondFailure) {
    if (!LockDesc(first, firstDesc)) {
        FatalError(firstFailure);
        return false;
    }
    if (!LockDesc(second, secondDesc)) {
        FatalError(secondFailure);
        UnlockDesc(first);
        return false;
    }
    return true;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Doubling limited to the channel's largest value is the additive rule of a pixel with itself.
template <bool Is555>
[[gnu::target("avx512f,avx512bw")]] void BrightenRowWide(uint8_t* d, const uint8_t* s, int32_t w) {
    using namespace pixelwide;
    WidePieces(d, w, [&](int32_t i, int32_t n) PV_WIDE_BODY {
        const __mmask32 m = LaneMask(n);
        const W sv = _mm512_maskz_loadu_epi16(m, s + 2 * i);
        _mm512_mask_storeu_epi16(d + 2 * i, m & _mm512_test_epi16_mask(sv, sv), AddWide<Is555>(sv, sv));
    });
}

// The 512-bit brighten for the display's layout; false where there is none.
bool BrightenWide(const SurfaceDesc& d, const SurfaceDesc& s, PlatRect dstRect, PlatRect srcRect, int32_t w, int32_t h) {
    if (!VectorUnitsAvx512()) return false;
    const int layout = pixelwide::WideLayout(gPixelFormat.redMask, gPixelFormat.greenMask, gPixelFormat.blueMask);
    if (layout < 0) return false;
    for (int32_t j = 0; j < h; ++j) {
        uint8_t* dr = PixelAt(d, dstRect.left, dstRect.top + j);
        const uint8_t* sr = PixelAt(s, srcRect.left, srcRect.top + j);
        if (layout == 1) BrightenRowWide<true>(dr, sr, w);
        else BrightenRowWide<false>(dr, sr, w);
    }
    return true;
}
#else
bool BrightenWide(const SurfaceDesc&, const SurfaceDesc&, PlatRect, PlatRect, int32_t, int32_t) { return false; }
#endif

}  // namespace

void BrightenBlt(PlatRect dstRect, PlatRect srcRect, VideoSurface* transimage, VideoSurface* dst) {
    if (!RestoreIfLost(transimage) || !RestoreIfLost(dst)) return;
    SurfaceDesc d, s;
    if (!LockBothOrReport(dst, &d, "lpBuffer->Lock() failed.", transimage, &s, "transimage->Lock() failed.")) return;
    const int32_t w = dstRect.right - dstRect.left, h = dstRect.bottom - dstRect.top;
    if (BlockInside(d, dstRect.left, dstRect.top, w, h) && BlockInside(s, srcRect.left, srcRect.top, w, h) &&
        !BrightenWide(d, s, dstRect, srcRect, w, h)) {
        WithDisplayFormat([&](auto format) {
            RunVectorised([&]() PV_BODY {
                const auto c = format;
                for (int32_t j = 0; j < h; ++j)
                    VectorRow(PixelAt(d, dstRect.left, dstRect.top + j), PixelAt(s, srcRect.left, srcRect.top + j), w,
                              [&c](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY {
                                  const PixelVec bright = c.Map(sv, [](const PixelVec& v, const auto& ch)
                                                                        PV_BODY { return Min(v * 2, ch.Max()); });
                                  dv = Select(Equal(sv, 0), dv, bright);
                              });
            });
        });
    }
    UnlockDesc(transimage);
    UnlockDesc(dst);
}

void ColorFilterBlt(uint32_t mode, PlatRect srcRect, VideoSurface* tempScreen, VideoSurface* src) {
    if (!RestoreIfLost(tempScreen) || !RestoreIfLost(src)) return;
    SurfaceDesc s, d;
    if (!LockBothOrReport(src, &s, "lpBuffer->Lock() failed.", tempScreen, &d,
                          "tempScreen->GetSurface()->Lock() failed."))
        return;
    const int32_t w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (BlockInside(s, srcRect.left, srcRect.top, w, h) && BlockInside(d, 0, 0, w, h)) {
        // Column x and x + 1 as one pair; an odd width's last pixel alone, by the even rule
        // (the lane of an even column), touching nothing past the rectangle.
        PixelVec odd{};
        for (int k = 1; k < kVecPixels; k += 2) odd[k] = 0xFFFF;
        WithDisplayFormat([&](auto format) {
            const ColorFilter<decltype(format)> filter{mode, format, odd};
            RunVectorised([&]() PV_BODY {
                const auto f = filter;
                for (int32_t j = 0; j < h; ++j)
                    VectorRow(PixelAt(d, 0, j), PixelAt(s, srcRect.left, srcRect.top + j), w,
                              [&f](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY { dv = f.Apply(sv); });
            });
        });
    }
    UnlockDesc(tempScreen);
    UnlockDesc(src);
}

void ScreenBlendBlt(VideoSurface* src, VideoSurface* dst, int32_t x, int32_t y, PlatRect srcRect) {
    KernelBacked(src, dst, x, y, srcRect, [](uint8_t* base, const uint8_t* s, int32_t w, int32_t h, int32_t pitch) {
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
