#pragma once
// The unit under the battle cursor, as every group finds it: among the units whose figure
// covers the pointer (at most 14 px beside the feet, from 3 px below them up to the top of
// the first sprite frame), the one nearest in squared distance, below 10000; the first in
// list order on a tie.
#include <cstdint>

#include "BattleUI/BattleMenu.h"
#include "Stage/StageMap.h"

// The cursor's map point: the camera's whole pixels plus the screen cursor.
inline bool CursorMapPoint(int32_t& px, int32_t& py) {
    if (gBattleMenu == nullptr || gStageMap == nullptr) return false;
    px = static_cast<int32_t>(gStageMap->cameraX) + gBattleMenu->cursorX;
    py = static_cast<int32_t>(gStageMap->cameraY) + gBattleMenu->cursorY;
    return true;
}

// Walks the list behind its sentinel; heightOf gives the height of a unit's first frame and
// consider which units take part.
template <class Node, class HeightOf, class Consider>
Node* NearestUnitUnderCursor(Node* sentinel, HeightOf heightOf, Consider consider) {
    int32_t px = 0;
    int32_t py = 0;
    if (sentinel == nullptr || !CursorMapPoint(px, py)) return nullptr;
    Node* best = nullptr;
    int64_t bestDistance = 10000;
    for (Node* unit = sentinel->next; unit != sentinel; unit = unit->next) {
        if (!consider(*unit)) continue;
        const int64_t dx = px - static_cast<int32_t>(unit->x);
        const int64_t dy = py - static_cast<int32_t>(unit->y);
        const double above = unit->y - py;
        if (dx <= -15 || dx >= 15 || above <= -3 || above >= heightOf(*unit)) continue;
        const int64_t distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = unit;
        }
    }
    return best;
}
