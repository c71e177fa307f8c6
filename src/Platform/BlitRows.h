#pragma once
// The inner row loop of the colour-keyed 16-bit copy: eight pixels at a time where SSE2 is
// available, so that a keyed copy of the whole canvas costs little more than memcpy.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVRENIX_BLIT_AVX2 1
#endif

#if defined(TAVRENIX_BLIT_AVX2)
// Thirty-two pixels an iteration in 256-bit registers, for processors that have them.
__attribute__((target("avx2"))) inline int32_t CopyRowKeyedAvx2(uint16_t* __restrict d, const uint16_t* __restrict s,
                                                                 int32_t n, uint16_t key) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
        __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(s0, d0, _mm256_cmpeq_epi16(s0, k)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16),
                            _mm256_blendv_epi8(s1, d1, _mm256_cmpeq_epi16(s1, k)));
    }
    return i;
}

inline bool BlitHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Copies n pixels of s onto d, leaving d where s holds the key. s and d must not overlap.
inline void CopyRowKeyed(uint16_t* __restrict d, const uint16_t* __restrict s, int32_t n, uint16_t key) {
    int32_t i = 0;
#if defined(TAVRENIX_BLIT_AVX2)
    if (n >= 256 && BlitHasAvx2()) i = CopyRowKeyedAvx2(d, s, n, key);  // wide rows only: a call costs more than short rows gain
#endif
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    // Sixteen pixels an iteration keep two loads in flight (about 1.5x faster than eight).
    for (; i + 16 <= n; i += 16) {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
        __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8));
        __m128i m0 = _mm_cmpeq_epi16(s0, k);
        __m128i m1 = _mm_cmpeq_epi16(s1, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(m0, d0), _mm_andnot_si128(m0, s0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8),
                         _mm_or_si128(_mm_and_si128(m1, d1), _mm_andnot_si128(m1, s1)));
    }
#endif
    for (; i < n; ++i) {
        uint16_t p = s[i];
        if (p != key) d[i] = p;
    }
}

#if defined(TAVRENIX_BLIT_AVX2)
// A block of keyed rows in one call of the wide loop, so that rows as short as a sprite's
// (64 pixels) gain from it too.
__attribute__((target("avx2"))) inline void CopyRowsKeyedAvx2(uint8_t* d, int64_t dPitch, const uint8_t* s,
                                                              int64_t sPitch, int32_t w, int32_t h, uint16_t key) {
    for (int32_t r = 0; r < h; ++r) {
        auto* dr = reinterpret_cast<uint16_t*>(d + r * dPitch);
        const auto* sr = reinterpret_cast<const uint16_t*>(s + r * sPitch);
        for (int32_t i = CopyRowKeyedAvx2(dr, sr, w, key); i < w; ++i)
            if (sr[i] != key) dr[i] = sr[i];
    }
}
#endif

// h rows of w pixels, each as CopyRowKeyed; rows must not overlap.
inline void CopyRowsKeyed(uint8_t* d, int64_t dPitch, const uint8_t* s, int64_t sPitch, int32_t w, int32_t h,
                          uint16_t key) {
#if defined(TAVRENIX_BLIT_AVX2)
    if (w >= 32 && BlitHasAvx2()) {
        CopyRowsKeyedAvx2(d, dPitch, s, sPitch, w, h, key);
        return;
    }
#endif
    for (int32_t r = 0; r < h; ++r)
        CopyRowKeyed(reinterpret_cast<uint16_t*>(d + r * dPitch), reinterpret_cast<const uint16_t*>(s + r * sPitch), w,
                     key);
}

