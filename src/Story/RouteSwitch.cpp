// The route switch of stage 25: the route's script replaces the stage's, and the second route
// turns sides on the map: allied units become enemies, the enemies of other types become
// allies, and three party members leave the party for the enemy.
#include <algorithm>
#include <vector>

#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Stage/StageMap.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"

namespace {

// Entry i of a skill list when it is a real skill (before the end mark), else 0.
int32_t RealSkill(const int32_t* skills, int32_t slots, int32_t i) {
    for (int32_t k = 0; k < slots && k <= i; ++k) {
        if (skills[k] < 0 || skills[k] >= MAGIC_COUNT) return 0;
        if (k == i) return skills[k];
    }
    return 0;
}

// Takes a side's mark off the unit's tile.
void LowerMark(int32_t col, int32_t row, int32_t mark) {
    if (gStageMap == nullptr || !gStageMap->HasStage() || !gStageMap->InMap(col, row)) return;
    if (col >= GridCols(gStageMap->mapGrid) || row >= GridRows(gStageMap->mapGrid)) return;
    gStageMap->mapGrid[row][col] = static_cast<int8_t>(gStageMap->mapGrid[row][col] - mark);
}

struct Defection {
    int32_t type;
    int32_t dropItem;
    int32_t aiType;
    int32_t skill1;
    int32_t skill2;
};

// The party members who join the enemy on the second route.
constexpr Defection kDefectors[] = {
    {1, 40, 1, 0, 0},
    {4, 38, 7, 31, 30},
    {5, 33, 1, 0, 0},
};

void AlliesBecomeEnemies(std::vector<int32_t>& convertedTypes) {
    for (LPPLNODE unit : gAllyUnitGroup->units) {
        convertedTypes.push_back(unit->type);
        LowerMark(unit->col, unit->row, OCCUPY_ALLY);
        gEnemyUnitGroup->AddUnit(unit->col, unit->row, unit->type, unit->facing, unit->level, unit->maxHp,
                                 unit->maxMp, unit->movement, unit->attack, unit->defence, unit->intelligence,
                                 unit->magicResistance, unit->agility, Rand() % 10, unit->goalCol, unit->goalRow,
                                 unit->aiType, RealSkill(unit->skills, UNIT_SKILL_SLOTS, 0),
                                 RealSkill(unit->skills, UNIT_SKILL_SLOTS, 1));
        gAllyUnitGroup->RemoveUnit(unit);  // every holder lets go of it
    }
}

void EnemiesBecomeAllies(const std::vector<int32_t>& convertedTypes) {
    for (LPENNODE unit : gEnemyUnitGroup->units) {
        if (std::find(convertedTypes.begin(), convertedTypes.end(), unit->type) != convertedTypes.end()) continue;
        LowerMark(unit->col, unit->row, OCCUPY_ENEMY);
        gAllyUnitGroup->AddUnit(unit->col, unit->row, unit->type, unit->facing, unit->level, unit->maxHp, unit->maxMp,
                                unit->movement, unit->attack, unit->defence, unit->intelligence, unit->magicResist,
                                unit->agility, 0, unit->goalCol, unit->goalRow, unit->aiType,
                                RealSkill(unit->skills, ENEMY_SKILL_SLOTS, 0),
                                RealSkill(unit->skills, ENEMY_SKILL_SLOTS, 1));
        gEnemyUnitGroup->DismissUnit(unit);  // every holder lets go of it
    }
}

void DefectorsJoinTheEnemy() {
    for (LPPLNODE unit : gPartyUnitGroup->units) {
        const Defection* defection = nullptr;
        for (const Defection& d : kDefectors)
            if (d.type == unit->type) defection = &d;
        if (defection == nullptr) continue;
        LowerMark(unit->col, unit->row, OCCUPY_PARTY);
        gEnemyUnitGroup->AddUnit(unit->col, unit->row, unit->type, unit->facing, unit->level, unit->maxHp,
                                 unit->maxMp, unit->movement, unit->attack + unit->bonusAttack,
                                 unit->defence + unit->bonusDefence, unit->intelligence + unit->bonusIntelligence,
                                 unit->magicResistance + unit->bonusMagicResistance, unit->agility + unit->bonusAgility,
                                 defection->dropItem, 0, 0, defection->aiType, defection->skill1, defection->skill2);
        gPartyUnitGroup->RemoveUnit(unit);
    }
}

}  // namespace

void StageScript::TakeRoute(int32_t choice) {
    ScriptBuffer::Free(buffer);
    if (choice == 1) {
        buffer = ScriptBuffer::Load(".\\Tavrenix\\Script\\script025-1.sct");
    } else {
        buffer = ScriptBuffer::Load(".\\Tavrenix\\Script\\script025-2.sct");
        gStage = 62;
        gNextStage = 64;
    }
    busy = 0;
    if (choice == 1 || gAllyUnitGroup == nullptr || gEnemyUnitGroup == nullptr || gPartyUnitGroup == nullptr) return;
    // Every converted type stays an enemy, however many allied units there were.
    std::vector<int32_t> convertedTypes;
    AlliesBecomeEnemies(convertedTypes);
    EnemiesBecomeAllies(convertedTypes);
    DefectorsJoinTheEnemy();
}
