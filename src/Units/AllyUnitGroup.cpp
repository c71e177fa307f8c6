#include "Units/AllyUnitGroup.h"

#include "Engine/Surface.h"
#include "Units/UnitInspection.h"
#include "Units/PartyData.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"

AllyUnitGroup* gAllyUnitGroup = nullptr;

void AllyUnitGroup::Update() {}

void AllyUnitGroup::Draw() {}

void AllyUnitGroup::RemoveUnit(LPPLNODE unit) {
    units.Erase(unit, current);
}

LPPLNODE AllyUnitGroup::UnitUnderCursor() {
    return NearestUnitUnderCursor(units, [](const PLNODE& unit) {
        const Surface* set = unit.sprites;
        return set != nullptr && set->GetFrameCount() != 0 ? set->GetFrameHeight(0) : -1;  // nothing to point at
    });
}

LPPLNODE AllyUnitGroup::HandleClick() {
    return InspectUnitUnderCursor(current, [this] { return UnitUnderCursor(); }, 2, [](BattleMenu& menu, LPPLNODE unit) {
        menu.clickedAlly = unit;
        menu.clickedEnemy = nullptr;
    });
}

void AllyUnitGroup::AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing, int32_t level, int32_t hp,
                            int32_t mp, int32_t movement, int32_t attack, int32_t defence, int32_t intelligence,
                            int32_t magicResistance, int32_t agility, int32_t dropItem, int32_t goalCol,
                            int32_t goalRow, int32_t aiType, int32_t skill1, int32_t skill2) {
    (void)dropItem;  // allies drop nothing
    auto* unit = new PLNODE();
    unit->type = static_cast<uint8_t>(type);
    unit->facing = unit->savedFacing = static_cast<uint8_t>(facing);
    unit->level = level;
    unit->maxHp = unit->hp = hp < 1 ? 1 : hp;
    unit->maxMp = unit->mp = mp < 1 ? 1 : mp;
    unit->movement = movement;
    unit->attack = attack;
    unit->defence = defence;
    unit->intelligence = intelligence;
    unit->magicResistance = magicResistance;
    unit->agility = agility;
    unit->goalCol = goalCol;
    unit->goalRow = goalRow;
    unit->aiType = static_cast<uint8_t>(aiType != 0 ? aiType : 4);
    unit->skills[0] = 84;
    if (skill1 != 0) {
        AddSkill(unit, skill1);
        if (skill2 != 0) AddSkill(unit, skill2);
    }
    unit->undoCol = col;
    unit->undoRow = row;
    PlaceOnTile(*unit, col, row, OCCUPY_ALLY);
    units.PushFront(unit);
    TraceUnit("unit", *unit);
}
