#include "Units/EnemyUnitGroup.h"

#include "Stage/StageMap.h"

EnemyUnitGroup* gEnemyUnitGroup = nullptr;

EnemyUnitGroup::EnemyUnitGroup() {
    sentinel = new ENNODE();
    sentinel->next = sentinel;
    sentinel->prev = sentinel;
}

EnemyUnitGroup::~EnemyUnitGroup() {
    while (sentinel->next != sentinel) RemoveUnit(sentinel->next);
    delete sentinel;
}

void EnemyUnitGroup::Update() {}

void EnemyUnitGroup::Draw() {}

void EnemyUnitGroup::RemoveUnit(LPENNODE unit) {
    if (unit == nullptr || unit == sentinel) return;
    unit->prev->next = unit->next;
    unit->next->prev = unit->prev;
    if (current == unit) current = nullptr;
    delete unit;
}

void EnemyUnitGroup::AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp,
                             int32_t mp, int32_t movement, int32_t attack, int32_t defence, int32_t intelligence,
                             int32_t magicResistance, int32_t agility, int32_t dropItem, int32_t goalCol,
                             int32_t goalRow, int32_t aiType, int32_t skill1, int32_t skill2) {
    auto* unit = new ENNODE();
    unit->type = static_cast<uint8_t>(type);
    unit->facing = static_cast<uint8_t>(facing);
    unit->level = level;
    unit->maxHp = unit->hp = hp < 1 ? 1 : hp;
    unit->maxMp = unit->mp = mp < 1 ? 1 : mp;
    unit->movement = movement;
    unit->attack = attack;
    unit->defence = defence;
    unit->intelligence = intelligence;
    unit->magicResist = magicResistance;
    unit->agility = agility;
    unit->dropItem = dropItem;
    unit->goalCol = goalCol;
    unit->goalRow = goalRow;
    unit->aiType = static_cast<uint8_t>(aiType != 0 ? aiType : 1);
    int32_t count = 0;
    if (skill1 != 0) {
        unit->skills[count++] = skill1;
        if (skill2 != 0) unit->skills[count++] = skill2;
    }
    unit->skills[count] = 84;
    unit->skillCount = count;
    unit->col = col;
    unit->row = row;
    unit->x = col * 56 + 28;
    unit->y = row * 48 + 29;
    if (gStageMap != nullptr && col >= 0 && row >= 0 && col < GridCols(gStageMap->mapGrid) &&
        row < GridRows(gStageMap->mapGrid))
        gStageMap->mapGrid[row][col] = static_cast<int8_t>(gStageMap->mapGrid[row][col] + OCCUPY_ENEMY);
    unit->next = sentinel->next;
    unit->prev = sentinel;
    sentinel->next->prev = unit;
    sentinel->next = unit;
}
