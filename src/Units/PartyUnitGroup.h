#pragma once
// The player party's unit group: its members (PLNODE) in list order, the member being
// commanded, the targets of the current attack, the party's working consumables and the
// sprite sets the party draws besides its members' own. Members are built, rebuilt and
// removed in PartyUnitGroup.cpp and PartyMemberRemoval.cpp, the map input is
// PartyUnitInput.cpp, treasures PartyTreasure.cpp, the drawing PartyUnitDraw.cpp, the
// per-frame update PartyUnitUpdate.cpp with its action handlers in PartyUnitActions.cpp,
// confused members PartyConfused.cpp, the attack and item commands PartyCommands.cpp and the
// special attacks PartySkills.cpp.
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

    // Once per battle frame: the map input, every member's animation, walk and action, and the
    // end of the phase once every member is done.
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
    // The end of the party's phase: the first confused member that has not acted takes its
    // turn (the others count as having acted); with none left the phase advances.
    void EndPhase();

    // A confused member's turn: a walk toward the nearest unit of any side (1 when one
    // started), and an attack on the nearest unit in reach (1 when one started).
    int32_t ConfusedMove(LPPLNODE unit);
    int32_t ConfusedAttack(LPPLNODE unit);

    // The clicks of a member choosing the enemy of its weapon attack, and the receiver of a
    // consumable from the bag: 0 when the choice was cancelled, else 1 (taken, or still
    // choosing).
    int32_t PickAttackTarget(LPPLNODE unit, uint8_t action);
    int32_t UseItem(LPPLNODE unit, uint8_t action);

    // Special attacks: the click that chooses the target (0 when cancelled), the sprite set
    // that plays, and the effects of each frame while it plays.
    int32_t PickSkillTarget(LPPLNODE unit, uint8_t skill, uint8_t action);
    void LoadSkillSprite(LPPLNODE unit, uint8_t id);
    void PerformSkill(LPPLNODE unit, LPENNODE target);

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
    // What the update does next after a member's action handler.
    enum class After { Continue, Removed, StopUpdate };

    After StepAction(LPPLNODE unit, uint32_t dt);
    void StepIdle(PLNODE& unit);
    void StepWeaponAttack(LPPLNODE unit);
    void StepCast(LPPLNODE unit);
    After StepDying(LPPLNODE unit);
    void StepSkill(LPPLNODE unit);
    void StepSkillStart(LPPLNODE unit);
    void StepCastMotion(LPPLNODE unit);
    After StepChooseTarget(LPPLNODE unit);
    void StepChooseSpellTarget(LPPLNODE unit);
    // A walking member has reached the centre of its next tile.
    void ArriveOnTile(LPPLNODE unit, int32_t oldCol, int32_t oldRow);
    // The walk is over: idle on its tile, then landing, the confused attack or the command menu.
    void EndWalk(LPPLNODE unit);
    // What a confused member or the command menu does once a member stands at its walk's end.
    void AfterMove(LPPLNODE unit);
    // The steps that close every finished action: treasure, the stage-end check, poison.
    void CloseAction(LPPLNODE unit);
    // The frames of the special attack's sprite set, 0 without one.
    int32_t SkillFrameCount() const;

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
