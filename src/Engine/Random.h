#pragma once
// The game's random generator: the classic C runtime's linear congruential generator, whose
// range 0..32767 every roll of the rules assumes (RandomRange divides by 32767).
#include <cstdint>

inline constexpr int32_t RAND_LIMIT = 0x7FFF;

// The next number, 0..32767.
int32_t Rand();
void Srand(uint32_t seed);
