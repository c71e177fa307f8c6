#pragma once
// Sixteen 16-bit pixels at a time for the software effects, written with the compiler's vector
// extensions: portable, and run in an AVX2 build of the same loop where the processor has it.
// A rule sees a vector of source pixels and one of destination pixels, lane k being column
// i + k; rows shorter than a vector, and the ends of rows, go through the same rule on a
// partly filled vector, so every pixel follows one definition.
#include <cstdint>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

using PixelVec = uint16_t __attribute__((vector_size(32)));
using PixelVecSigned = int16_t __attribute__((vector_size(32)));
using PixelVecWide = uint32_t __attribute__((vector_size(64)));
inline constexpr int32_t kVecPixels = 16;

#define PV_INLINE [[gnu::always_inline]] inline
// Marks the lambda handed to RunVectorised, so that its body is built for each unit.
#define PV_BODY __attribute__((always_inline))

PV_INLINE PixelVec LoadVec(const uint8_t* p) {
    PixelVec v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
PV_INLINE void StoreVec(uint8_t* p, const PixelVec& v) { std::memcpy(p, &v, sizeof v); }
// Copies the first n of 16 pixels in pieces of fixed size, so that a row's end makes no call
// to a library copy.
PV_INLINE void CopyPart(uint8_t* to, const uint8_t* from, int32_t n) {
    int32_t at = 0;
    for (int32_t piece = 8; piece >= 1; piece /= 2) {
        if ((n & piece) == 0) continue;
        switch (piece) {
        case 8: std::memcpy(to + at, from + at, 16); break;
        case 4: std::memcpy(to + at, from + at, 8); break;
        case 2: std::memcpy(to + at, from + at, 4); break;
        default: std::memcpy(to + at, from + at, 2); break;
        }
        at += 2 * piece;
    }
}
// The first n pixels (1 to 16); the other lanes are 0.
PV_INLINE PixelVec LoadPart(const uint8_t* p, int32_t n) {
    if (n >= kVecPixels) return LoadVec(p);
    uint8_t bytes[sizeof(PixelVec)] = {};
    CopyPart(bytes, p, n);
    return LoadVec(bytes);
}
PV_INLINE void StorePart(uint8_t* p, const PixelVec& v, int32_t n) {
    if (n >= kVecPixels) return StoreVec(p, v);
    uint8_t bytes[sizeof(PixelVec)];
    StoreVec(bytes, v);
    CopyPart(p, bytes, n);
}
PV_INLINE PixelVec Splat(uint16_t v) { return PixelVec{} + v; }
// All ones in the lanes where the mask is set.
PV_INLINE PixelVec Select(const PixelVec& mask, const PixelVec& yes, const PixelVec& no) {
    return (mask & yes) | (~mask & no);
}
PV_INLINE PixelVec Equal(const PixelVec& v, uint16_t x) { return reinterpret_cast<PixelVec>(v == x); }
PV_INLINE PixelVec Equal(const PixelVec& a, const PixelVec& b) { return reinterpret_cast<PixelVec>(a == b); }
// Unsigned lane minimum (one instruction from SSE4.1 on).
PV_INLINE PixelVec Min(const PixelVec& a, const PixelVec& b) { return a < b ? a : b; }

// A channel of a 16-bit format: Get takes it out (shifted down), Put puts a value back.
// VecChan holds any layout; FixedChan one known when compiling, which the three display
// formats use for speed.
struct VecChan {
    PixelVec mask;
    PixelVec maxValue;  // the largest value of the channel
    uint32_t shift;
    static VecChan Of(uint32_t mask, uint32_t shift, uint32_t maxValue) {
        return {Splat(static_cast<uint16_t>(mask)), Splat(static_cast<uint16_t>(maxValue)), shift};
    }
    PV_INLINE PixelVec Get(const PixelVec& p) const { return (p & mask) >> shift; }
    PV_INLINE PixelVec Put(const PixelVec& v) const { return (v << shift) & mask; }
    // Put for a value known to be at most Max().
    PV_INLINE PixelVec PutInRange(const PixelVec& v) const { return (v << shift) & mask; }
    PV_INLINE PixelVec Max() const { return maxValue; }
};

template <uint16_t Mask, int Shift, uint16_t MaxValue = (Mask >> Shift)>
struct FixedChan {
    PV_INLINE PixelVec Get(const PixelVec& p) const { return (p & Mask) >> Shift; }
    PV_INLINE PixelVec Put(const PixelVec& v) const { return (v << Shift) & Mask; }
    PV_INLINE PixelVec PutInRange(const PixelVec& v) const { return v << Shift; }
    PV_INLINE PixelVec Max() const { return Splat(MaxValue); }
};

template <typename R, typename G, typename B>
struct VecFormat {
    R r;
    G g;
    B b;
    // The same function of each channel value, put together again.
    template <typename Fn>
    PV_INLINE PixelVec Map(const PixelVec& p, const Fn& fn) const {
        return r.Put(fn(r.Get(p), r)) | g.Put(fn(g.Get(p), g)) | b.Put(fn(b.Get(p), b));
    }
};

using VecFormat565 = VecFormat<FixedChan<0xF800, 11>, FixedChan<0x07E0, 5>, FixedChan<0x001F, 0>>;
using VecFormat555 = VecFormat<FixedChan<0x7C00, 10>, FixedChan<0x03E0, 5>, FixedChan<0x001F, 0>>;
using VecFormatBgr565 = VecFormat<FixedChan<0x001F, 0>, FixedChan<0x07E0, 5>, FixedChan<0xF800, 11>>;
using VecFormatAny = VecFormat<VecChan, VecChan, VecChan>;

// Calls fn with the format of these masks: a fixed one for the three display formats, else
// one read at run time. Channel maxima are the masks shifted down.
template <typename Fn>
void WithVecFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, const Fn& fn) {
    if (redMask == 0xF800 && greenMask == 0x07E0 && blueMask == 0x001F) return fn(VecFormat565{});
    if (redMask == 0x7C00 && greenMask == 0x03E0 && blueMask == 0x001F) return fn(VecFormat555{});
    if (redMask == 0x001F && greenMask == 0x07E0 && blueMask == 0xF800) return fn(VecFormatBgr565{});
    auto chan = [](uint32_t mask) {
        uint32_t shift = 0;
        while (mask != 0 && ((mask >> shift) & 1u) == 0) ++shift;
        return VecChan::Of(mask, shift, mask >> shift);
    };
    fn(VecFormatAny{chan(redMask), chan(greenMask), chan(blueMask)});
}

