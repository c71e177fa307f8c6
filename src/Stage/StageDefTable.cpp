/*
 * Looks up a stage's row, treating a non-positive size as unfilled.
 */
#include "Stage/StageDefTable.h"

const StageDef* FindStageDef(int32_t n) {
    if (n < 0 || n >= STAGE_DEF_ROWS) return nullptr;
    const StageDef& row = StageDefTable[n];
    if (row.cols <= 0 || row.rows <= 0) return nullptr;
    return &row;
}
