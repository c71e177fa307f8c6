#pragma once
// The 512-bit forms' shared pieces (AVX-512 F and BW intrinsics, compiled for that target
// only; callers check VectorUnitsAvx512 first): channel fields of the two 16-bit layouts worked
// in place, and the lane mask of a row's part. RGB 565 and BGR 565 have the same fields; RGB 555
// its own.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>

namespace pixelwide {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

#define WIDE [[gnu::target("avx512f,avx512bw")]]
using W = __m512i;

// D + floor((S - D) a / 256) per channel, on the channel fields in place: (S - D) x 256 comes
// from the fields by one shift each, and the high half of its product with a (0..256) is the
// floored quotient exactly (the product stays within +-16128 x 256).
template <uint16_t Mask, int Shift>
WIDE inline W BlendField(W s, W d, W a) {
    const W mask = _mm512_set1_epi16(static_cast<int16_t>(Mask));
    const W sm = _mm512_and_si512(s, mask), dm = _mm512_and_si512(d, mask);
    W diff;
    if constexpr (Shift >= 8)
        diff = _mm512_sub_epi16(_mm512_srli_epi16(sm, Shift - 8), _mm512_srli_epi16(dm, Shift - 8));
    else
        diff = _mm512_slli_epi16(_mm512_sub_epi16(sm, dm), 8 - Shift);
    return _mm512_add_epi16(dm, _mm512_slli_epi16(_mm512_mulhi_epi16(diff, a), Shift));
}

template <bool Is555>
WIDE inline W BlendWide(W s, W d, W a) {
    if constexpr (Is555)
        return _mm512_or_si512(_mm512_or_si512(BlendField<0x7C00, 10>(s, d, a), BlendField<0x03E0, 5>(s, d, a)),
                               BlendField<0x001F, 0>(s, d, a));
    else
        return _mm512_or_si512(_mm512_or_si512(BlendField<0xF800, 11>(s, d, a), BlendField<0x07E0, 5>(s, d, a)),
                               BlendField<0x001F, 0>(s, d, a));
}

// min(S + D, the channel's largest value) on the field in place: a field reaching bit 15 adds
// with unsigned saturation (a sum past 16 bits is past the field's largest value too).
template <uint16_t Mask>
WIDE inline W AddField(W s, W d) {
    const W mask = _mm512_set1_epi16(static_cast<int16_t>(Mask));
    const W sm = _mm512_and_si512(s, mask), dm = _mm512_and_si512(d, mask);
    if constexpr ((Mask & 0x8000) != 0) return _mm512_and_si512(_mm512_adds_epu16(sm, dm), mask);
    else return _mm512_min_epu16(_mm512_add_epi16(sm, dm), mask);
}

template <bool Is555>
WIDE inline W AddWide(W s, W d) {
    if constexpr (Is555)
        return _mm512_or_si512(_mm512_or_si512(AddField<0x7C00>(s, d), AddField<0x03E0>(s, d)), AddField<0x001F>(s, d));
    else
        return _mm512_or_si512(_mm512_or_si512(AddField<0xF800>(s, d), AddField<0x07E0>(s, d)), AddField<0x001F>(s, d));
}

// floor(v x level / 255 + 1/2) of the field's value v, as (y + (y >> 8) + 1) >> 8 with
// y = v x level + 127 (exact below 65280), put back in place.
template <uint16_t Mask, int Shift>
WIDE inline W FadeField(W s, W level) {
    const W v = _mm512_srli_epi16(_mm512_and_si512(s, _mm512_set1_epi16(static_cast<int16_t>(Mask))), Shift);
    const W y = _mm512_add_epi16(_mm512_mullo_epi16(v, level), _mm512_set1_epi16(127));
    const W r = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(y, _mm512_srli_epi16(y, 8)), _mm512_set1_epi16(1)), 8);
    return _mm512_slli_epi16(r, Shift);
}

template <bool Is555>
WIDE inline W FadeWide(W s, W level) {
    if constexpr (Is555)
        return _mm512_or_si512(_mm512_or_si512(FadeField<0x7C00, 10>(s, level), FadeField<0x03E0, 5>(s, level)),
                               FadeField<0x001F, 0>(s, level));
    else
        return _mm512_or_si512(_mm512_or_si512(FadeField<0xF800, 11>(s, level), FadeField<0x07E0, 5>(s, level)),
                               FadeField<0x001F, 0>(s, level));
}

// The first n of 32 lanes.
WIDE inline __mmask32 LaneMask(int32_t n) { return n >= 32 ? ~__mmask32{0} : (__mmask32{1} << n) - 1; }

// -1: a layout without 512-bit forms; 0: the fields of RGB 565 (and BGR 565); 1: RGB 555.
inline int WideLayout(uint32_t red, uint32_t green, uint32_t blue) {
    if (green == 0x07E0 && ((red == 0xF800 && blue == 0x001F) || (red == 0x001F && blue == 0xF800))) return 0;
    if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F) return 1;
    return -1;
}

#undef WIDE
#pragma GCC diagnostic pop

}  // namespace pixelwide
#endif
