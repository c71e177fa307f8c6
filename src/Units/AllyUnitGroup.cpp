#include "Units/AllyUnitGroup.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/AppShell.h"
#include "Engine/CircularList.h"
#include "Engine/Surface.h"
#include "Units/CharacterTable.h"
#include "Units/CursorPick.h"
#include "Units/PartyData.h"
#include "Units/UnitPlacement.h"

AllyUnitGroup* gAllyUnitGroup = nullptr;

AllyUnitGroup::AllyUnitGroup() {
    sentinel = new PLNODE();
    ListInit(sentinel);
}

AllyUnitGroup::~AllyUnitGroup() {
    while (sentinel->next != sentinel) RemoveUnit(sentinel->next);
    delete sentinel;
}

void AllyUnitGroup::Update() {}

void AllyUnitGroup::Draw() {}

void AllyUnitGroup::RemoveUnit(LPPLNODE unit) {
    if (unit == nullptr || unit == sentinel) return;
    ListUnlink(unit);
    if (current == unit) current = nullptr;
    delete unit;
}

LPPLNODE AllyUnitGroup::UnitUnderCursor() {
    return NearestUnitUnderCursor(
        sentinel, [](const PLNODE& u) { return u.sprites != nullptr ? u.sprites->GetFrameHeight(0) : 0; },
        [](const PLNODE&) { return true; });
}

LPPLNODE AllyUnitGroup::HandleClick() {
    if (gMouseLeft != 0) {
        current = UnitUnderCursor();
        if (current == nullptr) {
            if (gStageMap != nullptr) gStageMap->rangeType = 0;
            return nullptr;
        }
        if (current->status == STATUS_CONFUSION || current->status == STATUS_FREEZE ||
            current->status == STATUS_PARALYSIS) {
            current = nullptr;
            return nullptr;
        }
        if (gStageMap != nullptr) {
            StageMap& map = *gStageMap;
            map.ClearDirectionTable();
            map.rangeType = 2;
            const bool flyer = current->type < CHARACTER_TYPES && CharacterTable[current->type].flyer != 0;
            if (flyer) map.InitRangeTile(current->col, current->row, current->movement);
            else map.InitMoveTile(current->col, current->row, current->movement);
        }
        if (gBattleMenu != nullptr && (gBattleMenu->clickedEnemy != nullptr || gBattleMenu->clickedAlly != nullptr)) {
            gBattleMenu->clickedAlly = current;
            gBattleMenu->clickedEnemy = nullptr;
        }
        return current;
    }
    const bool inspected = gBattleMenu != nullptr && gBattleMenu->clickedAlly != nullptr;
    if ((gMouseRight != 0 && inspected) || IsKeyDown(KEY_ESCAPE) != 0) {
        current = nullptr;
        if (gStageMap != nullptr) gStageMap->rangeType = 0;
    }
    return nullptr;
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
    ListLinkFirst(sentinel, unit);
}
