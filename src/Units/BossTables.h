#pragma once
// The three bosses' animation layout and area-attack patterns, by boss number (character
// type 40 is boss 0, 41 boss 1, 105 boss 2).
#include <cstdint>

inline constexpr int BOSS_COUNT = 3;
inline constexpr int BOSS_PATTERN_CELLS = 10;
inline constexpr int32_t BOSS_PATTERN_END = 100;  // dx of the cell that ends a pattern

struct BossRecord {
    int32_t hitFirst;         // first frame of the struck pose
    int32_t hitFrames;
    int32_t areaFirst;        // first frame of the area attack
    int32_t areaFrames;
    int32_t spellFirst;       // first frame of the spell pose
    int32_t spellFrames;
    int32_t areaStrikeAfter;  // the area attack's strike begins after this frame
    int32_t areaHitAfter;     // and its hits land after this one
    int32_t patternCells;
    int32_t castOffsetX;      // subtracted from the boss's point for the cast animation
    int32_t castOffsetY;
};

struct BossPatternCell {
    int32_t dx;
    int32_t dy;
    int32_t facing;  // the boss's facing while the cell is looked at
};

extern const BossRecord BossRecordTable[BOSS_COUNT];
extern const BossPatternCell BossPatternTable[BOSS_COUNT][BOSS_PATTERN_CELLS];
