// Movement, attack and skill ranges: the recursive fills over the direction table with their
// pruning, the direct form of a fill from a cleared table, and the set-ups that the units,
// the spells and the party input call.
#include <algorithm>
#include <climits>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "Engine/FatalError.h"
#include "Stage/AreaShapeTable.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Units/PartyUnitRecord.h"

namespace {

// The used SP cells are signed bytes: a larger budget (a damaged save's movement value)
// would wrap the costs.
constexpr int32_t kMaxBudget = 127;
constexpr int32_t kDefaultReach = 17;

int32_t ClampBudget(int32_t n) { return std::min(n, kMaxBudget); }

bool Fits(ByteGrid grid, const StageMap& map) {
    return grid != nullptr && GridCols(grid) >= map.cols && GridRows(grid) >= map.rows;
}

// Every grid a fill touches must cover the stage's tiles, and the fill must start on the map.
bool CanFill(const StageMap& map, int32_t x, int32_t y) {
    return map.InMap(x, y) && Fits(map.directionTable, map) && Fits(map.usedSpTable, map) && Fits(map.mapGrid, map);
}

struct Step {
    int32_t dx;
    int32_t dy;
    int8_t code;
};

// The order of the search decides which of two equal ways a tile keeps.
constexpr Step kSteps[4] = {
    {0, -1, DIR_UP},
    {0, 1, DIR_DOWN},
    {-1, 0, DIR_LEFT},
    {1, 0, DIR_RIGHT},
};

void Prune(StageMap& map, int32_t x, int32_t y) {
    for (const Step& s : kSteps) {
        const int32_t nx = x + s.dx;
        const int32_t ny = y + s.dy;
        if (!map.InMap(nx, ny) || map.directionTable[ny][nx] != s.code) continue;
        map.directionTable[ny][nx] = DIR_NONE;
        Prune(map, nx, ny);
    }
}

// Step tests: whether the neighbour (x, y) may be entered with the remaining budget, and at
// what cost.
struct UniformRule {
    static bool Enter(const StageMap&, int32_t, int32_t, int32_t budget, int32_t* cost) {
        *cost = 1;
        return budget > 0;
    }
};

struct TerrainRule {
    static bool Enter(const StageMap& map, int32_t x, int32_t y, int32_t budget, int32_t* cost) {
        // A negative cell (a damaged map file) blocks like a wall, or the fill would never end.
        const int32_t t = map.mapGrid[y][x];
        *cost = t;
        return t > 0 && t <= budget && t < OCCUPY_ENEMY;
    }
};

struct PassableRule {
    static bool Enter(const StageMap& map, int32_t x, int32_t y, int32_t budget, int32_t* cost) {
        *cost = 1;
        return map.mapGrid[y][x] != 0 && budget > 0;
    }
};

// Depth-first in the fixed order; a tile reached again only changes hands when the new way
// is strictly cheaper, and then everything reached through it is reached again from it.
template <class Rule>
void Fill(StageMap& map, int32_t x, int32_t y, int32_t budget, int32_t used) {
    for (const Step& s : kSteps) {
        const int32_t nx = x + s.dx;
        const int32_t ny = y + s.dy;
        if (!map.InMap(nx, ny)) continue;
        int32_t cost = 0;
        if (!Rule::Enter(map, nx, ny, budget, &cost)) continue;
        int8_t& direction = map.directionTable[ny][nx];
        int8_t& spent = map.usedSpTable[ny][nx];
        const int32_t reached = used + cost;
        if (direction != DIR_NONE) {
            if (reached >= spent || direction == DIR_START) continue;
            Prune(map, nx, ny);
        }
        direction = s.code;
        spent = static_cast<int8_t>(reached);
        Fill<Rule>(map, nx, ny, budget - cost, spent);
    }
}

// From a table that holds nothing but its start, the depth-first fill's result can be had
// without replaying it: every tile within the budget ends with its cheapest cost and with
// the last step of the first cheapest way in the search order (up, down, left, right at
// every tile), because the search meets the ways in that order and only a strictly cheaper
// way replaces a tile. A cheapest-cost search, then a depth-first walk over the steps that
// keep the cheapest costs, writes that table at once; replaying the relaxations instead
// takes time that grows steeply with the budget (18 ms at 30 on an open 30x30 map, most
// of a second at 50, no end in sight at 127).
bool HoldsOnlyStart(const StageMap& map, int32_t x, int32_t y) {
    for (int32_t r = 0; r < map.rows; ++r)
        for (int32_t c = 0; c < map.cols; ++c)
            if (map.directionTable[r][c] != DIR_NONE && (c != x || r != y)) return false;
    return map.directionTable[y][x] == DIR_START;
}

template <class Rule>
struct CheapestFill {
    StageMap& map;
    int32_t budget;
    std::vector<int32_t> cost;
    std::vector<uint8_t> written;

