/*
 * Combines what the processor supports with two switches to choose the vector build.
 */
#include "Engine/PixelEffectsVector.h"

namespace {
bool gAvx2Allowed = true;
bool gAvx512Allowed = true;
}

bool VectorUnitsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // Queried once, on the first call; the switch is read each time, so it can change later.
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2 && gAvx2Allowed;
#else
    return false;
#endif
}

void AllowVectorUnitsAvx2(bool allowed) { gAvx2Allowed = allowed; }

bool VectorUnitsAvx512() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx512 = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    // Disallowing AVX2 therefore disables the 512-bit forms too.
    return avx512 && gAvx512Allowed && VectorUnitsAvx2();
#else
    return false;
#endif
}

void AllowVectorUnitsAvx512(bool allowed) { gAvx512Allowed = allowed; }
