#include "Units/PartyUnitGroup.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/Surface.h"
#include "Units/CharacterTable.h"
#include "Units/PartyData.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"

PartyUnitGroup* gPartyUnitGroup = nullptr;

PartyUnitGroup::PartyUnitGroup() {
    for (int i = 0; i < 20; ++i) {
        bag[i] = ItemBag[i];
        if (bag[i] != 0) ++bagKinds;
    }
}

PartyUnitGroup::~PartyUnitGroup() {
    for (LPPLNODE unit : units) RemoveUnit(unit);
}

void PartyUnitGroup::Update() {}

void PartyUnitGroup::Draw() {}

void PartyUnitGroup::StartTurn() {
    for (LPPLNODE unit : units) {
        unit->undoCol = unit->col;
        unit->undoRow = unit->row;
        unit->acted = 0;
    }
}

void PartyUnitGroup::RemoveUnit(LPPLNODE unit) {
    if (unit == nullptr || unit == units.head) return;
    if (gBattleMenu != nullptr) gBattleMenu->ForgetUnit(unit);
    DeleteSurface(unit->sprites);  // a party member owns its sprite set
    units.Erase(unit, selected);
}

LPPLNODE PartyUnitGroup::UnitUnderCursor(int32_t includeActed) {
    (void)includeActed;
    return nullptr;
}

void PartyUnitGroup::EndPhase() {
    if (gBattleMenu != nullptr) gBattleMenu->AdvancePhase();
}

void PartyUnitGroup::AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing) {
    const int slot = RosterSlotOfType(type);
    if (slot < 0) return;
    const RosterEntry& r = PartyRoster[slot];
    auto* unit = new PLNODE();
    unit->type = static_cast<uint8_t>(type);
    unit->facing = unit->savedFacing = static_cast<uint8_t>(facing);
    unit->level = r.level;
    unit->movement = r.movement;
    unit->attack = r.attack;
    unit->defence = r.defence;
    unit->intelligence = r.intelligence;
    unit->magicResistance = r.magicResistance;
    unit->agility = r.agility;
    unit->experience = r.experience;
    unit->maxHp = unit->hp = r.maxHp < 1 ? 1 : r.maxHp;
    unit->maxMp = unit->mp = r.maxMp < 1 ? 1 : r.maxMp;
    unit->skills[0] = 84;
    unit->undoCol = col;
    unit->undoRow = row;
    PlaceOnTile(*unit, col, row, OCCUPY_PARTY);
    units.PushFront(unit);
    TraceUnit("unit", *unit);
}
