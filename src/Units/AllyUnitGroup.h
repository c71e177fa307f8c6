#pragma once
// The allied unit group: computer-controlled PLNODE units on the player's side, in a
// circular list with a heap sentinel, newest first.
// Minimal for now: the list, the fields and the per-frame calls of the stage frame.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class AllyUnitGroup {
public:
    AllyUnitGroup();
    ~AllyUnitGroup();
    AllyUnitGroup(const AllyUnitGroup&) = delete;
    AllyUnitGroup& operator=(const AllyUnitGroup&) = delete;

    void Update();
    void Draw();
    // Unlinks and frees a unit; the caller has taken its occupancy off the map grid.
    void RemoveUnit(LPPLNODE unit);

    LPPLNODE sentinel = nullptr;
    LPPLNODE current = nullptr;
    LPPLNODE friendTarget = nullptr;
    LPENNODE enemyTarget = nullptr;
    int32_t skillId = 0;
    int32_t arrivedCount = 0;
    int32_t skillSprite = 0;
    int32_t skillDamage = 0;
};

extern AllyUnitGroup* gAllyUnitGroup;
