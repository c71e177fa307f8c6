#pragma once
// The magic ids each roster slot can learn, in order, ended by SKILL_LEARN_END; their learn
// levels are the MagicTable's.
#include <cstdint>

constexpr int SKILL_LEARN_ROWS = 15;
constexpr int SKILL_LEARN_WIDTH = 15;
constexpr int SKILL_LEARN_READ = 11;  // entries read at most, the end mark included
constexpr int SKILL_LEARN_END = 100;

extern const int32_t SkillLearnTable[SKILL_LEARN_ROWS][SKILL_LEARN_WIDTH];
