#pragma once
// A computer-controlled unit arriving on a tile of its walk, the same for an enemy and an allied
// unit: the next step of the traced path while movement is left, the stop before a tile that a
// unit holds, and the walk's end. Each group then makes its own end-of-walk decision.
#include <cstdint>

#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Units/UnitMotion.h"
#include "Units/UnitTrace.h"
#include "Units/UnitWalkPlanning.h"

namespace unitai {

enum class WalkStep {
    Continues,  // walking on to the next tile
    Blocked,    // stopped idle before a tile that a unit holds; the walk points are the caller's
    Ended,      // the path spent, off the map, the walk's tile reached or the movement used
};

// The next step after arriving on a tile: the walk velocity along it and its cost paid (1 for a
// flyer), the camera on the unit (sprite height heightOf()) when it left the screen.
template <class Node, class HeightOf>
WalkStep NextWalkStep(Node& unit, StageMap& map, bool flyer, UnitAction walk, UnitAction idle, HeightOf heightOf) {
    if (!(WalkPoints(unit) < unit.movement && !(unit.col == unit.walkCol && unit.row == unit.walkRow)))
        return WalkStep::Ended;
    const int8_t direction = map.PopPathStep();
    const int32_t nextCol = unit.col + StepCol(direction);
    const int32_t nextRow = unit.row + StepRow(direction);
    // A path that runs out, or leads off the map, ends the walk here as at its end.
    if (!(direction >= DIR_UP && direction <= DIR_RIGHT && map.InMap(nextCol, nextRow))) return WalkStep::Ended;
    unit.action = walk;
    SetStepVelocity(unit, direction);
    const int8_t cell = map.mapGrid[nextRow][nextCol];
    if (!flyer && cell >= OCCUPY_ENEMY) {
        unit.action = idle;
        unit.vx = unit.vy = 0;
        TraceUnit("walk", unit);
        return WalkStep::Blocked;
    }
    WalkPoints(unit) += flyer ? 1 : cell;
    if (unit.x < map.cameraX || unit.x > map.cameraX + 640 || unit.y < map.cameraY || unit.y > map.cameraY + 480)
        CentreCameraOn(unit.x, unit.y, heightOf());
    return WalkStep::Continues;
}

// The walk over: the unit idle and still, its walk points spent back to 0.
template <class Node>
void EndWalk(Node& unit, UnitAction idle) {
    unit.action = idle;
    unit.vx = unit.vy = 0;
    WalkPoints(unit) = 0;
    TraceUnit("walk", unit);
}

}  // namespace unitai