    CheapestFill(StageMap& m, int32_t b)
        : map(m), budget(b), cost(static_cast<std::size_t>(m.cols) * m.rows, INT32_MAX),
          written(cost.size(), 0) {}
    std::size_t At(int32_t x, int32_t y) const { return static_cast<std::size_t>(y) * map.cols + x; }

    void Run(int32_t x, int32_t y) {
        using Entry = std::pair<int32_t, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        cost[At(x, y)] = 0;
        open.push({0, At(x, y)});
        while (!open.empty()) {
            const auto [spent, at] = open.top();
            open.pop();
            if (spent > cost[at]) continue;
            const int32_t tx = static_cast<int32_t>(at % map.cols);
            const int32_t ty = static_cast<int32_t>(at / map.cols);
            for (const Step& s : kSteps) {
                const int32_t nx = tx + s.dx;
                const int32_t ny = ty + s.dy;
                int32_t k = 0;
                if (!map.InMap(nx, ny) || !Rule::Enter(map, nx, ny, budget - spent, &k)) continue;
                if (spent + k < cost[At(nx, ny)]) {
                    cost[At(nx, ny)] = spent + k;
                    open.push({spent + k, At(nx, ny)});
                }
            }
        }
        written[At(x, y)] = 1;
        Write(x, y);
    }

    void Write(int32_t x, int32_t y) {
        const int32_t spent = cost[At(x, y)];
        for (const Step& s : kSteps) {
            const int32_t nx = x + s.dx;
            const int32_t ny = y + s.dy;
            int32_t k = 0;
            if (!map.InMap(nx, ny) || written[At(nx, ny)] != 0) continue;
            if (!Rule::Enter(map, nx, ny, budget - spent, &k) || spent + k != cost[At(nx, ny)]) continue;
            written[At(nx, ny)] = 1;
            map.directionTable[ny][nx] = s.code;
            map.usedSpTable[ny][nx] = static_cast<int8_t>(spent + k);
            Write(nx, ny);
        }
    }
};

template <class Rule>
void Flood(StageMap& map, int32_t x, int32_t y, int32_t budget, int32_t used) {
    if (!CanFill(map, x, y)) return;
    budget = ClampBudget(budget);
    if (used == 0 && HoldsOnlyStart(map, x, y)) {
        CheapestFill<Rule>(map, budget).Run(x, y);
    } else {
        Fill<Rule>(map, x, y, budget, used);
    }
}

// Adds value to the direction cell of every offset of the shape that lies on the map.
void MarkShape(StageMap& map, int32_t x, int32_t y, int shape, int8_t value) {
    const int32_t* offsets = AreaShapeTable[shape];
    for (int i = 0; i + 1 < AREA_SHAPE_VALUES && offsets[i] != AREA_SHAPE_END; i += 2) {
        const int32_t row = y + offsets[i];
        const int32_t col = x + offsets[i + 1];
        if (!map.InMap(col, row)) continue;
        int8_t& cell = map.directionTable[row][col];
        cell = static_cast<int8_t>(cell + value);
    }
}

void MarkStart(StageMap& map, int32_t x, int32_t y) {
    map.directionTable[y][x] = DIR_START;
    map.usedSpTable[y][x] = 0;
}

void ShowInPartyPhase(StageMap& map) {
    if (gTurnPhase == PHASE_PARTY) map.showRange = 1;
}

}  // namespace

void StageMap::ClearDirectionTable() {
    if (directionTable == nullptr) return;
    const int32_t c = std::min(cols, GridCols(directionTable));
    const int32_t r = std::min(rows, GridRows(directionTable));
    for (int32_t row = 0; row < r; ++row) std::fill(directionTable[row], directionTable[row] + c, DIR_NONE);
}

void StageMap::FloodUniform(int32_t x, int32_t y, int32_t budget, int32_t used) {
    Flood<UniformRule>(*this, x, y, budget, used);
}

void StageMap::FloodTerrain(int32_t x, int32_t y, int32_t budget, int32_t used) {
    Flood<TerrainRule>(*this, x, y, budget, used);
}

