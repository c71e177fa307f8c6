#pragma once
// The rules that the enemy AI, its allied twin and the confused party members share to the
// letter, on either record: HP and MP percentages, distances, the nearest unit of any side, the
// reach of bows and spears, the spear line, the strike-tile search, the skill costs and ranges,
// and the flight step's choice of tile.
#include <climits>
#include <cstdint>
#include <type_traits>

#include "Stage/StageMap.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/MagicTable.h"

namespace unitai {

template <class Node>
int32_t HpPercent(const Node& unit) {
    return static_cast<int32_t>(static_cast<int64_t>(unit.hp) * 100 / (static_cast<int64_t>(unit.maxHp) + 1));
}
template <class Node>
int32_t MpPercent(const Node& unit) {
    return static_cast<int32_t>(static_cast<int64_t>(unit.mp) * 100 / (static_cast<int64_t>(unit.maxMp) + 1));
}

inline int32_t Manhattan(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    return (c0 > c1 ? c0 - c1 : c1 - c0) + (r0 > r1 ? r0 - r1 : r1 - r0);
}
inline int32_t SquaredDistance(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    return (c0 - c1) * (c0 - c1) + (r0 - r1) * (r0 - r1);
}

using combat::CharacterOf;
inline bool IsFlyerType(int type) { return CharacterOf(type).flyer != 0; }
inline bool CanMelee(int type) { return CharacterOf(type).noMelee == 0; }

// A reach of 1 is 2 for a spear and 4 for a bow; other reaches stay.
int32_t AdjustedReach(int type, int32_t reach);

// A spear strikes only along its own column or row.
template <class Node>
bool OutsideSpearLine(const Node& unit, int32_t col, int32_t row) {
    return CharacterOf(unit.type).attackPattern == PATTERN_SPEAR && col != unit.col && row != unit.row;
}

// The cell of the map grid and of the direction table; 0 off the map or without a stage.
int8_t MapCell(int32_t col, int32_t row);
bool Marked(int32_t col, int32_t row);

// A free cell: on the map, not a wall and no unit on it.
inline bool FreeCell(int32_t col, int32_t row) {
    const int8_t cell = MapCell(col, row);
    return cell > 0 && cell < 10;
}

// The strike tile around the target (tcol, trow) for reach k0, written to walkCol, walkRow:
// rings k = k0 down to 1 (rows tr - k .. tr + k0, columns tc - k .. tc + k0, clipped to the
// map), tiles that are not walls at exactly k (in line for a spear), cost the squared distance
// from the unit, times 8 when another unit stands there; the lowest below 20000 wins, the first
// in scan order on equal cost. The first ring that gives a tile ends the search unless allRings.
// Without a tile the target's own tile is the walk target. Returns the ring of the tile, or 0.
template <class Node>
int32_t FindStrikeTile(Node& unit, int32_t tcol, int32_t trow, int32_t k0, bool allRings) {
    int32_t best = 20000;
    int32_t ring = 0;
    unit.walkCol = tcol;
    unit.walkRow = trow;
    if (gStageMap == nullptr) return 0;
    const int32_t cols = gStageMap->cols;
    const int32_t rows = gStageMap->rows;
    const bool spear = CharacterOf(unit.type).attackPattern == PATTERN_SPEAR;
    for (int32_t k = k0; k >= 1; --k) {
        const int32_t rowEnd = trow + k0 < rows - 1 ? trow + k0 : rows - 1;
        const int32_t colEnd = tcol + k0 < cols - 1 ? tcol + k0 : cols - 1;
        for (int32_t r = trow - k > 0 ? trow - k : 0; r <= rowEnd; ++r) {
            for (int32_t c = tcol - k > 0 ? tcol - k : 0; c <= colEnd; ++c) {
                const int8_t cell = MapCell(c, r);
                if (cell == 0 || Manhattan(c, r, tcol, trow) != k) continue;
                if (spear && c != tcol && r != trow) continue;
                int64_t d = SquaredDistance(c, r, unit.col, unit.row);
                if (cell >= 10 && !(c == unit.col && r == unit.row)) d *= 8;
                if (d < best) {
                    best = static_cast<int32_t>(d);
                    unit.walkCol = c;
                    unit.walkRow = r;
                    ring = k;
                }
            }
        }
        if (!allRings && ring != 0) break;
    }
    return ring;
}

// Among the tiles the last fill reached that are not walls and are free (or are the unit's own
// tile when ownTileAllowed), the one nearest (Manhattan) to (col, row), scanning column by
// column from column 0 and rows top to bottom, the first on equal distance. False when none.
bool NearestReachedTile(int32_t col, int32_t row, int32_t unitCol, int32_t unitRow, bool ownTileAllowed,
                        int32_t& foundCol, int32_t& foundRow);

// The nearest of the units offered, of any side, by Manhattan distance from (col, row); only a
// strictly nearer one replaces the choice, so the first offered wins a tie. An enemy found
// clears a player-side one and the reverse. `best` may start lower to bound the search.
struct NearestUnit {
    int32_t col = 0;
    int32_t row = 0;
    int32_t best = INT_MAX;
    LPENNODE enemy = nullptr;
    LPPLNODE playerSide = nullptr;

    template <class Node>
    void Offer(Node* candidate, bool eligible) {
        if (!eligible) return;
        const int32_t d = Manhattan(col, row, candidate->col, candidate->row);
        if (d >= best) return;
        best = d;
        if constexpr (std::is_same_v<Node, ENNODE>) {
            enemy = candidate;
            playerSide = nullptr;
        } else {
            playerSide = candidate;
            enemy = nullptr;
        }
    }
    bool Found() const { return enemy != nullptr || playerSide != nullptr; }
    int32_t TargetCol() const { return enemy != nullptr ? enemy->col : playerSide->col; }
    int32_t TargetRow() const { return enemy != nullptr ? enemy->row : playerSide->row; }
};

// The MP cost and range of a skill id; an id outside the table reads as a spell that costs more
// than any MP and reaches nowhere.
int32_t SkillCost(int32_t id);
int32_t SkillRange(int32_t id);

// The flyers' fills stop at the path buffer's 32 steps, so every reached tile can be walked.
inline int32_t FlightBudget(int32_t movement) { return movement < 32 ? movement : 32; }

}  // namespace unitai
