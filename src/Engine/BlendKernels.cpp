/*
 * Copies or blends rectangles of 16-bit pixels into a destination buffer: colour-keyed copy, alpha
 * with and without a key, screen, darken and dodge. Each public blit hands Run a table of kernel
 * forms; Run clips the rectangle, builds an index from the processor class, the clipping and the
 * pixel format, and calls the form found there. Forms work pixel by pixel through lookup tables or
 * on whole vectors by arithmetic. Pitch, clip size, format, class and tables are globals shared by
 * all callers, and the BlendKernels constructor fills them, so it must run before blits that read
 * the tables.
 */
#include "Engine/BlendKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/PixelEffectsVector.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#pragma GCC diagnostic ignored "-Wpsabi"

// Picks the column of the dispatch tables; it does not say which vector units exist, which is
// asked separately at each blit that can use them.
int32_t gCpuClass = CPU_OTHER;
int32_t gIs565 = 0;
// Counted in pixels, unlike the source pitch passed to the blits, which is in bytes.
int32_t gKernelPitch = 640;
int32_t gKernelClipWidth = 640;
int32_t gKernelClipHeight = 480;
// Indexed source, destination, alpha. The three tables below are indexed destination first, so the
// order of the subscripts matters when a rule is changed.
uint8_t gAlphaTable[32][32][32];
uint8_t gScreenTable[32][32];
uint8_t gDarkenTable[32][32];
uint8_t gDodgeTable[32][32];