void StageMap::FloodPassable(int32_t x, int32_t y, int32_t budget, int32_t used) {
    Flood<PassableRule>(*this, x, y, budget, used);
}

void StageMap::PruneDirectionTree(int32_t x, int32_t y) {
    if (CanFill(*this, x, y)) Prune(*this, x, y);
}

void StageMap::InitMoveTile(int32_t x, int32_t y, int32_t sp) {
    gPreviewShape = 0;
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);
    FloodTerrain(x, y, sp, 0);
}

void StageMap::InitRangeTile(int32_t x, int32_t y, int32_t n) {
    gPreviewShape = 0;
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);
    FloodUniform(x, y, n, 0);
}

void StageMap::InitReachTile(int32_t x, int32_t y, int32_t n) { InitReachTileExact(x, y, n == 0 ? kDefaultReach : n); }

void StageMap::InitReachTileExact(int32_t x, int32_t y, int32_t n) {
    gPreviewShape = 0;
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);
    FloodPassable(x, y, n, 0);
}

void StageMap::InitAttackTile(int32_t x, int32_t y, int16_t type, int32_t n, int32_t plain) {
    ClearDirectionTable();
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);
    if (plain == 0 && (type == 2 || type == 7 || type == 91)) {
        MarkShape(*this, x, y, 4, DIR_MARK);
    } else if (plain == 0 && (type == 6 || type == 92)) {
        FloodUniform(x, y, 4, 0);
    } else {
        FloodUniform(x, y, n, 0);
    }
    directionTable[y][x] = DIR_NONE;  // a unit never attacks its own tile
    gPreviewShape = 0;
    ShowInPartyPhase(*this);
}

void StageMap::InitSkillAttackTile(PLNODE* unit, int8_t skill) {
    if (unit == nullptr) {
        FatalError("InitSkillAttackTile()..LPPLNODE pl == NULL");
        return;
    }
    skillUnit = unit;
    const int32_t x = unit->col;
    const int32_t y = unit->row;
    ClearDirectionTable();
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);

    // The shape of each skill's area, the preview it shows, and whether the unit's own tile
    // stays a target (skills 66 and 71 centre on the unit).
    int shape = -1;
    bool keepOwnTile = false;
    switch (skill) {
    case 53: shape = 6; gPreviewShape = 1; break;
    case 54: case 61: case 62: case 64: case 65: case 68: case 69: shape = 1; gPreviewShape = 0; break;
    case 56: case 70: shape = 7; gPreviewShape = 0; break;
    case 63: shape = 8; gPreviewShape = 0; break;
    case 67: shape = 9; gPreviewShape = 0; break;
    case 66: shape = 1; gPreviewShape = 1; keepOwnTile = true; break;
    case 71: shape = 10; gPreviewShape = 2; keepOwnTile = true; break;
    default: break;
    }
    if (shape >= 0) {
        MarkShape(*this, x, y, shape, DIR_MARK);
        if (keepOwnTile) {
            // Shape 1 holds the centre already, so skill 66's tile ends at 25; shape 10 does not (15).
            directionTable[y][x] = static_cast<int8_t>(directionTable[y][x] + DIR_MARK);
            previewAtCursor = 0;
        } else {
            directionTable[y][x] = DIR_NONE;
        }
    }
    ShowInPartyPhase(*this);
}

void StageMap::InitAdjacentTile(int32_t x, int32_t y, int32_t show) {
    ClearDirectionTable();
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);
    FloodUniform(x, y, 1, 0);
    gPreviewShape = 0;
    if (show != 0) showRange = 1;
}

void StageMap::InitMagicTile(int32_t x, int32_t y, int32_t n, int32_t area, uint8_t) {
    ClearDirectionTable();
    if (!CanFill(*this, x, y)) return;
    MarkStart(*this, x, y);
    FloodUniform(x, y, n, 0);
    ShowInPartyPhase(*this);
    gPreviewShape = area;
}

void StageMap::ClearShapeTiles(int32_t x, int32_t y) {
    if (!Fits(directionTable, *this)) return;
    const int32_t* offsets = AreaShapeTable[5];
    for (int i = 0; i + 1 < AREA_SHAPE_VALUES && offsets[i] != AREA_SHAPE_END; i += 2) {
        const int32_t row = y + offsets[i];
        const int32_t col = x + offsets[i + 1];
        if (InMap(col, row)) directionTable[row][col] = DIR_NONE;
    }
}
