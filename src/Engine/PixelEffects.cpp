/*
 * Blends 16-bit pixel blocks onto the canvas surface lpBuffer or the stage picture: additive,
 * translucent behind scenery, faded and cross-faded. InitBlending has to run first, because the
 * kernels read the channel masks it publishes as globals. The Blt and fade functions lock the
 * surfaces, check that the blocks lie inside and then call a kernel, which checks no bounds of its
 * own. A kernel tries 512-bit rows first and then the general vector lanes; weights outside 0 to
 * 256 are blended one pixel at a time. The pulse and cross-fade levels are globals stepped by
 * gFrameDelta, so their speed depends on one call per frame.
 */
#include "Engine/PixelEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "Engine/BlendKernels.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/PixelEffectsVector.h"
#include "Engine/PixelEffectsWide.h"
#include "Engine/Surface.h"

#pragma GCC diagnostic ignored "-Wpsabi"

// The masks stay in pixel position, such as 0x07E0 for a 6-bit green, and are zero until
// AnalyseBlendFormat accepts a format.
uint32_t gRedMask, gGreenMask, gBlueMask;
uint32_t gRedShift, gGreenShift, gBlueShift;
// Each maximum equals the channel's mask, so it is the largest value in pixel position, not
// shifted down.
uint32_t gRedMax, gGreenMax, gBlueMax;
// Owned here: 256 rows, one per level, of gFadeTableWidth bytes. FadeKernel only tests the pointer
// for null and computes the same values in its lanes.
uint8_t* gFadeTable = nullptr;
uint32_t gFadeTableWidth = 0;
// A weight out of 256, so 120 gives the source a little under half of the blend.
double gTranslucentAlpha = 120;
double gFadeLevel = 255;
// Change per millisecond: at 0.3 a full sweep between 0 and 254 takes about 847 ms.
double gFadeRate = -0.3;
double gCrossFadeLevel = 1.0;
double gCrossFadeRate = -0.1;
BlendKernels* gBlendKernels = nullptr;
// Null until a provider is installed; CurrentStageScenery then returns a value-initialised
// scenery.
StageScenerySource gStageScenery = nullptr;

