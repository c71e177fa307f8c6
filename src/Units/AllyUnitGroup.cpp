#include "Units/AllyUnitGroup.h"

AllyUnitGroup* gAllyUnitGroup = nullptr;

AllyUnitGroup::AllyUnitGroup() {
    sentinel = new PLNODE();
    sentinel->next = sentinel;
    sentinel->prev = sentinel;
}

AllyUnitGroup::~AllyUnitGroup() {
    while (sentinel->next != sentinel) RemoveUnit(sentinel->next);
    delete sentinel;
}

void AllyUnitGroup::Update() {}

void AllyUnitGroup::Draw() {}

void AllyUnitGroup::RemoveUnit(LPPLNODE unit) {
    if (unit == nullptr || unit == sentinel) return;
    unit->prev->next = unit->next;
    unit->next->prev = unit->prev;
    if (current == unit) current = nullptr;
    delete unit;
}
