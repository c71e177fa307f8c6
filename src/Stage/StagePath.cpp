// Paths: following the direction table back from a target to the start of the last fill.
#include "Stage/StageMap.h"

namespace {

constexpr int32_t kPathSteps = 32;

}  // namespace

int32_t StageMap::TracePath(int32_t x, int32_t y) {
    pathLength = 0;
    pathCut = 0;
    path[0] = DIR_NONE;
    if (!InMap(x, y) || GridCols(directionTable) < cols || GridRows(directionTable) < rows) return 0;
    int8_t code = directionTable[y][x];
    if (code == DIR_NONE) return 0;

    // Each code names the step that entered its tile, so the walk is read backwards; the
    // buffer fills target end first.
    while (code != DIR_START && pathLength < kPathSteps) {
        path[pathLength] = code;
        int32_t fromX = x;
        int32_t fromY = y;
        switch (code) {
        case DIR_UP: fromY = y + 1; break;
        case DIR_DOWN: fromY = y - 1; break;
        case DIR_LEFT: fromX = x + 1; break;
        case DIR_RIGHT: fromX = x - 1; break;
        default: break;
        }
        ++pathLength;
        if (!InMap(fromX, fromY)) break;
        x = fromX;
        y = fromY;
        code = directionTable[y][x];
        directionTable[y][x] = static_cast<int8_t>(code + DIR_MARK);
    }
    // The buffer keeps the 32 steps nearest the target; the caller learns that the start
    // was not reached.
    if (code != DIR_START && pathLength == kPathSteps) pathCut = 1;
    return 1;
}

int8_t StageMap::PopPathStep() {
    if (pathLength < 1) return DIR_NONE;
    --pathLength;
    return path[pathLength];
}

int8_t StageMap::GivePathSteps(int32_t col, int32_t row, int8_t* steps, int32_t* stepIndex) {
    if (steps == nullptr || stepIndex == nullptr || TracePath(col, row) == 0) return DIR_NONE;
    if (pathCut != 0) return DIR_NONE;  // an actor cannot walk a path it does not hold whole
    for (int32_t i = 0; i < pathLength; ++i) steps[i] = path[i];
    *stepIndex = pathLength - 1;
    return pathLength > 0 ? steps[*stepIndex] : int8_t{DIR_NONE};
}