namespace {

constexpr int32_t kCanvasWidth = CANVAS_WIDTH;
constexpr int32_t kCanvasHeight = CANVAS_HEIGHT;

// D + floor((S - D) x a / 256) on the masked, unshifted channel, masked again: the same as
// the formula on the shifted channel values.
inline uint32_t BlendChannel(uint32_t s, uint32_t d, uint32_t mask, int64_t a) {
    // Signed 64-bit values let the difference go negative and leave room for the product with any
    // 32-bit weight, even for a channel in the high bits.
    const int64_t sm = s & mask;
    const int64_t dm = d & mask;
    return static_cast<uint32_t>(dm + (((sm - dm) * a) >> 8)) & mask;
}

// The shift rounds down in both directions. For a 5-bit blue at weight 120, 31 over 0 gives 3720
// >> 8 = 14, while 0 over 31 gives 31 + (-3720 >> 8) = 31 - 15 = 16.
inline uint16_t BlendPixel(uint16_t s, uint16_t d, int64_t a) {
    return static_cast<uint16_t>(BlendChannel(s, d, gRedMask, a) | BlendChannel(s, d, gGreenMask, a) |
                                 BlendChannel(s, d, gBlueMask, a));
}

// D + floor((S - D) x a / 256) per channel, 0 <= a <= 256, in signed 16-bit lanes (the
// products stay within +-16128); the result lies between D and S, a channel value.
template <typename Format>
PV_INLINE PixelVec BlendVec(const Format& f, const PixelVec& s, const PixelVec& d, const PixelVecSigned& a) {
    // The lanes are reinterpreted as signed so that sv - dv may be negative and >> is an
    // arithmetic shift, which gives the same floor as BlendPixel.
    auto one = [&a](const auto& ch, const PixelVec& sp, const PixelVec& dp) PV_BODY {
        const PixelVecSigned sv = reinterpret_cast<PixelVecSigned>(ch.Get(sp));
        const PixelVecSigned dv = reinterpret_cast<PixelVecSigned>(ch.Get(dp));
        return ch.PutInRange(reinterpret_cast<PixelVec>(dv + (((sv - dv) * a) >> 8)));
    };
    return one(f.r, s, d) | one(f.g, s, d) | one(f.b, s, d);
}

// The canvas format of the module, for the vector kernels.
template <typename Fn>
void WithCanvasFormat(const Fn& fn) {
    WithVecFormat(gRedMask, gGreenMask, gBlueMask, fn);
}

// The back-map byte under map pixel (x, y); 0 outside the grid or without one.
inline const int8_t* MaskRow(const SceneryMask& mask, int32_t y) {
    // Returns the whole row, so the caller still has to check the column against mask.cols. Null
    // means that no cell on this row counts as scenery.
    if (mask.rows == nullptr || y < 0 || y >= mask.rowCount) return nullptr;
    return mask.rows[y];
}

#if defined(__x86_64__) || defined(__i386__)
// ---- The 512-bit forms, where the processor has AVX-512 BW ---------------------------------
#define WIDE [[gnu::target("avx512f,avx512bw")]]
using namespace pixelwide;

// Calls fn with std::bool_constant<the layout is RGB 555> for the canvas's layout; false for a
// layout without 512-bit forms or a processor without them.
template <typename Fn>
bool WithWideLayout(const Fn& fn) {
    // False is returned only before fn has run, so a caller can go on to its other path without
    // drawing any pixel twice.
    if (!VectorUnitsAvx512()) return false;
    const int layout = WideLayout(gRedMask, gGreenMask, gBlueMask);
    if (layout == 0) fn(std::false_type{});
    else if (layout == 1) fn(std::true_type{});
    else return false;
    return true;
}

// One row of the masked blend; cells null: no scenery in front anywhere on the row.
template <bool Is555>
WIDE void MaskedRowWide(uint8_t* d, const uint8_t* s, const int8_t* cells, int32_t w, int16_t alpha) {
    // The weight must already be within 0 to 256, which MaskedKernel checks before it narrows
    // alpha to 16 bits.
    const W a = _mm512_set1_epi16(alpha);
    WidePieces(d, w, [&](int32_t i, int32_t n) PV_WIDE_BODY {
        // The zero-masked loads read only the n lanes in m, so a short last piece does not touch
        // memory past the row's end.
        const __mmask32 m = LaneMask(n);
        const W sv = _mm512_maskz_loadu_epi16(m, s + 2 * i), dv = _mm512_maskz_loadu_epi16(m, d + 2 * i);
        // Stays 0 when cells is null, and every lane of out is then the plain source.
        __mmask32 behind = 0;
        if (cells != nullptr) {
            // Byte k of the cells is lane k's: the low 32 bits of the byte test are the lanes.
            const W cv = _mm512_maskz_loadu_epi8(__mmask64{m}, cells + i);
            behind = static_cast<__mmask32>(_mm512_test_epi8_mask(cv, cv));
        }
        // Lanes with a nonzero cell take the blend, the rest the source pixel unchanged.
        const W out = _mm512_mask_mov_epi16(sv, behind, BlendWide<Is555>(sv, dv, a));
        _mm512_mask_storeu_epi16(d + 2 * i, m & _mm512_test_epi16_mask(sv, sv), out);  // black leaves d
    });
}

// One row of AdditiveKernel. The store mask joins the piece's valid lanes with the nonzero source
// lanes, so transparent pixels and those past the row's end are not written.
template <bool Is555>
WIDE void AdditiveRowWide(uint8_t* d, const uint8_t* s, int32_t w) {
    WidePieces(d, w, [&](int32_t i, int32_t n) PV_WIDE_BODY {
        const __mmask32 m = LaneMask(n);
        const W sv = _mm512_maskz_loadu_epi16(m, s + 2 * i), dv = _mm512_maskz_loadu_epi16(m, d + 2 * i);
        _mm512_mask_storeu_epi16(d + 2 * i, m & _mm512_test_epi16_mask(sv, sv), AddWide<Is555>(sv, dv));
    });
}

// One row of FadeKernel. Black is stored like any other colour here, so a black source pixel
// overwrites the destination.
template <bool Is555>
WIDE void FadeRowWide(uint8_t* d, const uint8_t* s, int32_t w, int16_t level) {
    const W l = _mm512_set1_epi16(level);
    WidePieces(d, w, [&](int32_t i, int32_t n) PV_WIDE_BODY {
        const __mmask32 m = LaneMask(n);
        _mm512_mask_storeu_epi16(d + 2 * i, m, FadeWide<Is555>(_mm512_maskz_loadu_epi16(m, s + 2 * i), l));
    });
}

// One row of CrossFadeKernel, with p the picture and b the background. Where the picture is 0 the
// background pixel is stored unblended, so the result does not depend on what d held.
template <bool Is555>
WIDE void CrossFadeRowWide(uint8_t* d, const uint8_t* p, const uint8_t* b, int32_t w, int16_t level) {
    const W a = _mm512_set1_epi16(level);
    WidePieces(d, w, [&](int32_t i, int32_t n) PV_WIDE_BODY {
        const __mmask32 m = LaneMask(n);
        const W pv = _mm512_maskz_loadu_epi16(m, p + 2 * i), bv = _mm512_maskz_loadu_epi16(m, b + 2 * i);
        const W out = _mm512_mask_mov_epi16(bv, _mm512_test_epi16_mask(pv, pv), BlendWide<Is555>(pv, bv, a));
        _mm512_mask_storeu_epi16(d + 2 * i, m, out);
    });
}
#undef WIDE
#endif

// Pixel (i, j) of the block is tested against scenery cell (maskX + i, maskY + j). A nonzero cell
// blends the source by alpha / 256, a zero or absent cell copies it, and a source pixel of 0
// leaves the destination. Both blocks must already be known to lie inside their surfaces. Returns
// 0 only for an empty block.
int MaskedKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx, int32_t sy,
                 int32_t w, int32_t h, const SceneryMask& scenery, int32_t maskX, int32_t maskY, int64_t alpha) {
    if (w == 0 || h == 0) return 0;
    // Without a grid the width is 0, so each column test below fails and the pixels are copied
    // plainly.
    const int32_t cols = scenery.rows != nullptr ? scenery.cols : 0;
#if defined(__x86_64__) || defined(__i386__)
    // Rows whose cells all lie in the grid, or that have none, in 512-bit lanes; a row reaching
    // past the grid's edge one pixel at a time by the same arithmetic.
    if (alpha >= 0 && alpha <= 256 && WithWideLayout([&](auto is555) {
            for (int32_t j = 0; j < h; ++j) {
                const int8_t* mask = MaskRow(scenery, maskY + j);
                uint8_t* d = PixelAt(dst, dx, dy + j);
                const uint8_t* s = PixelAt(src, sx, sy + j);
                // A null mask needs no column check, as the whole row is copied without blending.
                // Otherwise the full span maskX to maskX + w has to be in the grid, because the
                // wide row reads its cells unchecked.
                if (mask == nullptr || (maskX >= 0 && maskX + w <= cols)) {
                    MaskedRowWide<decltype(is555)::value>(d, s, mask != nullptr ? mask + maskX : nullptr, w,
                                                          static_cast<int16_t>(alpha));
                    continue;
                }
                // With maskX = -2 the first two pixels have no cell and are copied; from i = 2 on,
                // cells 0, 1 and so on decide.
                for (int32_t i = 0; i < w; ++i) {
                    const uint16_t sp = LoadPixel(s + 2 * i);
                    if (sp == 0) continue;
                    const int32_t mx = maskX + i;
                    const bool behind = mx >= 0 && mx < cols && mask[mx] != 0;
                    StorePixel(d + 2 * i, behind ? BlendPixel(sp, LoadPixel(d + 2 * i), alpha) : sp);
                }
            }
        }))
        return 1;
#endif
    // This must come before the lanes below, which narrow alpha to 16 bits. BlendPixel masks its
    // result, so such weights wrap instead of saturating: a 5-bit blue of 31 over 0 at 512 gives
    // 62, stored as 62 & 31 = 30.
    if (alpha < 0 || alpha > 256) {
        // Outside the weights the vector lanes hold: the masked arithmetic one pixel at a time.
        for (int32_t j = 0; j < h; ++j) {
            const uint8_t* s = PixelAt(src, sx, sy + j);
            uint8_t* d = PixelAt(dst, dx, dy + j);
            const int8_t* mask = MaskRow(scenery, maskY + j);
            for (int32_t i = 0; i < w; ++i) {
                const uint16_t sp = LoadPixel(s + 2 * i);
                if (sp == 0) continue;
                const int32_t mx = maskX + i;
                const bool behind = mask != nullptr && mx >= 0 && mx < cols && mask[mx] != 0;
                StorePixel(d + 2 * i, behind ? BlendPixel(sp, LoadPixel(d + 2 * i), alpha) : sp);
            }
        }
        return 1;
    }
    WithCanvasFormat([&](auto format) {
        RunVectorised([&]() PV_BODY {
            const auto c = format;  // a local: its constants stay in registers
            // Adding a scalar to a zero vector spreads the weight over all lanes.
            const PixelVecSigned a = PixelVecSigned{} + static_cast<int16_t>(alpha);
            using CellVec = int8_t __attribute__((vector_size(kVecPixels)));
            for (int32_t j = 0; j < h; ++j) {
                const int8_t* mask = MaskRow(scenery, maskY + j);
                uint8_t* d = PixelAt(dst, dx, dy + j);
                const uint8_t* s = PixelAt(src, sx, sy + j);
                auto blend = [&](const CellVec& cv, const PixelVec& sv, PixelVec& dv) PV_BODY {
                    // The byte comparison gives -1 or 0, and widening keeps the sign, so a nonzero
                    // cell becomes 0xFFFF, the full-lane mask that Select needs.
                    const PixelVec behind =
                        reinterpret_cast<PixelVec>(__builtin_convertvector(cv != 0, PixelVecSigned));
                    // The test for a black source is outermost, so transparent pixels keep the
                    // destination whatever their cell holds.
                    dv = Select(Equal(sv, 0), dv, Select(behind, BlendVec(c, sv, dv, a), sv));
                };
                if (mask != nullptr && maskX >= 0 && maskX + w <= cols) {
                    // The row's mask bytes all lie in the grid.
                    const int8_t* cells = mask + maskX;
                    VectorRow(d, s, w, [&](int32_t i, int32_t n, const PixelVec& sv, PixelVec& dv) PV_BODY {
                        // A full piece is copied at once. A short one is read cell by cell, since
                        // a full-width copy could run past the end of the mask row.
                        CellVec cv{};
                        if (n == kVecPixels)
                            std::memcpy(&cv, cells + i, sizeof cv);
                        else
                            for (int32_t k = 0; k < n; ++k) cv[k] = cells[i + k];
                        blend(cv, sv, dv);
                    });
                    continue;
                }
                // Cells outside the grid, or a row without one, count as 0.
                VectorRow(d, s, w, [&](int32_t i, int32_t n, const PixelVec& sv, PixelVec& dv) PV_BODY {
                    // Cleared for each piece, so lanes skipped by the bounds test stay 0 and copy
                    // the source. With maskX = cols - 3 and w = 8, pixels 0 to 2 use their cells
                    // and 3 to 7 are copied.
                    CellVec cv{};
                    for (int32_t k = 0; k < n; ++k) {
                        const int32_t mx = maskX + i + k;
                        if (mask != nullptr && mx >= 0 && mx < cols) cv[k] = mask[mx];
                    }
                    blend(cv, sv, dv);
                });
            }
        });
    });
    return 1;
}

