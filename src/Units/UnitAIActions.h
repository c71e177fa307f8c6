#pragma once
// What the enemy AI and its allied twin do alike once a choice is made, on either record: facing
// a tile, standing idle toward the walk target when no target was found, and starting a
// special attack that the unit's MP pays for; and whether the unit knows a healing spell.
// The choices stay with each side.
#include <cstdint>
#include <iterator>

#include "Stage/StageView.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"

namespace unitai {

// A healing spell (27, 28 or 29) among the unit's skills.
template <class Node>
bool HasHealingSpell(const Node& unit) {
    const int slots = static_cast<int>(std::size(unit.skills));
    for (int i = 0; i < unit.skillCount && i < slots; ++i)
        if (unit.skills[i] == 27 || unit.skills[i] == 28 || unit.skills[i] == 29) return true;
    return false;
}

template <class Node>
void FaceTile(Node& unit, int32_t col, int32_t row) {
    unit.facing = static_cast<uint8_t>(FacingToward(unit.col, unit.row, col, row, FACING_SLOPE_TILE));
}

// Step 3 of a failed weapon or special attack: the unit stands and looks toward its walk target.
template <class Node>
void NoTarget(Node& unit) {
    unit.action = ACT_IDLE;
    if (!(unit.walkCol == 0 && unit.walkRow == 0) && !(unit.walkCol == unit.col && unit.walkRow == unit.row))
        FaceTile(unit, unit.walkCol, unit.walkRow);
}

// The special attack `skillId` started toward tile (col, row): the unit faces it, the skill's
// animation row is chosen, and with MP enough the cost is paid, the unit starts its attack and
// the camera zooms in on it; false (the row chosen, nothing else) when the MP falls short.
template <class Node>
bool BeginSkillAttack(Node& unit, int32_t skillId, int32_t& skillSprite, int32_t col, int32_t row) {
    FaceTile(unit, col, row);
    skillSprite = skillId - 49;
    const int32_t cost = SkillCost(skillId);
    if (unit.mp < cost) return false;
    unit.mp -= cost;
    unit.action = ACT_SKILL_START;
    unit.frame = 0;
    ZoomAt(static_cast<int32_t>(unit.x), static_cast<int32_t>(unit.y));
    return true;
}

}  // namespace unitai
