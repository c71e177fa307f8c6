#pragma once
// How the enemy AI and its allied twin start a walk, on either record: the walk start along the
// first traced step, the path that walks around units, a flyer's choice of a reached tile and
// the stand tile near a friend to heal. Each group passes the height of its unit's sprite set
// (the camera is set on the unit) and its own rules where the twins differ.
#include <climits>
#include <cstdint>
#include <vector>

#include "Stage/StageMap.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"

namespace unitai {

inline int32_t& WalkPoints(ENNODE& unit) { return unit.walkUsed; }
inline int32_t& WalkPoints(PLNODE& unit) { return unit.walkCounter; }

inline int32_t StepCol(int8_t step) { return step == DIR_LEFT ? -1 : step == DIR_RIGHT ? 1 : 0; }
inline int32_t StepRow(int8_t step) { return step == DIR_UP ? -1 : step == DIR_DOWN ? 1 : 0; }

// Walk start: the first step of the traced path gives the facing and velocity; a walker pays
// the first tile's cost, a flyer 1 and rises first; then the camera on the unit.
template <class Node>
bool BeginWalk(Node& unit, bool flying, int32_t spriteHeight) {
    if (gStageMap == nullptr) return false;
    const int8_t direction = gStageMap->PopPathStep();
    if (direction < DIR_UP || direction > DIR_RIGHT) return false;
    SetStepVelocity(unit, direction);
    if (flying) {
        unit.action = ACT_RISE;
        WalkPoints(unit) += 1;
    } else {
        unit.action = ACT_WALK;
        WalkPoints(unit) += MapCell(unit.col + StepCol(direction), unit.row + StepRow(direction)) % 10;
    }
    CentreCameraOn(unit.x, unit.y, spriteHeight);
    return true;
}

// A path to (col, row) that walks around units: the reach fill (fillSteps as InitReachTile
// takes them, units ignored) is laid and followed with a budget of movement + 5; a unit on
// the way has its cell walled off and the path is laid again, one unit at a time. The walls
// come down once the last path is laid. False when the path has no first step or it is held.
template <class Node>
bool WalkAroundUnits(Node& unit, int32_t col, int32_t row, int32_t fillSteps, int32_t spriteHeight) {
    if (gStageMap == nullptr) return false;
    StageMap& map = *gStageMap;
    struct Walled {
        int32_t col, row;
        int8_t value;
    };
    std::vector<Walled> walled;
    const auto lay = [&] {
        map.ClearDirectionTable();
        map.InitReachTile(unit.col, unit.row, fillSteps);
        map.TracePath(col, row);
    };
    for (;;) {
        lay();
        const int32_t full = unit.movement + 5;
        int32_t budget = full;
        int32_t c = unit.col;
        int32_t r = unit.row;
        bool blocked = false;
        for (int32_t i = map.pathLength - 1; i >= 0 && budget >= 0; --i) {
            c += StepCol(map.path[i]);
            r += StepRow(map.path[i]);
            const int8_t cell = MapCell(c, r);
            if (!(c == col && r == row) && cell >= 10) {
                blocked = true;
                break;
            }
            budget -= cell % 10;
        }
        if (blocked && walled.size() < 4096) {
            walled.push_back({c, r, map.mapGrid[r][c]});
            map.mapGrid[r][c] = 0;
            continue;
        }
        if (budget == full && !walled.empty()) {
            map.mapGrid[walled.back().row][walled.back().col] = walled.back().value;
            walled.pop_back();
        }
        break;
    }
    lay();
    for (auto it = walled.rbegin(); it != walled.rend(); ++it) map.mapGrid[it->row][it->col] = it->value;
    if (map.pathLength < 1) return false;
    const int8_t first = map.path[map.pathLength - 1];
    if (MapCell(unit.col + StepCol(first), unit.row + StepRow(first)) >= 10) return false;
    return BeginWalk(unit, false, spriteHeight);
}

// A flyer's move toward its walk target: the reached tile (its movement, at most the path
// buffer's 32 steps) nearest to it; false when no tile is found or the nearest is the unit's
// own. Otherwise the path is traced, the tile becomes the walk target and the flyer rises.
template <class Node>
bool FlyTowardWalkTarget(Node& unit, bool ownTileAllowed, int32_t spriteHeight) {
    if (gStageMap == nullptr) return false;
    StageMap& map = *gStageMap;
    map.ClearDirectionTable();
    map.InitRangeTile(unit.col, unit.row, FlightBudget(unit.movement));
    int32_t col = 0;
    int32_t row = 0;
    if (!NearestReachedTile(unit.walkCol, unit.walkRow, unit.col, unit.row, ownTileAllowed, col, row)) return false;
    if (col == unit.col && row == unit.row) return false;
    map.TracePath(col, row);
    unit.walkCol = col;
    unit.walkRow = row;
    return BeginWalk(unit, true, spriteHeight);
}

// The healer's stand tile: among the tiles that are not walls in the square of the reach
// around the friend (fcol, frow), the one nearest the unit in squared distance (held tiles
// too), the first in row-major order on a tie; it becomes the walk target. False when none.
template <class Node>
bool NearestStandTile(Node& unit, int32_t fcol, int32_t frow, int32_t reach) {
    if (gStageMap == nullptr) return false;
    const int32_t c0 = fcol - reach > 0 ? fcol - reach : 0;
    const int32_t c1 = fcol + reach < gStageMap->cols - 1 ? fcol + reach : gStageMap->cols - 1;
    const int32_t r0 = frow - reach > 0 ? frow - reach : 0;
    const int32_t r1 = frow + reach < gStageMap->rows - 1 ? frow + reach : gStageMap->rows - 1;
    int32_t nearest = INT_MAX;
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            if (MapCell(c, r) == 0) continue;
            const int32_t d = SquaredDistance(c, r, unit.col, unit.row);
            if (d < nearest) {
                nearest = d;
                unit.walkCol = c;
                unit.walkRow = r;
            }
        }
    }
    return nearest != INT_MAX;
}

}  // namespace unitai