// Locks source and destination (in that order) and checks both blocks; false leaves
// nothing locked.
bool LockPair(VideoSurface* source, SurfaceDesc* src, int32_t sx, int32_t sy, VideoSurface* target, SurfaceDesc* dst,
              int32_t dx, int32_t dy, int32_t w, int32_t h) {
    if (!LockDesc(source, src)) return false;
    if (!LockDesc(target, dst)) {
        UnlockDesc(source);
        return false;
    }
    // The check has to follow the locks, as it works on the descriptors they fill in. A caller
    // that gets false must not call UnlockPair.
    if (!BlockInside(*src, sx, sy, w, h) || !BlockInside(*dst, dx, dy, w, h)) {
        UnlockDesc(target);
        UnlockDesc(source);
        return false;
    }
    return true;
}

void UnlockPair(VideoSurface* source, VideoSurface* target) {
    // Releases in the reverse of LockPair's order.
    UnlockDesc(target);
    UnlockDesc(source);
}

// One step of a bouncing level between 0 and 254; 1 when it reached a bound.
int StepPulse(double* level, double* rate) {
    *level += *rate * static_cast<double>(std::min<uint32_t>(gFrameDelta, 100));
    // The step above counts at most 100 ms, so after a long stall a rate of 0.3 moves the level by
    // no more than 30.
    int result = 0;
    if (*level >= 254) {
        *level = 254;
        result = 1;
    } else if (*level <= 0) {
        *level = 0;
        result = 1;
    }
    // The rate turns in the same step that reaches a bound, so the level then moves away from it.
    // From 0.1 at -0.3, a 16 ms frame gives -4.7, held at 0; the rate becomes 0.3 and the next
    // such frame gives 4.8.
    if (*level >= 254 || *level <= 0) *rate = -*rate;
    return result;
}

}  // namespace

