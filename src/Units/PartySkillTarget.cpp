// The click that chooses the target of a party member's special attack: each attack has its own
// rule for the tile it accepts and the enemy or tile it takes.
#include <cstdint>
#include <cstdlib>

#include "BattleUI/MagicEffects.h"
#include "Engine/InputState.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyChoice.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int kDiamondPairs = 12;  // the first two rings of AreaOffsetTable

int8_t MapCell(int32_t col, int32_t row) { return GridCell(gStageMap->mapGrid, col, row); }
int8_t DirectionCell(int32_t col, int32_t row) { return GridCell(gStageMap->directionTable, col, row); }
bool HoldsEnemy(int32_t col, int32_t row) {
    const int8_t cell = MapCell(col, row);
    return cell >= OCCUPY_ENEMY && cell < OCCUPY_PARTY;
}
bool IsEnemyTile(int32_t col, int32_t row) { return DirectionCell(col, row) != 0 && HoldsEnemy(col, row); }

LPENNODE EnemyOn(int32_t col, int32_t row) {
    if (gEnemyUnitGroup == nullptr) return nullptr;
    for (LPENNODE e : gEnemyUnitGroup->units)
        if (e->col == col && e->row == row) return e;
    return nullptr;
}

// 53: a highlighted floor tile with an enemy on it or on the two-step diamond around it.
bool ArrowRainAccepts(TilePos t) {
    if (MapCell(t.col, t.row) == 0 || DirectionCell(t.col, t.row) == 0) return false;
    if (HoldsEnemy(t.col, t.row)) return true;
    for (int i = 0; i < kDiamondPairs; ++i) {
        const int32_t c = t.col + AreaOffsetTable[i].col;
        const int32_t r = t.row + AreaOffsetTable[i].row;
        if (gStageMap->InMap(c, r) && HoldsEnemy(c, r)) return true;
    }
    return false;
}

// 56: a marked free tile on the member's line with an enemy tile between it and the member.
bool DashAccepts(const PLNODE& unit, TilePos t) {
    const int8_t cell = MapCell(t.col, t.row);
    if (cell < 0 || cell > 2 || DirectionCell(t.col, t.row) != DIR_MARK) return false;
    if (t.col != unit.col && t.row != unit.row) return false;
    if (t.col == unit.col && t.row == unit.row) return false;
    const int32_t dc = t.col > unit.col ? 1 : t.col < unit.col ? -1 : 0;
    const int32_t dr = t.row > unit.row ? 1 : t.row < unit.row ? -1 : 0;
    for (int32_t c = t.col, r = t.row; c != unit.col || r != unit.row; c -= dc, r -= dr)
        if (IsEnemyTile(c, r)) return true;
    return false;
}

}  // namespace

int32_t PartyUnitGroup::PickSkillTarget(LPPLNODE unit, uint8_t skill, uint8_t action) {
    if (unit == nullptr || gStageMap == nullptr) return 0;
    const TilePos t = CursorTile();
    if (gMouseLeft == 0) {
        if (CancelHeld()) CancelChoice(*unit);
        return 0;
    }

    bool taken = false;
    switch (skill) {
    case 53:
        if (ArrowRainAccepts(t)) {
            targetCol = t.col;
            targetRow = t.row;
            arrowRainCount = 0;
            taken = true;
        }
        break;
    case 54: case 61: case 62: case 63: case 64: case 65: case 67: case 68: case 69: case 70: case 71:
        if (IsEnemyTile(t.col, t.row)) {
            if (LPENNODE e = EnemyOn(t.col, t.row)) {
                enemyTarget = e;
                taken = true;
            }
        }
        break;
    case 56:
        if (DashAccepts(*unit, t)) {
            targetCol = t.col;
            targetRow = t.row;
            dashStartX = static_cast<int32_t>(unit->x);
            dashStartY = static_cast<int32_t>(unit->y);
            // The member holds its destination from now on.
            gStageMap->mapGrid[unit->row][unit->col] = static_cast<int8_t>(gStageMap->mapGrid[unit->row][unit->col] - OCCUPY_PARTY);
            gStageMap->mapGrid[t.row][t.col] = static_cast<int8_t>(gStageMap->mapGrid[t.row][t.col] + OCCUPY_PARTY);
            taken = true;
        }
        break;
    case 66:
        if (DirectionCell(t.col, t.row) == DIR_MARK) {
            static const TilePos kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, up, down
            for (const TilePos& side : kSides) {
                if (gEnemyUnitGroup == nullptr) break;
                for (LPENNODE e : gEnemyUnitGroup->units) {
                    if (e->col != unit->col + side.col || e->row != unit->row + side.row) continue;
                    enemyTarget = e;  // the last match wins
                    taken = true;
                }
            }
        }
        break;
    default: break;  // 55, 57 to 60: never a target
    }

    if (taken) TakeChoice(*unit, action, t, true);
    return 1;
}