namespace {

// ---- Pixels and channels -------------------------------------------------------------------

inline uint16_t Load16(const uint8_t* p) {
    // The copy through memcpy allows any address and avoids reading a byte buffer through a 16-bit
    // pointer.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Every blended channel is five bits; RGB 565 green loses its lowest bit.
template <bool Is565>
struct Channels {
    // In 565 green occupies bits 5 to 10, so a shift of 6 skips bit 5. Join never sets that bit
    // again, nor bit 15 in 555, so even a blend that changes no channel clears it in the result.
    // Join does not mask: each value must already be 0 to 31.
    static constexpr int kRed = Is565 ? 11 : 10;
    static constexpr int kGreen = Is565 ? 6 : 5;
    static int R(uint16_t p) { return (p >> kRed) & 31; }
    static int G(uint16_t p) { return (p >> kGreen) & 31; }
    static int B(uint16_t p) { return p & 31; }
    static uint16_t Join(int r, int g, int b) { return static_cast<uint16_t>((r << kRed) | (g << kGreen) | b); }
};

// Extra arguments an operation may read.
struct BlitParams {
    // A weight in steps up to 31. The table rule clamps it, while the packed rules use it as
    // given.
    int32_t alpha;
    uint16_t key;
};

// ---- Per-pixel rules of the table forms (the group forms are below) ----------------------

template <bool Is565>
struct AlphaOp {
    using C = Channels<Is565>;
    static uint16_t Table(uint16_t s, uint16_t d, const BlitParams& p) {
        // The clamp keeps the last table subscript in range for whatever the caller passes.
        const int a = std::clamp(p.alpha, 0, 31);
        return C::Join(gAlphaTable[C::R(s)][C::R(d)][a], gAlphaTable[C::G(s)][C::G(d)][a],
                       gAlphaTable[C::B(s)][C::B(d)][a]);
    }
};

// The key is compared with the whole source pixel before it is split into channels, so in 565 the
// lowest green bit counts too. A keyed pixel returns the destination with all its bits intact.
template <bool Is565>
struct KeyAlphaOp {
    static uint16_t Table(uint16_t s, uint16_t d, const BlitParams& p) {
        return s == p.key ? d : AlphaOp<Is565>::Table(s, d, p);
    }
};

// The result is D + S - D S / 32, so a black source leaves each channel's value as it is and a
// bright one lifts it: S = 16 and D = 16 give 24, and 31 with 31 stays 31.
template <bool Is565>
struct ScreenOp {
    using C = Channels<Is565>;
    static uint16_t Table(uint16_t s, uint16_t d, const BlitParams&) {
        return C::Join(gScreenTable[C::R(d)][C::R(s)], gScreenTable[C::G(d)][C::G(s)], gScreenTable[C::B(d)][C::B(s)]);
    }
};

// The source acts as an amount of shade: S = 0 keeps D, S = 16 turns 20 into 10, and S = 31 leaves
// D / 32, which is 0 for each channel value.
template <bool Is565>
struct DarkenOp {
    using C = Channels<Is565>;
    static uint16_t Table(uint16_t s, uint16_t d, const BlitParams&) {
        return C::Join(gDarkenTable[C::R(d)][C::R(s)], gDarkenTable[C::G(d)][C::G(s)], gDarkenTable[C::B(d)][C::B(s)]);
    }
};

// The source brightens what is there in proportion: S = 16 doubles D, so 10 becomes 20, while D =
// 0 stays 0 whatever S is. Results above 31 are capped in the table.
template <bool Is565>
struct DodgeOp {
    using C = Channels<Is565>;
    static uint16_t Table(uint16_t s, uint16_t d, const BlitParams&) {
        return C::Join(gDodgeTable[C::R(d)][C::R(s)], gDodgeTable[C::G(d)][C::G(s)], gDodgeTable[C::B(d)][C::B(s)]);
    }
};

// No channel is taken apart, so one rule serves both pixel formats.
struct KeyCopyOp {
    static uint16_t Table(uint16_t s, uint16_t d, const BlitParams& p) { return s == p.key ? d : s; }
};

// ---- Packed group bodies: sixteen lanes (four groups) at a time -------------------------
// Each works in 16-bit lanes with wrap-around, as the packed forms do; where a channel stays
// in place, its arithmetic is the same modulo 2^16 on the bits that are kept.

// Built once per blit (constants splatted), then run on each vector.
template <typename Op>
struct Packed;

template <bool Is565>
struct Packed<AlphaOp<Is565>> {
    // The weights of source and destination, which add up to 32. Alpha 0 therefore returns the
    // destination's channels. Nothing is clamped here, so alpha has to lie between 0 and 32 for
    // both weights to be real shares.
    PixelVec a, b;
    explicit Packed(const BlitParams& p)
        : a(Splat(static_cast<uint16_t>(p.alpha))), b(Splat(static_cast<uint16_t>(32 - p.alpha))) {}
    // (S - D) a + 32 D = S a + D (32 - a), modulo 2^16 in every lane; bits 5 to 9 kept.
    PV_INLINE PixelVec operator()(const PixelVec& s, const PixelVec& d) const {
        // Dividing by 32 instead of the table's 31 makes the two rules differ slightly: S = 31
        // over D = 0 at alpha 31 gives 961 >> 5 = 30 here and 31 from the table.
        const PixelVec blue = ((((s & 31) * a) + ((d & 31) * b)) >> 5) & 31;
        if constexpr (Is565) {
            // Green is weighted without moving it down. The largest sum is 1984 x 32 = 63488,
            // which still fits 16 bits; the mask then removes the fraction that fell below the
            // channel.
            const PixelVec green = ((((s & 0x07C0) * a) + ((d & 0x07C0) * b)) >> 5) & 0x07C0;
            // The weighted sum has its result in bits 5 to 9, so a left shift of 6 places it
            // directly at bits 11 to 15, and the mask drops the fraction. The unsigned shift by 11
            // leaves nothing above red, so no mask is needed first.
            const PixelVec red = ((((s >> 11) * a) + ((d >> 11) * b)) << 6) & 0xF800;
            return red | green | blue;
        } else {
            const PixelVec green = ((((s & 0x03E0) * a) + ((d & 0x03E0) * b)) >> 5) & 0x03E0;
            // Bit 15 is not part of red in 555, hence the mask after the shift; without it that
            // bit would be weighted as a sixth bit of red.
            const PixelVec red = (((((s >> 10) & 31) * a) + (((d >> 10) & 31) * b)) << 5) & 0x7C00;
            return red | green | blue;
        }
    }
};

template <bool Is565>
struct Packed<KeyAlphaOp<Is565>> {
    Packed<AlphaOp<Is565>> alpha;
    PixelVec key;
    explicit Packed(const BlitParams& p) : alpha(p), key(Splat(p.key)) {}
    PV_INLINE PixelVec operator()(const PixelVec& s, const PixelVec& d) const {
        // All lanes are blended and the keyed ones are then replaced by the destination, which
        // avoids a branch per pixel.
        return Select(Equal(s, key), d, alpha(s, d));
    }
};

template <bool Is565>
struct Packed<ScreenOp<Is565>> {
    explicit Packed(const BlitParams&) {}
    // ((D + S) << 5) - D S per channel, bits 5 to 9 kept: at most 32 x 31 + 31, so the
    // quotient is a channel value without masking.
    PV_INLINE static PixelVec Lane(const PixelVec& s, const PixelVec& d) { return (((d + s) << 5) - d * s) >> 5; }
    PV_INLINE PixelVec operator()(const PixelVec& s, const PixelVec& d) const {
        constexpr int kRed = Is565 ? 11 : 10, kGreen = Is565 ? 6 : 5;
        // Each channel is brought down to bits 0 to 4 first, because the product D S would not fit
        // its lane if both factors stayed in place.
        return (Lane((s >> kRed) & 31, (d >> kRed) & 31) << kRed) |
               (Lane((s >> kGreen) & 31, (d >> kGreen) & 31) << kGreen) | Lane(s & 31, d & 31);
    }
};

template <bool Is565>
struct Packed<DarkenOp<Is565>> {
    explicit Packed(const BlitParams&) {}
    // D (32 - S) per channel, bits 5 to 9 kept; D's green stays in place. Blue and red are
    // at most 31 x 32 >> 5 = 31, channel values without masking.
    PV_INLINE PixelVec operator()(const PixelVec& s, const PixelVec& d) const {
        constexpr int kRed = Is565 ? 11 : 10, kGreen = Is565 ? 6 : 5;
        constexpr uint16_t kGreenMask = 31 << kGreen;
        const PixelVec blue = ((d & 31) * (32 - (s & 31))) >> 5;
        // D's green in place times at most 32 reaches 1984 x 32 = 63488, so the product does not
        // wrap; the mask clears the fraction bits that the shift leaves below green.
        const PixelVec green = (((d & kGreenMask) * (32 - ((s >> kGreen) & 31))) >> 5) & kGreenMask;
        const PixelVec red = ((((d >> kRed) & 31) * (32 - ((s >> kRed) & 31))) >> 5) << kRed;
        return red | green | blue;
    }
};

template <>
struct Packed<KeyCopyOp> {
    // Compared as a full 16-bit value, as in the table rule, so both forms let the same pixels
    // through.
    PixelVec key;
    explicit Packed(const BlitParams& p) : key(Splat(p.key)) {}
    PV_INLINE PixelVec operator()(const PixelVec& s, const PixelVec& d) const { return Select(Equal(s, key), d, s); }
};

// The dodge's table, computed: 32 D / (32 - S) rounded to the nearest (no quotient is a half).
template <bool Is565>
struct PackedDodge {
    using FloatVec = float __attribute__((vector_size(64)));
    using IntVec = int32_t __attribute__((vector_size(64)));
    // S = 20 and D = 10 give 320 / 12 = 26.67, which becomes 27. The divisor is at least 1 because
    // S is at most 31. A quotient of exactly k + 1/2 would need 64 D / (32 - S) to be odd, hence a
    // divisor holding a factor of 64, and it is at most 32; so the rounding has no ties to settle.
    PV_INLINE static PixelVec Lane(const PixelVec& s, const PixelVec& d) {
        const FloatVec q =
            __builtin_convertvector(d, FloatVec) * 32.0f / (32.0f - __builtin_convertvector(s, FloatVec));
        const PixelVec nearest = __builtin_convertvector(__builtin_convertvector(q + 0.5f, IntVec), PixelVec);
        return Min(nearest, Splat(31));  // the quotient is at most 32 x 31
    }
    PV_INLINE PixelVec operator()(const PixelVec& s, const PixelVec& d) const {
        constexpr int kRed = Is565 ? 11 : 10, kGreen = Is565 ? 6 : 5;
        return (Lane((s >> kRed) & 31, (d >> kRed) & 31) << kRed) |
               (Lane((s >> kGreen) & 31, (d >> kGreen) & 31) << kGreen) | Lane(s & 31, d & 31);
    }
};

// Read from the global at blit time, so a change of pitch takes effect from the next blit on.
inline intptr_t DstPitchBytes() { return static_cast<intptr_t>(gKernelPitch) * 2; }

#if defined(__x86_64__) || defined(__i386__)
// The dodge without a division: 32 D x rcp(32 - S), rounded to the nearest. The reciprocal's
// relative error is at most 1.5 x 2^-12 (the instruction's documented bound), so below 31.5 a
// quotient moves by less than 31.5 x 3.7e-4 = 0.0116, while every exact quotient lies at least
// 1 / (2 (32 - S)) >= 1 / 64 from a half; above 31.5 it stays above 31.5 and is capped to 31.
// This is the plain build's form (128-bit lanes, no byte shuffles before SSSE3).
struct DodgeSse2 {
    using V = __m128i;
    static constexpr int kLanes = 8;
    static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    // Rounded by adding a half and truncating, whatever the rounding mode.
    static V Half(V n32, V t32) {
        const __m128 q = _mm_mul_ps(_mm_cvtepi32_ps(n32), _mm_rcp_ps(_mm_cvtepi32_ps(t32)));
        return _mm_cvttps_epi32(_mm_add_ps(q, _mm_set1_ps(0.5f)));
    }
    // The eight 16-bit lanes are widened to two sets of four for the float arithmetic.
    // Interleaving with zero and packing again work in matching order, so the lanes come back
    // where they were.
    static V Quotient(V n, V t) {
        const V zero = _mm_setzero_si128();
        const V lo = Half(_mm_unpacklo_epi16(n, zero), _mm_unpacklo_epi16(t, zero));
        const V hi = Half(_mm_unpackhi_epi16(n, zero), _mm_unpackhi_epi16(t, zero));
        return _mm_min_epi16(_mm_packs_epi32(lo, hi), _mm_set1_epi16(31));
    }
    template <int Shift>
    V Channel(V s, V d) const {
        const V mask = _mm_set1_epi16(31);
        const V sc = _mm_and_si128(_mm_srli_epi16(s, Shift), mask);
        const V dc = _mm_and_si128(_mm_srli_epi16(d, Shift), mask);
        // Shifting the channel left by 5 forms 32 D, at most 992, and 32 - S lies between 1 and
        // 32, so both fit their lanes and the reciprocal is never taken of zero.
        return _mm_slli_epi16(Quotient(_mm_slli_epi16(dc, 5), _mm_sub_epi16(_mm_set1_epi16(32), sc)), Shift);
    }
    template <int Red, int Green>
    V Pixels(V s, V d) const {
        return _mm_or_si128(_mm_or_si128(Channel<Red>(s, d), Channel<Green>(s, d)), Channel<0>(s, d));
    }
};

// The AVX2 build needs no floating point: round(32 D x M / 2^15) with M = round(2^15 / t)
// (32767 for t = 1, where every D > 0 gives 32 D and is capped) equals the table at every
// (S, D), as the tests check over all of them; M is looked up with byte shuffles.
constexpr uint16_t DodgeMultiplier(int s) {
    // Adding t before dividing by 2t rounds to the nearest. S = 16 gives t = 16 and M = 2048, and
    // for D = 10 the product 320 x 2048 / 32768 is 20, as in the table. The cap at 32767 is needed
    // because the multiply treats M as a signed 16-bit number, where 32768 would be negative.
    const int t = 32 - s;
    const int m = (2 * 32768 + t) / (2 * t);
    return static_cast<uint16_t>(m > 32767 ? 32767 : m);
}

// A byte shuffle can only choose among 16 bytes, while there are 32 two-byte multipliers. They are
// therefore split into four tables by half of the range and by low or high byte, and put together
// again after the lookup.
struct DodgeAvx2 {
    using V = __m256i;
    static constexpr int kLanes = 16;
    V lo0, lo1, hi0, hi1;  // M's low and high bytes for S 0..15 and 16..31, in both halves
    [[gnu::target("avx2")]] DodgeAvx2() {
        // The alignment is required by the aligned loads below.
        alignas(16) uint8_t bytes[4][16];
        for (int k = 0; k < 16; ++k) {
            bytes[0][k] = static_cast<uint8_t>(DodgeMultiplier(k) & 0xFF);
            bytes[1][k] = static_cast<uint8_t>(DodgeMultiplier(16 + k) & 0xFF);
            bytes[2][k] = static_cast<uint8_t>(DodgeMultiplier(k) >> 8);
            bytes[3][k] = static_cast<uint8_t>(DodgeMultiplier(16 + k) >> 8);
        }
        auto both = [&bytes](int i) { return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[i])); };
        // The 256-bit shuffle looks up within each 128-bit half separately, so both halves need
        // their own copy of the table.
        lo0 = _mm256_broadcastsi128_si256(both(0));
        lo1 = _mm256_broadcastsi128_si256(both(1));
        hi0 = _mm256_broadcastsi128_si256(both(2));
        hi1 = _mm256_broadcastsi128_si256(both(3));
    }
    [[gnu::target("avx2")]] static V Load(const uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    [[gnu::target("avx2")]] static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    // M of each lane's S (0..31). The first index keeps S below 16 (a high byte or S >= 16
    // sets bit 7, which gives 0), the second S - 16 for S >= 16.
    [[gnu::target("avx2")]] V Multiplier(V sc) const {
        // For S = 20 the first index is 0x84 and yields 0, and the second is 4, the entry for 16 +
        // 4. The low and high lookups give 0xAB and 0x0A, joined to 0x0AAB = 2731, which is 32768
        // / 12 rounded.
        const V first = _mm256_adds_epu8(sc, _mm256_set1_epi16(static_cast<int16_t>(0x8070)));
        const V second = _mm256_sub_epi8(sc, _mm256_set1_epi16(0x1010));
        const V lo = _mm256_or_si256(_mm256_shuffle_epi8(lo0, first), _mm256_shuffle_epi8(lo1, second));
        const V hi = _mm256_or_si256(_mm256_shuffle_epi8(hi0, first), _mm256_shuffle_epi8(hi1, second));
        // Both lookups leave their byte at the bottom of the lane, so the high byte has to move up
        // before the two are joined.
        return _mm256_or_si256(lo, _mm256_slli_epi16(hi, 8));
    }
    template <int Shift>
    [[gnu::target("avx2")]] static V Quotient(V d, V m) {
        const V mask = _mm256_set1_epi16(31);
        const V dc = _mm256_and_si256(_mm256_srli_epi16(d, Shift), mask);
        // This instruction multiplies signed 16-bit lanes and returns the product divided by 2^15,
        // rounded, which is the scale M was built for. With 32 D at most 992 the result stays far
        // below the signed limit, and the signed minimum below is valid.
        const V q = _mm256_mulhrs_epi16(_mm256_slli_epi16(dc, 5), m);
        return _mm256_slli_epi16(_mm256_min_epi16(q, mask), Shift);
    }
    template <int Shift>
    [[gnu::target("avx2")]] V Channel(V s, V d) const {
        const V sc = _mm256_and_si256(_mm256_srli_epi16(s, Shift), _mm256_set1_epi16(31));
        return Quotient<Shift>(d, Multiplier(sc));
    }
    // Blue and green at once: S's blue in each lane's low byte and its green in the high byte
    // index the same four shuffles; the two bytes of M are then sorted out per channel.
    template <int Green>
    [[gnu::target("avx2")]] V BlueGreen(V s, V d) const {
        // Moving green up by 8 - Green puts it at bits 8 to 12 in either format: by 2 for 565 and
        // by 3 for 555. Each byte of the lane is then an independent index from 0 to 31.
        const V index = _mm256_or_si256(_mm256_and_si256(s, _mm256_set1_epi16(31)),
                                        _mm256_and_si256(_mm256_slli_epi16(s, 8 - Green), _mm256_set1_epi16(0x1F00)));
        // Here both bytes carry an index, so the same offset goes to each, unlike in Multiplier,
        // where the high byte is forced to give 0.
        const V first = _mm256_adds_epu8(index, _mm256_set1_epi8(0x70));
        const V second = _mm256_sub_epi8(index, _mm256_set1_epi8(0x10));
        const V lo = _mm256_or_si256(_mm256_shuffle_epi8(lo0, first), _mm256_shuffle_epi8(lo1, second));
        const V hi = _mm256_or_si256(_mm256_shuffle_epi8(hi0, first), _mm256_shuffle_epi8(hi1, second));
        const V byteMask = _mm256_set1_epi16(0x00FF);
        // Blue's multiplier is made of the low bytes of both lookups and green's of the high
        // bytes. One byte of each pair is already in place, and the other moves by 8.
        const V blueM = _mm256_or_si256(_mm256_and_si256(lo, byteMask), _mm256_slli_epi16(hi, 8));
        const V greenM = _mm256_or_si256(_mm256_srli_epi16(lo, 8), _mm256_andnot_si256(byteMask, hi));
        return _mm256_or_si256(Quotient<0>(d, blueM), Quotient<Green>(d, greenM));
    }
    template <int Red, int Green>
    [[gnu::target("avx2")]] V Pixels(V s, V d) const {
        return _mm256_or_si256(Channel<Red>(s, d), BlueGreen<Green>(s, d));
    }
};

// The same arithmetic as DodgeAvx2 on 32 lanes, with M looked up in one word permute (the 32
// multipliers fill one register).
struct DodgeAvx512 {
    using V = __m512i;
    static constexpr int kLanes = 32;
    // Holds the multiplier for S = k in lane k, so the source channel itself is the permute index.
    V table;
    [[gnu::target("avx512f,avx512bw")]] DodgeAvx512() {
        alignas(64) uint16_t m[32];
        for (int k = 0; k < 32; ++k) m[k] = DodgeMultiplier(k);
        table = _mm512_load_si512(m);
    }
    [[gnu::target("avx512f,avx512bw")]] static V Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    [[gnu::target("avx512f,avx512bw")]] static void Store(uint8_t* p, V v) { _mm512_storeu_si512(p, v); }
    template <int Shift>
    [[gnu::target("avx512f,avx512bw")]] V Channel(V s, V d) const {
        const V mask = _mm512_set1_epi16(31);
        const V sc = _mm512_and_si512(_mm512_srli_epi16(s, Shift), mask);
        const V dc = _mm512_and_si512(_mm512_srli_epi16(d, Shift), mask);
        // The index has been masked to 0 to 31, the range of the 32 words in the table.
        const V q = _mm512_mulhrs_epi16(_mm512_slli_epi16(dc, 5), _mm512_permutexvar_epi16(sc, table));
        return _mm512_slli_epi16(_mm512_min_epi16(q, mask), Shift);
    }
    template <int Red, int Green>
    [[gnu::target("avx512f,avx512bw")]] V Pixels(V s, V d) const {
        return _mm512_or_si512(_mm512_or_si512(Channel<Red>(s, d), Channel<Green>(s, d)), Channel<0>(s, d));
    }
};

// The exact rule for the row ends: floor((64 D + t) / 2t) = floor(32 D / t + 1/2).
inline int DodgeChannel(int s, int d) { return std::min(31, (64 * d + 32 - s) / (2 * (32 - s))); }

// The shared row loop is a macro so that its body is compiled inside each function below, under
// that function's own target attribute. It relies on the caller's names for the parameters and on
// Is565. Whole vectors come first and the rest pixel by pixel: width 37 with 16 lanes is two
// vectors and 5 single pixels, so nothing beyond the row is read or written. DodgeChannel must
// agree with the vector rule, or the right edge of a blit would show a seam.
#define DODGE_ROWS(Isa)                                                                                              \
    const Isa op;                                                                                                    \
    const intptr_t dstPitch = DstPitchBytes();                                                                       \
    constexpr int kRed = Is565 ? 11 : 10, kGreen = Is565 ? 6 : 5;                                                    \
    for (int32_t j = 0; j < height; ++j) {                                                                           \
        uint8_t* d = dst + j * dstPitch;                                                                             \
        const uint8_t* s = src + static_cast<intptr_t>(j) * srcPitch;                                                \
        int32_t i = 0;                                                                                               \
        for (; i + Isa::kLanes <= width; i += Isa::kLanes) {                                                         \
            const Isa::V sv = Isa::Load(s + 2 * i), dv = Isa::Load(d + 2 * i);                                      \
            Isa::Store(d + 2 * i, op.template Pixels<kRed, kGreen>(sv, dv));                                       \
        }                                                                                                            \
        for (; i < width; ++i) {                                                                                     \
            using C = Channels<Is565>;                                                                               \
            const uint16_t sp = Load16(s + 2 * i), dp = Load16(d + 2 * i);                                           \
            Store16(d + 2 * i, C::Join(DodgeChannel(C::R(sp), C::R(dp)), DodgeChannel(C::G(sp), C::G(dp)),           \
                                       DodgeChannel(C::B(sp), C::B(dp))));                                           \
        }                                                                                                            \
    }

template <bool Is565>
void DodgeRowsSse2(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch) {
    DODGE_ROWS(DodgeSse2)
}
// Compiled for AVX2 whatever the rest of the program targets, so it may run only after the check
// in DodgeP6Form; a processor without these instructions would fault. The AVX-512 version below is
// under the same rule.
template <bool Is565>
[[gnu::target("avx2")]] void DodgeRowsAvx2(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height,
                                           int32_t srcPitch) {
    DODGE_ROWS(DodgeAvx2)
}
template <bool Is565>
[[gnu::target("avx512f,avx512bw")]] void DodgeRowsAvx512(uint8_t* dst, const uint8_t* src, int32_t width,
                                                         int32_t height, int32_t srcPitch) {
    DODGE_ROWS(DodgeAvx512)
}
#undef DODGE_ROWS
#endif

#if defined(__x86_64__) || defined(__i386__)
// ---- The group rules in 512-bit lanes, where the processor has AVX-512 BW ----------------
// Each is its Packed rule above written out in intrinsics, operation for operation (the same
// 16-bit wrap-around arithmetic), thirty-two pixels at a time.
#define WIDE [[gnu::target("avx512f,avx512bw")]]
using W = __m512i;
// The narrowing keeps the low 16 bits, so masks with the top bit set, such as 0xF800, arrive in
// the lanes unchanged.
WIDE inline W Set(int v) { return _mm512_set1_epi16(static_cast<int16_t>(v)); }
WIDE inline W And(W a, int m) { return _mm512_and_si512(a, Set(m)); }
WIDE inline W Mul(W a, W b) { return _mm512_mullo_epi16(a, b); }
WIDE inline W Add(W a, W b) { return _mm512_add_epi16(a, b); }
WIDE inline W Or(W a, W b) { return _mm512_or_si512(a, b); }

// Left undefined on purpose for the general case: an operation counts as having a wide rule
// exactly when a specialisation exists, which kHasWide tests.
template <typename Op>
struct Wide;

template <bool Is565>
struct Wide<AlphaOp<Is565>> {
    // Same weights as in the packed rule, adding up to 32, and likewise not clamped.
    W a, b;
    WIDE explicit Wide(const BlitParams& p) : a(Set(p.alpha)), b(Set(32 - p.alpha)) {}
    WIDE W operator()(W s, W d) const {
        const W blue = And(_mm512_srli_epi16(Add(Mul(And(s, 31), a), Mul(And(d, 31), b)), 5), 31);
        if constexpr (Is565) {
            // Green stays in place and is masked after the shift, so these pixels match those of
            // the packed form; a change to either rule has to be made in both.
            const W green = And(_mm512_srli_epi16(Add(Mul(And(s, 0x07C0), a), Mul(And(d, 0x07C0), b)), 5), 0x07C0);
            const W red =
                And(_mm512_slli_epi16(Add(Mul(_mm512_srli_epi16(s, 11), a), Mul(_mm512_srli_epi16(d, 11), b)), 6), 0xF800);
            return Or(Or(red, green), blue);
        } else {
            const W green = And(_mm512_srli_epi16(Add(Mul(And(s, 0x03E0), a), Mul(And(d, 0x03E0), b)), 5), 0x03E0);
            const W red = And(_mm512_slli_epi16(Add(Mul(And(_mm512_srli_epi16(s, 10), 31), a),
                                                    Mul(And(_mm512_srli_epi16(d, 10), 31), b)),
                                                5),
                              0x7C00);
            return Or(Or(red, green), blue);
        }
    }
};

template <bool Is565>
struct Wide<KeyAlphaOp<Is565>> {
    Wide<AlphaOp<Is565>> alpha;
    W key;
    WIDE explicit Wide(const BlitParams& p) : alpha(p), key(Set(p.key)) {}
    // The comparison yields one bit per lane, and lanes with their bit set take the destination
    // instead of the blended value.
    WIDE W operator()(W s, W d) const { return _mm512_mask_mov_epi16(alpha(s, d), _mm512_cmpeq_epi16_mask(s, key), d); }
};

template <bool Is565>
struct Wide<ScreenOp<Is565>> {
    WIDE explicit Wide(const BlitParams&) {}
    WIDE static W Lane(W s, W d) {
        return _mm512_srli_epi16(_mm512_sub_epi16(_mm512_slli_epi16(Add(d, s), 5), Mul(d, s)), 5);
    }
    WIDE W operator()(W s, W d) const {
        constexpr int kRed = Is565 ? 11 : 10, kGreen = Is565 ? 6 : 5;
        // Channels are moved down before Lane and back up after it, since Lane's product is only
        // sure to fit for values of 0 to 31.
        const W red = _mm512_slli_epi16(Lane(And(_mm512_srli_epi16(s, kRed), 31), And(_mm512_srli_epi16(d, kRed), 31)), kRed);
        const W green =
            _mm512_slli_epi16(Lane(And(_mm512_srli_epi16(s, kGreen), 31), And(_mm512_srli_epi16(d, kGreen), 31)), kGreen);
        return Or(Or(red, green), Lane(And(s, 31), And(d, 31)));
    }
};

template <bool Is565>
struct Wide<DarkenOp<Is565>> {
    WIDE explicit Wide(const BlitParams&) {}
    WIDE W operator()(W s, W d) const {
        constexpr int kRed = Is565 ? 11 : 10, kGreen = Is565 ? 6 : 5;
        // Selects the five green bits where they stand: 0x07C0 in 565 and 0x03E0 in 555.
        constexpr int kGreenMask = 31 << kGreen;
        const W blue = _mm512_srli_epi16(Mul(And(d, 31), _mm512_sub_epi16(Set(32), And(s, 31))), 5);
        const W green = And(
            _mm512_srli_epi16(Mul(And(d, kGreenMask), _mm512_sub_epi16(Set(32), And(_mm512_srli_epi16(s, kGreen), 31))), 5),
            kGreenMask);
        const W red = _mm512_slli_epi16(
            _mm512_srli_epi16(Mul(And(_mm512_srli_epi16(d, kRed), 31), _mm512_sub_epi16(Set(32), And(_mm512_srli_epi16(s, kRed), 31))),
                              5),
            kRed);
        return Or(Or(red, green), blue);
    }
};

template <>
struct Wide<KeyCopyOp> {
    W key;
    WIDE explicit Wide(const BlitParams& p) : key(Set(p.key)) {}
    WIDE W operator()(W s, W d) const { return _mm512_mask_mov_epi16(s, _mm512_cmpeq_epi16_mask(s, key), d); }
};

// True for operations with a Wide specialisation. DodgeOp has none, as its vector code is in the
// DodgeRows functions, so for it RunWide reduces to returning false.
template <typename Op>
constexpr bool kHasWide = requires(const BlitParams& p) { Wide<Op>{p}; };

// Rows of `width` pixels (a whole number of groups) by the wide rule, in the pieces of
// WidePieces, each read and written through a lane mask.
template <typename Op>
WIDE void WideRows(uint8_t* dst, intptr_t dstPitch, const uint8_t* src, intptr_t srcPitch, int32_t width, int32_t height,
                   const BlitParams& params) {
    const Wide<Op> op(params);
    for (int32_t j = 0; j < height; ++j) {
        uint8_t* d = dst + j * dstPitch;
        const uint8_t* s = src + j * srcPitch;
        WidePieces(d, width, [&](int32_t i, int32_t n) PV_WIDE_BODY {
            // One bit per pixel of the piece: n = 5 gives 0x1F. A full piece is handled apart
            // because shifting a 32-bit value by 32 is undefined.
            const __mmask32 m = n == 32 ? ~__mmask32{0} : (__mmask32{1} << n) - 1;
            // Lanes outside the mask are neither read here nor written by the store below, so a
            // short piece does not touch the pixels beyond it.
            const W sv = _mm512_maskz_loadu_epi16(m, s + 2 * i), dv = _mm512_maskz_loadu_epi16(m, d + 2 * i);
            _mm512_mask_storeu_epi16(d + 2 * i, m, op(sv, dv));
        });
    }
}
#undef WIDE

// Runs the group rule of Op in 512-bit lanes when it has one and the processor can; false
// leaves the blit to the caller.
template <typename Op>
bool RunWide(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch, const BlitParams& p) {
    // Decided at compile time, so an operation without a wide rule never instantiates WideRows;
    // the processor itself is checked at run time.
    if constexpr (kHasWide<Op>) {
        if (!VectorUnitsAvx512()) return false;
        WideRows<Op>(dst, DstPitchBytes(), src, srcPitch, width, height, p);
        return true;
    }
    return false;
}
#else
template <typename Op>
constexpr bool kHasWide = false;
template <typename Op>
bool RunWide(uint8_t*, const uint8_t*, int32_t, int32_t, int32_t, const BlitParams&) {
    return false;
}
#endif

// ---- Forms ---------------------------------------------------------------------------------

using KernelForm = void (*)(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch,
                            const BlitParams& params);

// Per pixel through the operation's tables (the P5 and P6 forms give the same pixels).
template <typename Op>
void TableForm(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch,
               const BlitParams& params) {
    // Takes any width, as it has no group size to respect, but it reads the blend tables, so these
    // must have been built.
    for (int32_t j = 0; j < height; ++j) {
        uint8_t* d = dst + j * DstPitchBytes();
        const uint8_t* s = src + static_cast<intptr_t>(j) * srcPitch;
        for (int32_t i = 0; i < width; ++i) Store16(d + 2 * i, Op::Table(Load16(s + 2 * i), Load16(d + 2 * i), params));
    }
}

// `groups` groups of four pixels by the group rule.
template <typename Op>
PV_INLINE void GroupRun(uint8_t* d, const uint8_t* s, int32_t groups, const Packed<Op>& op) {
    // The count is converted from groups to pixels, and the vector helper gets a multiple of four.
    VectorRowLanewise(d, s, 4 * groups,
                      [&op](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY { dv = op(sv, dv); });
}

// Four pixels a step and no remainder: the width must be a multiple of four; a remainder is
// left undrawn.
template <typename Op>
void GroupForm(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch,
               const BlitParams& params) {
    // Width 14 gives 3 groups: 12 pixels are drawn and the last 2 of each row keep the
    // destination.
    const int32_t groups = width / 4;
    if (groups <= 0) return;
    // The wide rule covers the same columns as the loop below, so once it has run nothing is left
    // to do.
    if (RunWide<Op>(dst, src, 4 * groups, height, srcPitch, params)) return;
    const intptr_t dstPitch = DstPitchBytes();
    // The lambda captures by value, so it works on its own copies of the pointers, sizes and
    // parameters.
    RunVectorised([=]() PV_BODY {
        const Packed<Op> op(params);
        for (int32_t j = 0; j < height; ++j)
            GroupRun<Op>(dst + j * dstPitch, src + static_cast<intptr_t>(j) * srcPitch, groups, op);
    });
}

// Each row: the width mod 4 leading pixels by the table rule, then groups of four.
template <typename Op>
void ClippedGroupForm(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch,
                      const BlitParams& params) {
    // Width 14 means 2 leading pixels and 3 groups. With a width below 4 there are no groups, and
    // the whole row goes through the table rule.
    const int32_t lead = width % 4;
    const int32_t groups = width / 4;
    const intptr_t dstPitch = DstPitchBytes();
    const BlitParams p = params;
    // With no groups the wide path has nothing to do, so narrow blits fall through to the loop
    // below.
    if (kHasWide<Op> && groups > 0 && VectorUnitsAvx512()) {
        // The leading pixels and the groups are different columns: each part on its own.
        for (int32_t j = 0; j < height; ++j) {
            uint8_t* d = dst + j * dstPitch;
            const uint8_t* s = src + static_cast<intptr_t>(j) * srcPitch;
            for (int32_t i = 0; i < lead; ++i) Store16(d + 2 * i, Op::Table(Load16(s + 2 * i), Load16(d + 2 * i), p));
        }
        // Both pointers skip the leading pixels, 2 bytes each. A second pass over them would blend
        // them twice.
        RunWide<Op>(dst + 2 * lead, src + 2 * lead, 4 * groups, height, srcPitch, p);
        return;
    }
    RunVectorised([=]() PV_BODY {
        const Packed<Op> op(p);
        for (int32_t j = 0; j < height; ++j) {
            uint8_t* d = dst + j * dstPitch;
            const uint8_t* s = src + static_cast<intptr_t>(j) * srcPitch;
            // The destination is read and written in place, so each pixel must be visited once;
            // the groups start right after these.
            for (int32_t i = 0; i < lead; ++i) Store16(d + 2 * i, Op::Table(Load16(s + 2 * i), Load16(d + 2 * i), p));
            GroupRun<Op>(d + 2 * lead, s + 2 * lead, groups, op);
        }
    });
}

// The dodge's P6 form: any width, the table's pixels, computed a vector at a time.
template <bool Is565>
void DodgeP6Form(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t srcPitch, const BlitParams&) {
#if defined(__x86_64__) || defined(__i386__)
    // Tried from the widest unit to the narrowest, since a processor with AVX-512 would normally
    // pass the AVX2 test as well. The three give the same pixels and differ in speed.
    if (VectorUnitsAvx512())
        DodgeRowsAvx512<Is565>(dst, src, width, height, srcPitch);
    else if (VectorUnitsAvx2())
        DodgeRowsAvx2<Is565>(dst, src, width, height, srcPitch);
    else
        DodgeRowsSse2<Is565>(dst, src, width, height, srcPitch);
#else
    const intptr_t dstPitch = DstPitchBytes();
    RunVectorised([=]() PV_BODY {
        // Used on other processor families, where the quotient is worked out by a real float
        // division.
        const PackedDodge<Is565> op;
        for (int32_t j = 0; j < height; ++j)
            VectorRow(dst + j * dstPitch, src + static_cast<intptr_t>(j) * srcPitch, width,
                      [&op](int32_t, int32_t, const PixelVec& sv, PixelVec& dv) PV_BODY { dv = op(sv, dv); });
    });
#endif
}

// Dispatch tables, index class + 5 x clipped + 10 x 565 (the names say which form sits where).
template <typename Op>
constexpr KernelForm kP5Table = TableForm<Op>;
template <typename Op>
constexpr KernelForm kP6Table = TableForm<Op>;
template <typename Op>
constexpr KernelForm kP5ClippedGroup = ClippedGroupForm<Op>;
template <typename Op>
constexpr KernelForm kP6ClippedGroup = ClippedGroupForm<Op>;

// Five classes across; the rows are 555 whole, 555 clipped, 565 whole and 565 clipped. Class 3
// with a clipped 565 blit has index 3 + 5 + 10 = 18, the P5 clipped group form. Clipping at the
// sides can leave any width, so the clipped rows use forms that draw the remainder, whereas
// GroupForm in the unclipped rows expects a multiple of four.
template <typename Op555, typename Op565>
constexpr KernelForm kTwentyForms[20] = {
    GroupForm<Op555>,       kP5Table<Op555>, kP6Table<Op555>, GroupForm<Op555>,       GroupForm<Op555>,
    kP6ClippedGroup<Op555>, kP5Table<Op555>, kP6Table<Op555>, kP5ClippedGroup<Op555>, kP6ClippedGroup<Op555>,
    GroupForm<Op565>,       kP5Table<Op565>, kP6Table<Op565>, GroupForm<Op565>,       GroupForm<Op565>,
    kP6ClippedGroup<Op565>, kP5Table<Op565>, kP6Table<Op565>, kP5ClippedGroup<Op565>, kP6ClippedGroup<Op565>,
};

// There is no half for the pixel format, because the keyed copy compares and moves whole pixels:
// the first five entries are unclipped and the last five clipped.
constexpr KernelForm kColorKeyForms[10] = {
    GroupForm<KeyCopyOp>,       kP5Table<KeyCopyOp>,        kP6Table<KeyCopyOp>, GroupForm<KeyCopyOp>,
    GroupForm<KeyCopyOp>,       kP6ClippedGroup<KeyCopyOp>, kP5Table<KeyCopyOp>, kP6Table<KeyCopyOp>,
    kP5ClippedGroup<KeyCopyOp>, kP6ClippedGroup<KeyCopyOp>,
};

// Index class + 5 x 565: the P5 form on class 1, the P6 form everywhere else.
constexpr KernelForm kDodgeForms[10] = {
    DodgeP6Form<false>, kP5Table<DodgeOp<false>>, DodgeP6Form<false>, DodgeP6Form<false>, DodgeP6Form<false>,
    DodgeP6Form<true>,  kP5Table<DodgeOp<true>>,  DodgeP6Form<true>,  DodgeP6Form<true>,  DodgeP6Form<true>,
};

// A class outside 0..4 runs as class 0, so that the index stays inside the tables.
inline int32_t ClassIndex() { return (gCpuClass >= 0 && gCpuClass <= 4) ? gCpuClass : 0; }
// Reduces any nonzero flag to 1, so an unusual flag value cannot push the index past the end of a
// table.
inline int32_t FormatIndex() { return gIs565 != 0 ? 1 : 0; }

// Names the layout of the table given to Run: twenty entries by clipping and format, ten by
// clipping, or ten by format. It must match the table, since Run has no other way to know its
// length.
enum class Dispatch { kTwenty, kColorKey, kDodge };

void Run(const KernelForm* table, Dispatch kind, uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width,
         int32_t height, int32_t srcPitch, const BlitParams& params) {
    // The clipper changes Run's own copies, so from here on position, size and source pointer
    // describe the visible part.
    const int32_t code = ClipBlit(&src, &x, &y, &width, &height, &srcPitch);
    // An empty or negative size can pass the clipper when its position is inside, so it is stopped
    // here before a form runs.
    if (code == 0 || width <= 0 || height <= 0) return;
    // Code 8 has both low bits clear and means full width, while 1 and 10 each have one of them
    // set. Clipping at the top or bottom does not count, because it leaves the row width alone.
    const int32_t clipped = (code & 3) != 0 ? 1 : 0;
    int32_t index = ClassIndex();
    if (kind == Dispatch::kTwenty) index += 5 * clipped + 10 * FormatIndex();
    if (kind == Dispatch::kColorKey) index += 5 * clipped;
    if (kind == Dispatch::kDodge) index += 5 * FormatIndex();
    // Computed after clipping, so x and y are not negative. With a pitch of 640, x = 10 and y = 2
    // give 2 x 1290 = 2580 bytes.
    uint8_t* dst = base + 2 * (static_cast<intptr_t>(y) * gKernelPitch + x);
    table[index](dst, src, width, height, srcPitch, params);
}

}  // namespace

// ---- Library -------------------------------------------------------------------------------

int32_t ClipBlit(const uint8_t** src, int32_t* x, int32_t* y, int32_t* width, int32_t* height, int32_t* srcPitch) {
    // Exclusive edges in 64 bits, so a position near the 32-bit limit plus a size cannot wrap
    // round and look visible.
    const int64_t right = static_cast<int64_t>(*x) + *width;
    const int64_t bottom = static_cast<int64_t>(*y) + *height;
    // Touching an edge is not overlapping it: a rectangle that ends at 0 or starts at the clip
    // width is rejected.
    if (right <= 0 || *x >= gKernelClipWidth || bottom <= 0 || *y >= gKernelClipHeight) return 0;
    int32_t code = 8;
    // At x = -10 with width 50 the right edge is 40: the width becomes 40 and the source moves on
    // by 20 bytes. The minimum also handles a rectangle that sticks out on both sides, which still
    // reports code 1.
    if (*x < 0) {
        *width = static_cast<int32_t>(std::min<int64_t>(right, gKernelClipWidth));
        *src += static_cast<intptr_t>(-static_cast<int64_t>(*x)) * 2;
        *x = 0;
        code = 1;
    } else if (right > gKernelClipWidth) {
        *width = gKernelClipWidth - *x;
        code = 10;
    }
    // Skipped rows move the source by whole source pitches: y = -3 advances it by 3 x srcPitch.
    // The code stays as the horizontal test left it.
    if (*y < 0) {
        *height = static_cast<int32_t>(std::min<int64_t>(bottom, gKernelClipHeight));
        *src += static_cast<intptr_t>(-static_cast<int64_t>(*y)) * *srcPitch;
        *y = 0;
    } else if (bottom > gKernelClipHeight) {
        *height = gKernelClipHeight - *y;
    }
    return code;
}

// The stepping in the low four bits is ignored. Signature 0x0543 gives 0x54, the Pentium MMX
// class. Exact values are tested before the open range from 0x63 up, which also takes in families
// whose low three bits are 7, such as 15. Signature 0 falls through to CPU_OTHER.
int32_t CpuClassOfSignature(uint32_t signature) {
    // Bits 4 to 10: (family & 7) x 16 + model.
    const int32_t v = static_cast<int32_t>((signature >> 4) & 0x7F);
    if (v == 0x52) return CPU_PENTIUM;
    if (v == 0x61) return CPU_PENTIUM_PRO;
    if (v == 0x54) return CPU_PENTIUM_MMX;
    if (v >= 0x63) return CPU_PENTIUM_II;
    return CPU_OTHER;
}

int32_t DetectCpuClass() {
    uint32_t signature = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // The call returns 0 when the processor does not offer this leaf; the signature then stays 0.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) signature = eax;
#endif
    gCpuClass = CpuClassOfSignature(signature);
    return gCpuClass;
}

// Dividing by 31 makes both ends exact: alpha 0 gives D and 31 gives S. The integer division
// rounds toward zero, so a step never overshoots: S = 10, D = 20 and alpha 15 give 20 - 150 / 31 =
// 16.
void BuildAlphaTable() {
    for (int s = 0; s < 32; ++s)
        for (int d = 0; d < 32; ++d)
            for (int a = 0; a < 32; ++a) gAlphaTable[s][d][a] = static_cast<uint8_t>(d + (s - d) * a / 31);
}

// The same expression as the packed screen rule, so table and vector forms agree at all channel
// values and may share one row.
void BuildScreenTable() {
    for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s) gScreenTable[d][s] = static_cast<uint8_t>(((d + s) * 32 - d * s) >> 5);
}

