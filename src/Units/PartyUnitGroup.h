#pragma once
// The player party's unit group: an owning circular list of PLNODE, the member
// being commanded, the targets of the current attack and the party's working consumables.
// Minimal for now: the list, the fields and the per-frame calls of the stage frame.
#include <cstdint>

#include "Engine/CircularList.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class Surface;

class PartyUnitGroup {
public:
    PartyUnitGroup();
    ~PartyUnitGroup();
    PartyUnitGroup(const PartyUnitGroup&) = delete;
    PartyUnitGroup& operator=(const PartyUnitGroup&) = delete;

    void Update();
    void Draw();
    void StartTurn();
    // Builds a member from the roster and places it on the tile. Minimal for now: statistics,
    // tile and occupancy only (no sprite set, skills or equipment).
    void AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing);
    // Unlinks and frees a member; the caller has taken its occupancy off the map grid.
    void RemoveUnit(LPPLNODE unit);
    // The member under the battle cursor (acted members too when includeActed is set), or
    // null. Minimal for now: none.
    LPPLNODE UnitUnderCursor(int32_t includeActed);
    // The end of the party's phase. Minimal for now: the phase advances at once.
    void EndPhase();

    Surface* shadowPicture = nullptr;
    Surface* arrowSprites = nullptr;
    Surface* skillSprites = nullptr;  // shared special-attack slot of all three groups
    int32_t skillSpriteNumber = 0;
    OwningList<PLNODE> units;  // sentinel units.head
    LPPLNODE selected = nullptr;
    LPENNODE enemyTarget = nullptr;
    LPPLNODE friendTarget = nullptr;
    int32_t lastDamage = 0;
    int32_t inputReady = 1;
    uint8_t skillCommand = 0;
    int32_t bag[20] = {};
    int32_t bagKinds = 0;
    int32_t targetCol = 0;
    int32_t targetRow = 0;
    int32_t dashStartX = 0;
    int32_t dashStartY = 0;
    int32_t arrowRainCount = 0;
};

extern PartyUnitGroup* gPartyUnitGroup;
