#pragma once
// The hit timing of the special-attack animations, shared by the party's special attacks and
// those of enemies and allied units: per row the hit count, a word nothing reads, and pairs of
// (frame threshold, hit-effect kind) read as one flat list; a threshold of 100 ends a row.
#include <cstdint>

inline constexpr int SKILL_HIT_ROWS = 24;
inline constexpr int SKILL_HIT_VALUES = 100;  // 50 pairs

struct SkillHitRow {
    int32_t hitCount;
    int32_t unused;
    double pairs[SKILL_HIT_VALUES];
};

extern const SkillHitRow SkillHitTable[SKILL_HIT_ROWS];