void BuildDarkenTable() {
    for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s) gDarkenTable[d][s] = static_cast<uint8_t>((d * (32 - s)) >> 5);
}

void BuildDodgeTable() {
    for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s) {
            // The divisor runs from 32 down to 1 and is never 0. For S = 31 and D = 1 the quotient
            // is 32, and the cap below brings it to 31.
            const double q = std::floor(32.0 * d / (32 - s) + 0.5);
            gDodgeTable[d][s] = static_cast<uint8_t>(std::min(31.0, q));
        }
}

// `base` is the address of destination pixel (0, 0), not of the target position; Run adds the
// offset after clipping. x, y, width and height are in pixels and srcPitch in bytes. The 0 fills
// the alpha that the keyed copy does not read.
void ColorKeyBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t srcPitch, uint16_t key) {
    Run(kColorKeyForms, Dispatch::kColorKey, base, src, x, y, width, height, srcPitch, BlitParams{0, key});
}

void AlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcPitch,
              int32_t alpha) {
    Run(kTwentyForms<AlphaOp<false>, AlphaOp<true>>, Dispatch::kTwenty, base, src, x, y, width, height, srcPitch,
        BlitParams{alpha, 0});
}

void ColorKeyAlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t srcPitch, int32_t alpha, uint16_t key) {
    Run(kTwentyForms<KeyAlphaOp<false>, KeyAlphaOp<true>>, Dispatch::kTwenty, base, src, x, y, width, height, srcPitch,
        BlitParams{alpha, key});
}

void ScreenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t srcPitch) {
    Run(kTwentyForms<ScreenOp<false>, ScreenOp<true>>, Dispatch::kTwenty, base, src, x, y, width, height, srcPitch,
        BlitParams{0, 0});
}

void DarkenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t srcPitch) {
    Run(kTwentyForms<DarkenOp<false>, DarkenOp<true>>, Dispatch::kTwenty, base, src, x, y, width, height, srcPitch,
        BlitParams{0, 0});
}

// Goes through the dodge layout, which has no clipped half: its forms accept any width, so
// clipping needs no other form.
void DodgeBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
              int32_t srcPitch) {
    Run(kDodgeForms, Dispatch::kDodge, base, src, x, y, width, height, srcPitch, BlitParams{0, 0});
}

// ---- The wrapper ---------------------------------------------------------------------------

BlendKernels::BlendKernels(int32_t is565, int32_t width, int32_t height) {
    // Detection overwrites the class, so a class forced with SetCpuClass lasts until the next
    // object is constructed.
    DetectCpuClass();
    BuildDodgeTable();
    BuildDarkenTable();
    BuildScreenTable();
    BuildAlphaTable();
    gIs565 = is565;
    // Starts with rows that are exactly as long as the clip area is wide; SetPitch is for buffers
    // whose rows are longer.
    gKernelPitch = width;
    gKernelClipWidth = width;
    gKernelClipHeight = height;
}

