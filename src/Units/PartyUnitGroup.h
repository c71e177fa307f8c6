#pragma once
// The player party's unit group: its members (PLNODE) in list order, the member being
// commanded, the targets of the current attack, the party's working consumables and the
// sprite sets the party draws besides its members' own. Members are built, rebuilt and
// removed in PartyUnitGroup.cpp and PartyMemberRemoval.cpp, the map input is
// PartyUnitInput.cpp, treasures PartyTreasure.cpp, the drawing PartyUnitDraw.cpp.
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
    // Builds a member from the roster, places it on the tile and wears its equipment. Nothing
    // is added for a tile off the map or a type without a roster slot; null then.
    LPPLNODE AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing);
    // Rebuilds a member from a record read from a save file; null (nothing added) when the
    // record fails its checks.
    LPPLNODE RestoreUnit(const PLNODE& saved);
    // Forgets the member everywhere (ForgetPartyMember), frees its sprite set, unlinks and frees
    // it. The caller has taken its occupancy off the map grid.
    void RemoveUnit(LPPLNODE unit);
    void ResetTrail(LPPLNODE unit, int32_t on);

    // Map input of the player's phase: selecting, the movement range, walking orders.
    void HandleInput();
    // The member whose figure lies under the battle cursor, the nearest anchor winning; with
    // includeActed 0 members that have acted are skipped and a held winner gives null.
    LPPLNODE UnitUnderCursor(int32_t includeActed);
    // Takes every treasure on the member's tile that fits, each with its notice.
    void PickUpTreasure(LPPLNODE unit);
    // Draws a member in a special attack or its casting motion from skillSprites.
    void DrawSkillSprite(LPPLNODE unit);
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

private:
    // Links a new member by the insertion rule: right after the first member whose type is
    // the nearest 1 to 14 below its own, else at the front.
    void Link(LPPLNODE unit);
    void DrawMember(PLNODE& unit);
    void ChooseFacing(PLNODE& unit);
};

extern PartyUnitGroup* gPartyUnitGroup;

// Clears every pointer to the party member that the stage objects hold (the party group's
// selection and targets, the battle menu's units, the allied and enemy groups' targets and
// current units, the stage map's skill unit, the spell manager's units), so that nothing
// reaches it after it is freed. RemoveUnit calls it; every member leaves through RemoveUnit.
// The allied group's RemoveUnit calls it too: the same holders keep allied units.
void ForgetPartyMember(LPPLNODE unit);
