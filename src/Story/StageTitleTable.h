#pragma once
// The title of each stage as the save/load screen shows it, in Johab; entry 0 is null.
#include <cstdint>

inline constexpr int32_t STAGE_TITLE_ROWS = 101;
extern const char* const StageTitleTable[STAGE_TITLE_ROWS];

// The stage's title, or "" for a stage without one.
const char* StageTitle(int32_t stage);
