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
    // Unlinks and frees a unit; the caller has taken its occupancy off the map grid.
    void RemoveUnit(LPENNODE unit);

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
