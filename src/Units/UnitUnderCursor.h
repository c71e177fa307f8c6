#pragma once
// How the battle cursor finds and inspects a unit of the enemy or allied group: the same
// rule for both, the group giving its list, the height of a unit's first sprite frame, the
// range overlay it shows and the battle menu's panel it fills.
#include <cstdint>
#include <cstdlib>

#include "BattleUI/BattleMenu.h"
#include "Engine/CircularList.h"
#include "Engine/InputState.h"
#include "Stage/StageMap.h"
#include "Units/CharacterTable.h"

// Among the units whose figure covers the pointer (at most 14 px beside the feet, from 3 px
// below them up to the top of the first frame), the one nearest in squared distance, below
// 10000; the first in list order on a tie. heightOf gives a negative height for a unit with
// nothing to point at.
template <class Node, class HeightOf>
Node* NearestUnitUnderCursor(const OwningList<Node>& units, HeightOf heightOf) {
    if (gStageMap == nullptr || gBattleMenu == nullptr) return nullptr;
    const int32_t px = static_cast<int32_t>(gStageMap->cameraX) + gBattleMenu->cursorX;
    const int32_t py = static_cast<int32_t>(gStageMap->cameraY) + gBattleMenu->cursorY;
    Node* best = nullptr;
    int64_t bestDistance = 10000;
    for (Node* unit : units) {
        const int32_t h = heightOf(*unit);
        if (h < 0) continue;
        const int64_t dx = px - static_cast<int64_t>(unit->x);
        const int64_t dy = py - static_cast<int64_t>(unit->y);
        const double above = unit->y - py;
        if (std::llabs(dx) >= 15 || !(above > -3 && above < h)) continue;
        const int64_t distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

// A group's HandleClick: with the left button down the unit under the cursor becomes the
// group's current unit and, unless it is confused, frozen or paralysed, shows its range as
// `overlay`; an open detail panel switches to it (show). Without the left button, a right
// button while a unit is inspected, or Escape (with escapeNeedsUnit only while a unit is
// inspected), drops it and the overlay. The inspected unit or null.
template <class Node, class Pick, class Show>
Node* InspectUnitUnderCursor(Node*& current, Pick pick, int32_t overlay, bool escapeNeedsUnit, Show show) {
    if (gStageMap == nullptr) return nullptr;
    StageMap& map = *gStageMap;
    if (gMouseLeft != 0) {
        current = pick();
        if (current == nullptr) {
            map.rangeType = 0;
            return nullptr;
        }
        if (current->status == STATUS_CONFUSION || current->status == STATUS_FREEZE ||
            current->status == STATUS_PARALYSIS) {
            current = nullptr;
            return nullptr;
        }
        map.ClearDirectionTable();
        map.rangeType = overlay;
        const CharacterRecord* character = FindCharacter(current->type);
        if (character != nullptr && character->flyer != 0) {
            map.InitRangeTile(current->col, current->row, current->movement);
        } else {
            map.InitMoveTile(current->col, current->row, current->movement);
        }
        if (gBattleMenu != nullptr && (gBattleMenu->clickedEnemy != nullptr || gBattleMenu->clickedAlly != nullptr))
            show(*gBattleMenu, current);
        return current;
    }
    const bool escape = IsKeyDown(KEY_ESCAPE) != 0 && (current != nullptr || !escapeNeedsUnit);
    if ((gMouseRight != 0 && current != nullptr) || escape) {
        current = nullptr;
        map.rangeType = 0;
    }
    return nullptr;
}