// Adds neighbouring bits into pairs, pairs into nibbles and nibbles into bytes, all within one
// word and without a loop.
uint32_t CountBits(uint32_t v) {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    // The multiplication sums the four byte counts in the top byte: 0x07E0 has 3 bits in each of
    // its low bytes, so the result is 6.
    return (v * 0x01010101u) >> 24;
}

int32_t LowestBitIndex(uint32_t v) {
    // Without this test the loop would never end for 0. A mask of 0x07E0 gives 5.
    if (v == 0) return -1;
    int32_t i = 0;
    while ((v & 1u) == 0) {
        v >>= 1;
        ++i;
    }
    return i;
}

// Pitches are in bytes and may differ between the two blocks. memmove allows overlap within a row
// only; rows go from the top down, so a destination lower in the same memory would overwrite
// source rows before they are read.
void CopyRows(uint8_t* dst, int32_t dstPitch, const uint8_t* src, int32_t srcPitch, uint32_t bytesPerRow,
              uint32_t rows) {
    if (bytesPerRow == 0 || rows == 0) return;
    for (uint32_t j = 0; j < rows; ++j)
        std::memmove(dst + static_cast<intptr_t>(j) * dstPitch, src + static_cast<intptr_t>(j) * srcPitch, bytesPerRow);
}

