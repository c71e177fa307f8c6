/*
 * Answers the unit AI's questions about tiles and skills from the stage map and the magic table,
 * writing to neither. Without a stage the cells read as 0, so nothing is marked and the tile
 * search fails. An unknown skill id costs INT32_MAX, so a caller's test of cost < mp rejects it.
 */
#include "Units/UnitAIRules.h"

namespace unitai {

int32_t AdjustedReach(int type, int32_t reach) {
    if (reach != 1) return reach;
    switch (CharacterOf(type).attackPattern) {
    case PATTERN_SPEAR: return 2;
    case PATTERN_BOW: return 4;
    default: return 1;
    }
}

int8_t MapCell(int32_t col, int32_t row) {
    return gStageMap != nullptr ? GridCell(gStageMap->mapGrid, col, row) : int8_t{0};
}

bool Marked(int32_t col, int32_t row) {
    return gStageMap != nullptr && GridCell(gStageMap->directionTable, col, row) != 0;
}

bool NearestReachedTile(int32_t col, int32_t row, int32_t unitCol, int32_t unitRow, bool ownTileAllowed,
                        int32_t& foundCol, int32_t& foundRow) {
    if (gStageMap == nullptr) return false;
    bool found = false;
    int32_t best = INT32_MAX;
    for (int32_t c = 0; c < gStageMap->cols; ++c) {
        for (int32_t r = 0; r < gStageMap->rows; ++r) {
            if (!Marked(c, r)) continue;
            const int8_t cell = MapCell(c, r);
            const bool own = c == unitCol && r == unitRow;
            // The unit's own tile can hold a code of 10 or more because the unit itself stands
            // there, hence the exception.
            if (cell == 0 || !(cell < 10 || (own && ownTileAllowed))) continue;
            const int32_t d = Manhattan(c, r, col, row);
            // Strictly less keeps the first tile scanned on a tie.
            if (d < best) {
                best = d;
                foundCol = c;
                foundRow = r;
                found = true;
            }
        }
    }
    return found;
}

int32_t SkillCost(int32_t id) {
    const MagicRecord* record = FindMagic(id);
    return record != nullptr ? record->mpCost : INT32_MAX;
}

int32_t SkillRange(int32_t id) {
    const MagicRecord* record = FindMagic(id);
    return record != nullptr ? record->range : 0;
}

}  // namespace unitai
