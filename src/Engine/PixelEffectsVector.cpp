#include "Engine/PixelEffectsVector.h"

namespace {
bool gAvx2Allowed = true;
}

bool VectorUnitsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2 && gAvx2Allowed;
#else
    return false;
#endif
}

void AllowVectorUnitsAvx2(bool allowed) { gAvx2Allowed = allowed; }
