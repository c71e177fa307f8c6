#include "Units/EnemyUnitGroup.h"

#include "Engine/CircularList.h"
#include "Units/UnitPlacement.h"

EnemyUnitGroup* gEnemyUnitGroup = nullptr;

EnemyUnitGroup::EnemyUnitGroup() {
    sentinel = new ENNODE();
    ListInit(sentinel);
}

EnemyUnitGroup::~EnemyUnitGroup() {
    while (sentinel->next != sentinel) RemoveUnit(sentinel->next);
    delete sentinel;
}

void EnemyUnitGroup::Update() {}

void EnemyUnitGroup::Draw() {}

void EnemyUnitGroup::RemoveUnit(LPENNODE unit) {
    if (unit == nullptr || unit == sentinel) return;
    ListUnlink(unit);
    if (current == unit) current = nullptr;
    delete unit;
}

LPENNODE EnemyUnitGroup::UnitUnderCursor() { return nullptr; }

LPENNODE EnemyUnitGroup::HandleClick() {
    current = nullptr;
    return nullptr;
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
    PlaceOnTile(*unit, col, row, OCCUPY_ENEMY);
    ListLinkFirst(sentinel, unit);
}
