#pragma once
// The allied unit group: computer-controlled PLNODE units on the player's side in one owning
// list, newest first (the order of drawing, picking and turns), the unit whose turn it is, the
// targets of its attack, the special attack under way and the escorts that have left the map.
// The enemy group built again on PLNODE: it shares the sprite cache and the motion mechanics.
// AllyUnitGroup.cpp: adding, restoring and removing units, picking and inspecting them, the
// phase end. AllyUnitDraw.cpp: drawing. AllyUnitUpdate.cpp: the per-frame action machine.
// AllyAI*.cpp: the decisions of the allied AI.
#include <cstdint>

#include "Engine/CircularList.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

// Character types 65 and 66 are escorts: they leave the map on their goal tile.
inline bool IsEscortType(int type) { return type == 65 || type == 66; }

class AllyUnitGroup {
public:
    AllyUnitGroup() = default;
    ~AllyUnitGroup();
    AllyUnitGroup(const AllyUnitGroup&) = delete;
    AllyUnitGroup& operator=(const AllyUnitGroup&) = delete;

    // A new allied unit on the tile, first in the list; the drop item is ignored. Nothing for a
    // tile off the map or a type without a sprite slot (145 and above).
    void AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp, int32_t mp,
                 int32_t movement, int32_t attack, int32_t defence, int32_t intelligence, int32_t magicResistance,
                 int32_t agility, int32_t dropItem, int32_t goalCol, int32_t goalRow, int32_t aiType, int32_t skill1,
                 int32_t skill2);
    // A new allied unit rebuilt from a saved record, bonuses and buffs included; false (nothing
    // added) when the record fails its checks, which the save reader takes as a damaged record.
    bool RestoreUnit(const PLNODE& saved);
    // Every pointer to the unit is cleared (the removal step of every PLNODE), then it is
    // unlinked and freed; its type's sprite set is released when no allied unit, enemy or party
    // member of the type is left. The caller has taken its mark off the map grid.
    void RemoveUnit(LPPLNODE unit);
    // The allied unit under the battle cursor, or null.
    LPPLNODE UnitUnderCursor() const;
    // The battle menu's inspection: with the left button the unit under the cursor becomes
    // current and shows its range; a cancel drops it. The inspected unit or null.
    LPPLNODE HandleClick();
    void CheckPhaseEnd();
    void Update();
    void Draw();
    void DrawSkillSprite(LPPLNODE unit);
    void LoadSkillSprite(LPPLNODE unit, int32_t sprite);

    // The allied AI (AllyAI.cpp, AllyAIConfused.cpp); the unit is current unless an argument
    // names it.
    void Think(uint8_t mode);
    bool MoveToward(int32_t reach);
    bool StartWalk(int32_t col, int32_t row);
    bool TryHeal(int32_t reach);
    bool TryAttack(LPPLNODE unit, uint8_t kind, int32_t reach);
    bool TrySkillAttack(LPPLNODE unit);
    bool ConfusedMove(LPPLNODE unit);
    bool ConfusedAttack(LPPLNODE unit);

    OwningList<PLNODE> units;  // sentinel units.head
    LPPLNODE current = nullptr;
    LPPLNODE friendTarget = nullptr;
    LPENNODE enemyTarget = nullptr;
    int32_t skillId = 0;
    int32_t arrivedCount = 0;
    int32_t skillSprite = 0;
    int32_t skillDamage = 0;

private:
    // The unit's action for this frame; false when the unit died or left and was removed.
    bool StepAction(LPPLNODE unit, uint32_t dt);
    void StepWeaponAttack(LPPLNODE unit);
    void StepCast(LPPLNODE unit);
    void StepSkillHit(LPPLNODE unit);
    void StartTurn(LPPLNODE unit);
    void ArriveOnTile(LPPLNODE unit, int32_t oldCol, int32_t oldRow);
    void EndOfWalkDecision(LPPLNODE unit);
    // Takes the unit off its tile and out of the group (death or leaving); then the stage end.
    void LeaveBattle(LPPLNODE unit);
    bool WalkAround(LPPLNODE unit, int32_t col, int32_t row);
};

extern AllyUnitGroup* gAllyUnitGroup;
