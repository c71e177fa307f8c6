#pragma once
// The enemy unit group: a circular list of ENNODE with a heap sentinel, newest first.
// Minimal for now: the list, the fields and the per-frame calls of the stage frame.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class Surface;

class EnemyUnitGroup {
public:
    EnemyUnitGroup();
    ~EnemyUnitGroup();
    EnemyUnitGroup(const EnemyUnitGroup&) = delete;
    EnemyUnitGroup& operator=(const EnemyUnitGroup&) = delete;

    void Update();
    void Draw();
    // Creates a unit on the tile, first in the list. Minimal for now: statistics, skills, tile
    // and occupancy only (no sprite set).
    void AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp, int32_t mp,
                 int32_t movement, int32_t attack, int32_t defence, int32_t intelligence, int32_t magicResistance,
                 int32_t agility, int32_t dropItem, int32_t goalCol, int32_t goalRow, int32_t aiType, int32_t skill1,
                 int32_t skill2);
    // Unlinks and frees a unit; the caller has taken its occupancy off the map grid.
    void RemoveUnit(LPENNODE unit);
    // The enemy under the battle cursor, or null. Minimal for now: none.
    LPENNODE UnitUnderCursor();
    // The battle menu's inspection of an enemy. Minimal for now: nothing is inspected.
    LPENNODE HandleClick();

    LPENNODE sentinel = nullptr;
    LPENNODE current = nullptr;
    LPENNODE enemyTarget = nullptr;
    LPPLNODE playerTarget = nullptr;
    int32_t skillId = 0;
    Surface* bossSprites = nullptr;
    int32_t skillSprite = 0;
    int32_t skillDamage = 0;
};

extern EnemyUnitGroup* gEnemyUnitGroup;