// Nothing is released, since the tables and settings are globals that stay valid after the object
// is gone.
BlendKernels::~BlendKernels() = default;

// Both values are in pixels. The clip width should not exceed the pitch, or a row could run on
// into the next one. The clip height keeps the value given to the constructor.
void BlendKernels::SetPitch(int32_t pitch, int32_t clipWidth) {
    gKernelPitch = pitch;
    gKernelClipWidth = clipWidth;
}
// Stored unchecked; a value outside 0 to 4 is treated as class 0 when a blit is dispatched.
void BlendKernels::SetCpuClass(int32_t cpuClass) { gCpuClass = cpuClass; }
int32_t BlendKernels::GetCpuClass() { return gCpuClass; }
// The tables need no rebuilding after a change of format, because they hold five-bit channel
// values in both.
void BlendKernels::Set565(int32_t flag) { gIs565 = flag; }
int32_t BlendKernels::Get565() { return gIs565; }

// The `::` in these members is essential: without it the name would find the member itself, and
// the call would recurse without end.
void BlendKernels::ColorKeyBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t srcPitch, uint16_t key) {
    ::ColorKeyBlt(base, src, x, y, width, height, srcPitch, key);
}
void BlendKernels::AlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t srcPitch, int32_t alpha) {
    ::AlphaBlt(base, src, x, y, width, height, srcPitch, alpha);
}
void BlendKernels::ColorKeyAlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t srcPitch, int32_t alpha, uint16_t key) {
    ::ColorKeyAlphaBlt(base, src, x, y, width, height, srcPitch, alpha, key);
}
void BlendKernels::ScreenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t srcPitch) {
    ::ScreenBlt(base, src, x, y, width, height, srcPitch);
}
void BlendKernels::DarkenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t srcPitch) {
    ::DarkenBlt(base, src, x, y, width, height, srcPitch);
}
void BlendKernels::DodgeBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t srcPitch) {
    ::DodgeBlt(base, src, x, y, width, height, srcPitch);
}
