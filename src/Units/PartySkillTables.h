#pragma once
// The static data of the party's special attacks: the tiles an arrow of the arrow rain may fall
// on around its target, and per special attack its sprite set and its row of SkillHitTable.
#include <cstdint>

struct TileOffset {
    int32_t col;
    int32_t row;
};
inline constexpr int ARROW_RAIN_OFFSETS = 5;
extern const TileOffset ArrowRainOffsets[ARROW_RAIN_OFFSETS];

// How a special attack reads its row: pairs of (threshold, spark kind), or every entry a threshold.
enum class SkillStepping : uint8_t { None, Pair, Single };

struct PartySkillRow {
    int32_t skill;          // MagicTable id
    int32_t spriteNumber;   // ".\Common\_skill\sNN_F.kvs"
    uint8_t singleFacing;   // 1: one set for every facing (F is 1)
    int32_t hitRow;         // SkillHitTable row; -1 none
    SkillStepping stepping;
};
inline constexpr int PARTY_SKILL_ROWS = 14;
extern const PartySkillRow PartySkillTable[PARTY_SKILL_ROWS];

// The row of a special attack, or null for an id without one (its sprite number is the id).
const PartySkillRow* PartySkillOf(int32_t skill);
