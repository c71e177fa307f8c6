// The player's clicks on the map in the party phase: selecting a member, its movement range,
// walking orders and dropping the selection; and the member under the battle cursor.
#include <cstdint>
#include <cstdlib>

#include "BattleUI/BattleMenu.h"
#include "Engine/InputState.h"
#include "Stage/StageMap.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/PartyChoice.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitMotion.h"

namespace {

constexpr int32_t kFlyingRiser = 7;  // walks only after lifting off (ACTION_RISE)

bool CanBeCommanded(const PLNODE& unit) {
    return unit.status != STATUS_PARALYSIS && unit.status != STATUS_FREEZE && unit.status != STATUS_CONFUSION;
}

void ShowMovementRange(const PLNODE& unit) {
    StageMap& map = *gStageMap;
    map.ClearDirectionTable();
    map.rangeType = 1;
    if (combat::CharacterOf(unit.type).flyer != 0) {
        map.InitRangeTile(unit.col, unit.row, unit.movement);
    } else {
        map.InitMoveTile(unit.col, unit.row, unit.movement);
    }
}

// Sends the idle member toward the tile when the last range reached it.
void OrderWalk(PLNODE& unit, int32_t col, int32_t row) {
    StageMap& map = *gStageMap;
    // Walls are 0; occupied tiles, and cells of 128 or more from a damaged map, lie at 10 or above.
    const auto cell = static_cast<uint8_t>(GridCell(map.mapGrid, col, row));
    if (cell == 0 || cell >= OCCUPY_ENEMY) return;
    map.TracePath(col, row);
    const int8_t step = map.PopPathStep();
    if (step == DIR_NONE) return;
    SetStepVelocity(unit, step);
    unit.walkCol = col;
    unit.walkRow = row;
    unit.action = unit.type == kFlyingRiser ? ACTION_RISE : ACTION_WALK;
    unit.undoCol = unit.col;
    unit.undoRow = unit.row;
    map.rangeType = 0;
}

}  // namespace

void PartyUnitGroup::HandleInput() {
    if (gStageMap == nullptr || gBattleMenu == nullptr) return;
    if (selected == nullptr && gMouseLeft != 0) {
        selected = UnitUnderCursor(0);
        if (selected == nullptr) return;
        if (!CanBeCommanded(*selected)) {
            selected = nullptr;
            return;
        }
        ShowMovementRange(*selected);
        gBattleMenu->clickedAlly = nullptr;
        gBattleMenu->clickedEnemy = nullptr;
    } else if (gMouseLeft != 0 && selected != nullptr && selected->action == ACTION_IDLE) {
        const MapPoint p = CursorMapPoint();
        const int32_t col = p.x / TILE_WIDTH;
        const int32_t row = p.y / TILE_HEIGHT;
        if (col == selected->col && row == selected->row) {
            gStageMap->rangeType = 0;
            gBattleMenu->OpenCommandMenu(selected);
        } else {
            OrderWalk(*selected, col, row);
        }
    } else if (gMouseRight != 0 || IsKeyDown(KEY_ESCAPE)) {
        if (selected != nullptr && selected->action == ACTION_IDLE) {
            selected = nullptr;
            gStageMap->rangeType = 0;
        }
    }
}

LPPLNODE PartyUnitGroup::UnitUnderCursor(int32_t includeActed) {
    if (gStageMap == nullptr || gBattleMenu == nullptr) return nullptr;
    const MapPoint p = CursorMapPoint();
    LPPLNODE best = nullptr;
    int64_t bestDistance = 10000;  // a winner must lie nearer than 100 pixels
    for (PLNODE* unit : units) {
        if (unit->acted != 0 && includeActed == 0) continue;
        const int64_t dx = int64_t{p.x} - combat::Trunc(unit->x);
        const int64_t dy = int64_t{p.y} - combat::Trunc(unit->y);
        // From 3 pixels below the feet up to the top of frame 0.
        const double below = unit->y - p.y;
        if (std::llabs(dx) >= 15 || below <= -3 || combat::SpriteHeight(*unit) <= below) continue;
        const int64_t distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    if (best != nullptr && includeActed == 0 && combat::IsHeld(best->status)) return nullptr;
    return best;
}
