#pragma once
// The special animations of the script actors: per sprite id 0 to 139, pairs (first frame,
// last frame), pair k for animation mode 10 + k; a pair of zeros means none. The second table
// holds the rows of the characters that change costume (ids 0 to 11).
#include <cstdint>

constexpr int ACTOR_ANIM_ROWS = 140;
constexpr int ACTOR_ANIM_VALUES = 75;  // 37 pairs; the last value is not used
constexpr int ACTOR_ANIM_PAIRS = 37;
constexpr int ACTOR_ANIM_COSTUME_ROWS = 12;

extern const int32_t ActorAnimTable[ACTOR_ANIM_ROWS][ACTOR_ANIM_VALUES];
extern const int32_t ActorAnimTableAlt[ACTOR_ANIM_ROWS][ACTOR_ANIM_VALUES];
