#pragma once
// Per-stage rows of victory and defeat conditions and rewards, by stage number.
#include <cstdint>

inline constexpr int32_t STAGE_INFO_ROWS = 127;  // stages 0..126

// Three item ids (-1 = none) and an amount of gold; all four -1 for a group without a reward.
struct StageReward {
    int32_t items[3];
    int32_t gold;
};

struct StageInfo {
    int32_t win1;  // first victory-condition id; 0 = the stage number has no battle
    int32_t win2;
    int32_t lose1;
    int32_t lose2;
    StageReward rewardA;  // default outcome (branch 30)
    StageReward rewardB;  // alternative outcome (branch 31)
    StageReward bonus;    // the stage's bonus condition was met
};

extern const StageInfo StageInfoTable[STAGE_INFO_ROWS];