// Accepts only 16-bit RGB with three separate, unbroken channel masks. Nothing is published until
// all checks and the allocation have succeeded, so a result of 0 leaves the earlier format and
// table in force.
int AnalyseBlendFormat(const BlendFormatRecord* format) {
    if (format == nullptr) return 0;
    if ((format->flags & BLEND_FORMAT_RGB) == 0) return 0;
    if (format->bitCount <= 8) return 0;
    const uint32_t r = format->redMask, g = format->greenMask, b = format->blueMask;
    if (r == 0 || g == 0 || b == 0) return 0;
    if (CountBits(r | g | b) > format->bitCount) return 0;
    if ((r & g) != 0 || ((r | g) & b) != 0) return 0;
    // Rebuilds the mask as one unbroken run and compares. 0x07E0 has 6 bits from bit 5, and 63 <<
    // 5 is 0x07E0 again; 0x0A00 has 2 bits from bit 9, which gives 0x0600, so it is refused. The
    // 64-bit type keeps the shift defined for a 32-bit mask.
    for (uint32_t mask : {r, g, b}) {
        const uint32_t bits = CountBits(mask);
        const uint64_t run = ((uint64_t{1} << bits) - 1) << LowestBitIndex(mask);
        if (run != mask) return 0;
    }
    // The tests above also let deeper formats through, but the kernels step two bytes per pixel.
    if (format->bitCount != 16) return 0;

    // The widest channel sets the row length for all three: a 5-6-5 layout gives 64 entries per
    // level and 16384 bytes in all.
    const uint32_t width = std::max({1u << CountBits(r), 1u << CountBits(g), 1u << CountBits(b)});
    uint8_t* table = new (std::nothrow) uint8_t[256 * static_cast<size_t>(width)];
    if (table == nullptr) return 0;
    // Each entry is v scaled by level / 255 and rounded to nearest: v = 31 at level 128 is 15.56,
    // stored as 16.
    for (uint32_t level = 0; level < 256; ++level)
        for (uint32_t v = 0; v < width; ++v)
            table[level * width + v] = static_cast<uint8_t>(std::floor(v * level / 255.0 + 0.5));

    gRedMask = r;
    gGreenMask = g;
    gBlueMask = b;
    gRedShift = static_cast<uint32_t>(LowestBitIndex(r));
    gGreenShift = static_cast<uint32_t>(LowestBitIndex(g));
    gBlueShift = static_cast<uint32_t>(LowestBitIndex(b));
    gRedMax = r;
    gGreenMax = g;
    gBlueMax = b;
    delete[] gFadeTable;  // a second analysis replaces the table
    gFadeTable = table;
    gFadeTableWidth = width;
    return 1;
}

// Needs lpBuffer and gPixelFormat to be set up beforehand. The result is 1 even after a refused
// format, because FatalError returns and leaves the ending to the message loop.
int InitBlending() {
    BlendFormatRecord record{};
    record.size = sizeof(BlendFormatRecord);
    // Without a canvas the record keeps its zero flags, which AnalyseBlendFormat refuses.
    if (lpBuffer != nullptr) {
        record.flags = BLEND_FORMAT_RGB;
        record.bitCount = static_cast<uint32_t>(lpBuffer->format.bitsPerPixel);
        record.redMask = lpBuffer->format.redMask;
        record.greenMask = lpBuffer->format.greenMask;
        record.blueMask = lpBuffer->format.blueMask;
    }
    if (AnalyseBlendFormat(&record) == 0) FatalError("AlphaBlending Init failed!!");
    // Restores the starting levels and rates, so a repeated call also restarts both fades.
    gFadeLevel = 255;
    gFadeRate = -0.3;
    gCrossFadeLevel = 1.0;
    gCrossFadeRate = -0.1;
    gTranslucentAlpha = 120;
    // A red shift of 11 selects 1 and a shift of 10 selects 0; for other layouts gBlendKernels
    // keeps its old value. A repeated call replaces the object, so pointers to the old one must
    // not be kept.
    if (gPixelFormat.redShift == 10 || gPixelFormat.redShift == 11) {
        delete gBlendKernels;
        gBlendKernels = new BlendKernels(gPixelFormat.redShift == 11 ? 1 : 0, kCanvasWidth, kCanvasHeight);
    }
    return 1;
}

