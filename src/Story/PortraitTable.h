#pragma once
// The dialogue portraits: the portrait number of each speaker (a character type) by
// expression, and the shift that the alternate costume adds for the first thirteen speakers.
#include <cstdint>

constexpr int PORTRAIT_SPEAKERS = 146;     // speakers 0 to 145, as the character types
constexpr int PORTRAIT_EXPRESSIONS = 10;   // expressions 0 to 9
constexpr int PORTRAIT_SHIFT_SPEAKERS = 13;
constexpr int32_t PORTRAIT_BLANK = 69;     // the empty portrait

extern const int32_t PortraitTable[PORTRAIT_SPEAKERS][PORTRAIT_EXPRESSIONS];
extern const int32_t PortraitShiftTable[PORTRAIT_SHIFT_SPEAKERS];
