#pragma once
// The allied unit group: computer-controlled PLNODE units on the player's side, in an
// owning circular list, newest first.
// Minimal for now: the list, the fields and the per-frame calls of the stage frame.
#include <cstdint>

#include "Engine/CircularList.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class AllyUnitGroup {
public:
    AllyUnitGroup() = default;
    AllyUnitGroup(const AllyUnitGroup&) = delete;
    AllyUnitGroup& operator=(const AllyUnitGroup&) = delete;

    void Update();
    void Draw();
    // Creates a unit on the tile, first in the list. Minimal for now: statistics, skills, tile
    // and occupancy only (no sprite set).
    void AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp, int32_t mp,
                 int32_t movement, int32_t attack, int32_t defence, int32_t intelligence, int32_t magicResistance,
                 int32_t agility, int32_t dropItem, int32_t goalCol, int32_t goalRow, int32_t aiType, int32_t skill1,
                 int32_t skill2);
    // Unlinks and frees a unit; the caller has taken its occupancy off the map grid.
    void RemoveUnit(LPPLNODE unit);
    // The allied unit under the battle cursor, or null.
    LPPLNODE UnitUnderCursor();
    // The battle menu's inspection: with the left button the unit under the cursor becomes
    // current and shows its range; a cancel drops it. The inspected unit or null.
    LPPLNODE HandleClick();

    OwningList<PLNODE> units;  // sentinel units.head
    LPPLNODE current = nullptr;
    LPPLNODE friendTarget = nullptr;
    LPENNODE enemyTarget = nullptr;
    int32_t skillId = 0;
    int32_t arrivedCount = 0;
    int32_t skillSprite = 0;
    int32_t skillDamage = 0;
};

extern AllyUnitGroup* gAllyUnitGroup;