// Whether the AVX2 build of the loops runs: the processor has it and it is allowed (tests
// turn it off to run the plain build on the same machine).
bool VectorUnitsAvx2();
void AllowVectorUnitsAvx2(bool allowed);
// The same for the 512-bit forms (AVX-512 BW; only where AVX2 runs too).
bool VectorUnitsAvx512();
void AllowVectorUnitsAvx512(bool allowed);

#if defined(__x86_64__) || defined(__i386__)
template <typename Body>
[[gnu::target("avx2")]] void RunVectorisedAvx2(const Body& body) {
    body();
}
#endif
template <typename Body>
void RunVectorisedPlain(const Body& body) {
    body();
}
// Runs body (a lambda marked PV_BODY) built for the best vector unit.
template <typename Body>
void RunVectorised(const Body& body) {
#if defined(__x86_64__) || defined(__i386__)
    if (VectorUnitsAvx2()) {
        RunVectorisedAvx2(body);
        return;
    }
#endif
    RunVectorisedPlain(body);
}

// One row: rule(i, n, s, d) for columns i .. i + n - 1, n = 16 but at the row's end.
template <typename Rule>
PV_INLINE void VectorRow(uint8_t* d, const uint8_t* s, int32_t w, const Rule& rule) {
    int32_t i = 0;
    for (; i + kVecPixels <= w; i += kVecPixels) {
        PixelVec dv = LoadVec(d + 2 * i);
        rule(i, kVecPixels, LoadVec(s + 2 * i), dv);
        StoreVec(d + 2 * i, dv);
    }
    if (i < w) {
        const int32_t n = w - i;
        PixelVec dv = LoadPart(d + 2 * i, n);
        rule(i, n, LoadPart(s + 2 * i, n), dv);
        StorePart(d + 2 * i, dv, n);
    }
}

// VectorRow for a rule that is the same pure function of each lane's source and destination
// pixel (it reads neither the column nor n): a row end is done as the row's last full vector,
// loaded before the row is written, so that its lanes over pixels already done give those
// pixels again. Rows shorter than a vector, or whose source and destination overlap, take
// VectorRow.
template <typename Rule>
PV_INLINE void VectorRowLanewise(uint8_t* d, const uint8_t* s, int32_t w, const Rule& rule) {
    const auto da = reinterpret_cast<uintptr_t>(d), sa = reinterpret_cast<uintptr_t>(s);
    const uintptr_t bytes = 2 * static_cast<uintptr_t>(w > 0 ? w : 0);
    if (w <= kVecPixels || w % kVecPixels == 0 || !(da + bytes <= sa || sa + bytes <= da)) {
        VectorRow(d, s, w, rule);
        return;
    }
    const int32_t last = w - kVecPixels;
    const PixelVec lastS = LoadVec(s + 2 * last);
    PixelVec lastD = LoadVec(d + 2 * last);
    for (int32_t i = 0; i + kVecPixels <= w; i += kVecPixels) {
        PixelVec dv = LoadVec(d + 2 * i);
        rule(i, kVecPixels, LoadVec(s + 2 * i), dv);
        StoreVec(d + 2 * i, dv);
    }
    rule(last, kVecPixels, lastS, lastD);
    StoreVec(d + 2 * last, lastD);
}

#if defined(__x86_64__) || defined(__i386__)
// The 512-bit loops' walk over a row of w pixels at d: body(i, n) for n <= 32 pixels from
// column i, first up to d's next 64-byte boundary, then whole aligned vectors, then the rest;
// every piece is within one vector, so a lanewise rule gives the same pixels in any pieces.
// (A 512-bit access that crosses a cache line costs about twice an aligned one.)
// Bodies are lambdas marked PV_WIDE_BODY.
#define PV_WIDE_BODY __attribute__((always_inline, target("avx512f,avx512bw")))
template <typename Body>
[[gnu::always_inline, gnu::target("avx512f,avx512bw")]] inline void WidePieces(const uint8_t* d, int32_t w,
                                                                               const Body& body) {
    int32_t i = 0;
    const auto address = reinterpret_cast<uintptr_t>(d);
    if ((address & 1) == 0) {
        const int32_t head = static_cast<int32_t>(((64 - (address & 63)) & 63) / 2);
        if (head > 0) {
            body(0, head < w ? head : w);
            i = head;
        }
    }
    for (; i < w; i += 32) body(i, w - i < 32 ? w - i : 32);
}
#endif

#pragma GCC diagnostic pop
