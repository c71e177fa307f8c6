#include "Units/PartyUnitGroup.h"

#include "Engine/Surface.h"
#include "Units/PartyData.h"

PartyUnitGroup* gPartyUnitGroup = nullptr;

PartyUnitGroup::PartyUnitGroup() {
    units = new PLNODE();
    units->next = units;
    units->prev = units;
    for (int i = 0; i < 20; ++i) {
        bag[i] = ItemBag[i];
        if (bag[i] != 0) ++bagKinds;
    }
}

PartyUnitGroup::~PartyUnitGroup() {
    while (units->next != units) RemoveUnit(units->next);
    delete units;
}

void PartyUnitGroup::Update() {}

void PartyUnitGroup::Draw() {}

void PartyUnitGroup::StartTurn() {
    for (LPPLNODE unit = units->next; unit != units; unit = unit->next) {
        unit->undoCol = unit->col;
        unit->undoRow = unit->row;
        unit->acted = 0;
    }
}

void PartyUnitGroup::RemoveUnit(LPPLNODE unit) {
    if (unit == nullptr || unit == units) return;
    unit->prev->next = unit->next;
    unit->next->prev = unit->prev;
    if (selected == unit) selected = nullptr;
    DeleteSurface(unit->sprites);  // a party member owns its sprite set
    delete unit;
}