// Adds source to destination per channel and stops at the channel's maximum: 5-bit values 20 and
// 15 give 31, not 35. Source pixels of 0 leave the destination as it is.
int AdditiveKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx, int32_t sy,
                   int32_t w, int32_t h) {
    if (w == 0 || h == 0) return 0;
#if defined(__x86_64__) || defined(__i386__)
    if (WithWideLayout([&](auto is555) {
            for (int32_t j = 0; j < h; ++j)
                AdditiveRowWide<decltype(is555)::value>(PixelAt(dst, dx, dy + j), PixelAt(src, sx, sy + j), w);
        }))
        return 1;
#endif
    WithCanvasFormat([&](auto format) {
        RunVectorised([&]() PV_BODY {
            const auto c = format;
            for (int32_t j = 0; j < h; ++j)
                VectorRow(PixelAt(dst, dx, dy + j), PixelAt(src, sx, sy + j), w,
                          [&c](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY {
                              // Shifted down, two channel values cannot overflow a lane.
                              auto add = [&](const auto& ch)
                                             PV_BODY { return ch.Put(Min(ch.Get(sv) + ch.Get(dv), ch.Max())); };
                              dv = Select(Equal(sv, 0), dv, add(c.r) | add(c.g) | add(c.b));
                          });
        });
    });
    return 1;
}

int MaskedTranslucentKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, const SceneryMask& mask, int32_t maskX, int32_t maskY,
                            int32_t alpha) {
    return MaskedKernel(dst, dx, dy, src, sx, sy, w, h, mask, maskX, maskY, alpha);
}

// Uses a fixed weight of 70 / 256: a 5-bit 31 over 0 behind scenery becomes 2170 >> 8 = 8.
int MaskedTranslucentKernel70(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx,
                              int32_t sy, int32_t w, int32_t h, const SceneryMask& mask, int32_t maskX,
                              int32_t maskY) {
    return MaskedKernel(dst, dx, dy, src, sx, sy, w, h, mask, maskX, maskY, 70);
}

int FadeKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& src, int32_t sx, int32_t sy,
               int32_t w, int32_t h, int32_t level) {
    if (w == 0 || h == 0) return 0;
    // These cases draw nothing yet return 1. Level 255 does not copy the source, so the
    // destination keeps what it held. A null table means that no format has been accepted.
    if (level == 255 || level < 0 || level > 255 || gFadeTable == nullptr) return 1;
    // Each table entry is floor(v x level / 255 + 0.5) = floor((v x level + 127) / 255), which
    // the lanes compute as (y + (y >> 8) + 1) >> 8 (exact below 65280); that makes the
    // one-entry cache of repeated pixels unnecessary.
    const uint16_t l = static_cast<uint16_t>(level);
#if defined(__x86_64__) || defined(__i386__)
    if (WithWideLayout([&](auto is555) {
            for (int32_t j = 0; j < h; ++j)
                FadeRowWide<decltype(is555)::value>(PixelAt(dst, dx, dy + j), PixelAt(src, sx, sy + j), w,
                                                    static_cast<int16_t>(l));
        }))
        return 1;
#endif
    WithCanvasFormat([&](auto format) {
        RunVectorised([&]() PV_BODY {
            const auto c = format;
            for (int32_t j = 0; j < h; ++j)
                VectorRow(PixelAt(dst, dx, dy + j), PixelAt(src, sx, sy + j), w,
                          [&c, l](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY {
                              auto fade = [&](const auto& ch) PV_BODY {
                                  // The largest sum is 63 x 254 + 127 = 16129, well inside the
                                  // exact range. For v = 31 and level 128, y is 4095 and (4095 +
                                  // 15 + 1) >> 8 = 16, the same as the table's entry.
                                  const PixelVec y = ch.Get(sv) * l + 127;
                                  return ch.Put((y + (y >> 8) + 1) >> 8);
                              };
                              dv = fade(c.r) | fade(c.g) | fade(c.b);
                          });
        });
    });
    return 1;
}

// Weighs the picture against the background by level / 256; a picture pixel of 0 shows the
// background, except at level 255.
int CrossFadeKernel(const SurfaceDesc& dst, int32_t dx, int32_t dy, const SurfaceDesc& picture, int32_t px, int32_t py,
                    const SurfaceDesc& background, int32_t bx, int32_t by, int32_t w, int32_t h, int32_t level) {
    if (w == 0 || h == 0) return 0;
    // Weight 255 of 256 would fall short of the picture, turning 31 over 0 into 30, so the top
    // level is an exact copy. Black picture pixels are copied as well.
    if (level == 255) {
        CopyRows(PixelAt(dst, dx, dy), dst.pitch, PixelAt(picture, px, py), picture.pitch, 2u * w, h);
        return 1;
    }
    // The background has weight 1 here, so a row copy gives the blend's result without the
    // arithmetic.
    if (level == 0) {
        CopyRows(PixelAt(dst, dx, dy), dst.pitch, PixelAt(background, bx, by), background.pitch, 2u * w, h);
        return 1;
    }
    // Only for direct callers: CrossFade passes levels from 0 to 255.
    if (level < 0 || level > 256) {
        for (int32_t j = 0; j < h; ++j) {
            const uint8_t* p = PixelAt(picture, px, py + j);
            const uint8_t* b = PixelAt(background, bx, by + j);
            uint8_t* d = PixelAt(dst, dx, dy + j);
            for (int32_t i = 0; i < w; ++i) {
                const uint16_t pp = LoadPixel(p + 2 * i);
                const uint16_t bp = LoadPixel(b + 2 * i);
                StorePixel(d + 2 * i, pp == 0 ? bp : BlendPixel(pp, bp, level));
            }
        }
        return 1;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (WithWideLayout([&](auto is555) {
            for (int32_t j = 0; j < h; ++j)
                CrossFadeRowWide<decltype(is555)::value>(PixelAt(dst, dx, dy + j), PixelAt(picture, px, py + j),
                                                         PixelAt(background, bx, by + j), w,
                                                         static_cast<int16_t>(level));
        }))
        return 1;
#endif
    WithCanvasFormat([&](auto format) {
        RunVectorised([&]() PV_BODY {
            const auto c = format;
            const PixelVecSigned a = PixelVecSigned{} + static_cast<int16_t>(level);
            for (int32_t j = 0; j < h; ++j) {
                const uint8_t* b = PixelAt(background, bx, by + j);
                // The destination's old pixels are not read: each is the background or the blend.
                VectorRow(PixelAt(dst, dx, dy + j), PixelAt(picture, px, py + j), w,
                          [&](int32_t i, int32_t n, const PixelVec& pv, PixelVec& dv) PV_BODY {
                              // VectorRow loads only the picture, so the background is fetched by
                              // hand, with LoadPart keeping a short last piece within the row.
                              const PixelVec bv = n == kVecPixels ? LoadVec(b + 2 * i) : LoadPart(b + 2 * i, n);
                              dv = Select(Equal(pv, 0), bv, BlendVec(c, pv, bv, a));
                          });
            }
        });
    });
    return 1;
}

// The provider is asked on every call, so each blit uses the scenery and camera of that moment.
StageScenery CurrentStageScenery() { return gStageScenery != nullptr ? gStageScenery() : StageScenery{}; }

void AdditiveBlt(PlatRect dst, PlatRect src, VideoSurface* surface) {
    // A block that crosses the canvas edge is dropped whole, not clipped.
    if (dst.left < 0 || dst.right > kCanvasWidth || dst.top < 0 || dst.bottom > kCanvasHeight) return;
    // The size comes from dst alone; src gives only the top-left corner and its right and bottom
    // are not read.
    const int32_t w = dst.right - dst.left, h = dst.bottom - dst.top;
    SurfaceDesc s, d;
    if (!LockPair(surface, &s, src.left, src.top, lpBuffer, &d, dst.left, dst.top, w, h)) return;
    AdditiveKernel(d, dst.left, dst.top, s, src.left, src.top, w, h);
    UnlockPair(surface, lpBuffer);
}

void MaskedTranslucentBlt(PlatRect dst, PlatRect src, VideoSurface* surface) {
    // Rejects only blocks entirely off the canvas. One that crosses the edge gets past this test,
    // but LockPair refuses it, so it is not drawn in part.
    if (!(dst.left < kCanvasWidth && dst.right > 0 && dst.top < kCanvasHeight && dst.bottom > 0)) return;
    const StageScenery scenery = CurrentStageScenery();
    const int32_t w = dst.right - dst.left, h = dst.bottom - dst.top;
    SurfaceDesc s, d;
    if (!LockPair(surface, &s, src.left, src.top, lpBuffer, &d, dst.left, dst.top, w, h)) return;
    // The mask is in map pixels, so the camera is added to the screen position: camera 300 and
    // dst.left 40 read column 340.
    MaskedTranslucentKernel(d, dst.left, dst.top, s, src.left, src.top, w, h, scenery.mask,
                            scenery.cameraX + dst.left, scenery.cameraY + dst.top,
                            static_cast<int32_t>(gTranslucentAlpha));
    UnlockPair(surface, lpBuffer);
}

// Draws into the stage picture itself, where dst is already in map pixels, so the mask position
// needs no camera offset. Unlike MaskedTranslucentBlt it clips the block to the picture.
void MaskedTranslucentBltToStage(PlatRect dst, PlatRect src, VideoSurface* surface) {
    const StageScenery scenery = CurrentStageScenery();
    VideoSurface* stage = scenery.picture;
    if (stage == nullptr) return;
    const int32_t width = stage->width, height = stage->height;
    // The source has to move before dst.left is reset: with dst.left = -10, src.left grows by 10
    // and the first ten columns are skipped.
    if (dst.left < 0) {
        src.left -= dst.left;
        dst.left = 0;
    }
    // The right and bottom edges need no change to src, because the size is taken from dst after
    // clipping.
    if (dst.right >= width) dst.right = width;
    if (dst.top < 0) {
        src.top -= dst.top;
        dst.top = 0;
    }
    if (dst.bottom >= height) dst.bottom = height;
    const int32_t w = dst.right - dst.left, h = dst.bottom - dst.top;
    SurfaceDesc s, d;
    if (!LockPair(surface, &s, src.left, src.top, stage, &d, dst.left, dst.top, w, h)) return;
    MaskedTranslucentKernel70(d, dst.left, dst.top, s, src.left, src.top, w, h, scenery.mask, dst.left, dst.top);
    UnlockPair(surface, stage);
}

// Note the order: the source rectangle comes before the destination. Returns 1 in the step that
// reaches a bound, whether or not anything was drawn.
int PulseFadeRect(PlatRect src, PlatRect dst, VideoSurface* surface, double* level, double* rate) {
    if (level == nullptr || rate == nullptr) return 0;
    // The step comes before the lock, so the pulse keeps time even when drawing fails. Two calls
    // in one frame with the same level advance it twice.
    const int result = StepPulse(level, rate);
    const int32_t w = dst.right - dst.left, h = dst.bottom - dst.top;
    SurfaceDesc s, d;
    if (LockPair(surface, &s, src.left, src.top, lpBuffer, &d, dst.left, dst.top, w, h)) {
        // StepPulse holds the level at 254 or below, so FadeKernel's early return for 255 is not
        // met. The fraction is cut off, and a level under 1 paints the block black.
        FadeKernel(d, dst.left, dst.top, s, src.left, src.top, w, h, static_cast<int32_t>(*level));
        UnlockPair(surface, lpBuffer);
    }
    return result;
}

int PulseFade(VideoSurface* surface) {
    return PulseFadeRect(PlatRect{0, 0, kCanvasWidth, kCanvasHeight}, PlatRect{0, 0, kCanvasWidth, kCanvasHeight},
                         surface, &gFadeLevel, &gFadeRate);
}

// Steps the shared level, then draws the picture over the background at canvas position (x, y).
// The result reports only the shared level and is the same when a lock or bounds check fails.
int CrossFade(int32_t x, int32_t y, VideoSurface* background, VideoSurface* picture, PlatRect pictureRect,
              uint8_t fixedLevel) {
    // At most 200 ms count, so a long frame moves the level by no more than 20 at a rate of 0.1. A
    // full sweep takes 2550 ms.
    gCrossFadeLevel += gCrossFadeRate * static_cast<double>(std::min<uint32_t>(gFrameDelta, 200));
    int result = 0;
    if (gCrossFadeLevel > 255) {
        gCrossFadeLevel = 255;
        result = 1;
    } else if (gCrossFadeLevel < 0) {
        gCrossFadeLevel = 0;
        result = 1;
    }
    // The rate also turns when the level lands exactly on a bound, though the result is then 0, as
    // only passing a bound reports 1.
    if (gCrossFadeLevel >= 255 || gCrossFadeLevel <= 0) gCrossFadeRate = -gCrossFadeRate;
    // A nonzero fixedLevel replaces the drawn weight only; the shared level goes on moving. Zero
    // means not fixed, so it cannot ask for a plain background.
    const int32_t level = fixedLevel != 0 ? fixedLevel : static_cast<int32_t>(gCrossFadeLevel);

    const int32_t w = pictureRect.right - pictureRect.left, h = pictureRect.bottom - pictureRect.top;
    SurfaceDesc canvas, pic, back;
    if (!LockDesc(lpBuffer, &canvas)) return result;
    // Each failed lock releases those already taken, so no surface stays locked on an early
    // return.
    if (!LockDesc(picture, &pic)) {
        UnlockDesc(lpBuffer);
        return result;
    }
    if (!LockDesc(background, &back)) {
        UnlockDesc(picture);
        UnlockDesc(lpBuffer);
        return result;
    }
    // The background is read at the canvas position, not from its own corner, so it must cover the
    // same block as the canvas.
    if (BlockInside(canvas, x, y, w, h) && BlockInside(pic, pictureRect.left, pictureRect.top, w, h) &&
        BlockInside(back, x, y, w, h))
        CrossFadeKernel(canvas, x, y, pic, pictureRect.left, pictureRect.top, back, x, y, w, h, level);
    UnlockDesc(lpBuffer);
    UnlockDesc(background);
    UnlockDesc(picture);
    return result;
}
