#include "Engine/Random.h"

namespace {
uint32_t gRandState = 1;  // the runtime's state before any seed
}

int32_t Rand() {
    gRandState = gRandState * 214013u + 2531011u;
    return static_cast<int32_t>((gRandState >> 16) & RAND_LIMIT);
}

void Srand(uint32_t seed) { gRandState = seed; }
