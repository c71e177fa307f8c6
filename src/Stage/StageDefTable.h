#pragma once
// Static per-stage rows: map size, back-map flag, background animation, shared picture,
// stage-name flag. Rows 1..100 are filled; row 0 and rows 101..126 are all zero.
#include <cstdint>

struct StageDef {
    int32_t cols;
    int32_t rows;
    int32_t hasBackMap;  // 1: the picture has a ".tnt" back-map
    int32_t bgAni;       // background-animation file number, 0 none
    int32_t picture;     // picture number used instead of the stage number, 0 none
    int32_t noName;      // 1: no stage-name picture is loaded
};

inline constexpr int32_t STAGE_DEF_ROWS = 127;
extern const StageDef StageDefTable[STAGE_DEF_ROWS];

// The row of stage n, or null when n has no filled row.
const StageDef* FindStageDef(int32_t n);
