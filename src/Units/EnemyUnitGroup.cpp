#include "Units/EnemyUnitGroup.h"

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
