#pragma once
// The enemy unit group: every enemy of the stage in one owning list, newest first (the order in
// which enemies are drawn, picked and take their turns), the unit whose turn it is, the targets
// of its attack, the special attack under way and the boss sprite set.
// EnemyUnitGroup.cpp: adding, restoring and removing units, picking and inspecting them, the
// phase end. EnemyUnitDraw.cpp: drawing. EnemyUnitUpdate.cpp: the per-frame action machine.
// EnemyAI*.cpp: the decisions of the enemy AI; EnemyBoss.cpp: the three bosses.
#include <cstdint>

#include "Engine/CircularList.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class Surface;

// The enemy AI's kinds of planning (ENNODE::aiType).
enum AiType : uint8_t {
    AI_APPROACH = 1,
    AI_SPECIAL = 2,
    AI_CASTER = 3,
    AI_GOAL = 4,
    AI_GOAL_ATTACK = 5,
    AI_AMBUSH = 6,
    AI_TWO_SPELLS = 7,
    AI_HEALER = 8,
    AI_RANGED_CASTER = 9,
    AI_BOSS = 10,
};

// Character types 40, 41 and 105: bosses 0, 1 and 2; -1 for any other type.
int BossNumberOf(int type);
inline bool IsBossType(int type) { return BossNumberOf(type) >= 0; }

// Appends the id to the unit's skill list and closes it with 84; ids outside 0..83 and a full
// list (14 ids) are refused.
void AddEnemySkill(LPENNODE unit, int8_t id);

class EnemyUnitGroup {
public:
    EnemyUnitGroup();
    ~EnemyUnitGroup();
    EnemyUnitGroup(const EnemyUnitGroup&) = delete;
    EnemyUnitGroup& operator=(const EnemyUnitGroup&) = delete;

    // A new enemy on the tile, first in the list. Nothing for a tile off the map or a type
    // without a sprite slot (145 and above).
    void AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp, int32_t mp,
                 int32_t movement, int32_t attack, int32_t defence, int32_t intelligence, int32_t magicResistance,
                 int32_t agility, int32_t dropItem, int32_t goalCol, int32_t goalRow, int32_t aiType, int32_t skill1,
                 int32_t skill2);
    // A new enemy rebuilt from a saved record; false (nothing added) when the record fails its
    // checks, which the save reader takes as a damaged record.
    bool RestoreUnit(const ENNODE& saved);
    // Unlinks and frees the unit, releasing its type's sprite set when no enemy or allied unit
    // of the type is left. Touches neither the map grid nor any pointer to the unit.
    void RemoveUnit(LPENNODE unit);
    // The one removal step for an enemy leaving the battle: every known pointer to it is
    // cleared, then RemoveUnit. The caller has taken its mark off the map grid.
    void DismissUnit(LPENNODE unit);

    LPENNODE UnitUnderCursor() const;
    LPENNODE HandleClick();
    void CheckPhaseEnd();
    void Update();
    void Draw();
    void DrawSkillSprite(LPENNODE unit);
    void LoadSkillSprite(LPENNODE unit, int32_t sprite);

    // The enemy AI (EnemyAI.cpp, EnemyAIConfused.cpp, EnemyBoss.cpp); the unit is current
    // unless an argument names it.
    void Think(uint8_t mode);
    bool MoveToward(int32_t reach);
    bool StartWalk(int32_t col, int32_t row);
    bool TryHeal(int32_t reach);
    bool TryAttack(LPENNODE unit, uint8_t kind, int32_t reach);
    bool TrySkillAttack(LPENNODE unit);
    bool ConfusedMove(LPENNODE unit);
    bool ConfusedAttack(LPENNODE unit);
    bool ChooseBossAction(LPENNODE unit);
    void BossAttack(LPENNODE unit);
    LPPLNODE PlayerSideUnitAt(int32_t col, int32_t row) const;

    OwningList<ENNODE> units;
    LPENNODE current = nullptr;
    LPENNODE enemyTarget = nullptr;
    LPPLNODE playerTarget = nullptr;
    int32_t skillId = 0;
    Surface* bossSprites = nullptr;
    int32_t skillSprite = 0;
    int32_t skillDamage = 0;

private:
    // The unit's action for this frame (step 5 of the update); false when the unit died and
    // was removed.
    bool StepAction(LPENNODE unit, uint32_t dt);
    void StepWeaponAttack(LPENNODE unit);
    void StepCast(LPENNODE unit);
    void StepSkillHit(LPENNODE unit);
    void StartTurn(LPENNODE unit);
    void ArriveOnTile(LPENNODE unit, int32_t oldCol, int32_t oldRow);
    void EndOfWalkDecision(LPENNODE unit);
    // The AI's shared steps (EnemyAI.cpp).
    bool WalkAround(LPENNODE unit, int32_t col, int32_t row);
    bool FlyTowardWalkTarget(LPENNODE unit, bool ownTileAllowed);

    double bossAreaTimer_ = 0;  // the boss area attack's effect frame
};

extern EnemyUnitGroup* gEnemyUnitGroup;
