#pragma once
// The mechanics of a special attack and a spear's thrust that an enemy and an allied unit run
// alike, on either record: the special-attack row, the animation loaded into the party
// group's skill sprite set, the hit effects timed by the row, and the tile behind a target.
// Each group keeps its own targets, damage rules and end of turn.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "BattleUI/BattleEffects.h"
#include "Engine/Surface.h"
#include "Hardware/SoundTable.h"
#include "Stage/StageMap.h"
#include "Units/CombatAccess.h"
#include "Units/PartyUnitGroup.h"
#include "Units/SkillHitTable.h"
#include "Units/UnitMotion.h"

namespace unitskill {

// The special-attack row of the skill: 3 for 64, 19 for 68, 21 for 54.
inline int32_t SkillRowOf(int32_t skillId, int32_t current) {
    switch (skillId) {
    case 64: return 3;
    case 68: return 19;
    case 54: return 21;
    default: return current;
    }
}

inline const SkillHitRow& SkillHitRowOf(int32_t row) {
    return SkillHitTable[row >= 0 && row < SKILL_HIT_ROWS ? row : 0];
}

// A spear's thrust goes on to the tile behind a target one step away (diagonals included).
template <class Node>
bool BehindTarget(const Node& unit, int32_t tcol, int32_t trow, int32_t& col, int32_t& row) {
    if (std::abs(tcol - unit.col) != 1 && std::abs(trow - unit.row) != 1) return false;
    col = 2 * tcol - unit.col;
    row = 2 * trow - unit.row;
    return gStageMap != nullptr && gStageMap->InMap(col, row);
}

// Loads the special-attack animation of the unit's facing into the party group's skill sprite
// set; three unit types have their own row. Returns the row used.
template <class Node>
int32_t LoadSkillAnimation(const Node& unit, int32_t sprite) {
    const int32_t row = unit.type == 1 ? 5 : unit.type == 2 ? 9 : unit.type == 5 ? 22 : sprite;
    char name[48];
    std::snprintf(name, sizeof name, ".\\Common\\_skill\\s%d%d_%d.kvs", std::abs(row / 10 % 10), std::abs(row % 10),
                  unit.facing % 10);
    if (gPartyUnitGroup != nullptr) {
        DeleteSurface(gPartyUnitGroup->skillSprites);
        gPartyUnitGroup->skillSprites = new Surface(name, 1);
    }
    return row;
}

// One frame of the hit effects: once the animation passes the row's next threshold, the hit
// effect at the attacker, a share of the damage (shareOf()) over the target at the height
// heightOf(target), the target struck facing the attacker, and the sword sound.
template <class Node, class Target, class ShareOf, class HeightOf>
void StepSkillHitEffects(Node& unit, Target* target, const SkillHitRow& row, ShareOf shareOf, HeightOf heightOf) {
    int32_t s = unit.shakeStep;
    if (s >= 0 && s + 1 < SKILL_HIT_VALUES && unit.frame > row.pairs[s]) {
        ++s;
        combat::Spawn(static_cast<int32_t>(unit.x), static_cast<int32_t>(unit.y), unit.facing,
                      static_cast<int32_t>(row.pairs[s]));
        if (target != nullptr) {
            const uint32_t share = shareOf();
            combat::Spawn(static_cast<int32_t>(target->x), static_cast<int32_t>(target->y) - heightOf(*target) + 14,
                          static_cast<int32_t>(share), FX_NUMBER);
        }
        ++s;
        if (target != nullptr) {
            target->facing = static_cast<uint8_t>(unit.facing % 2 == 1 ? unit.facing + 1 : unit.facing - 1);
            target->action = ACT_HIT;
            target->shakeDir = unit.facing;
        }
        PlayUnitSound(S_SWORD);
        unit.shakeStep = s;
    }
}

// True once the unit's frame has run past the last frame of the skill sprite set.
template <class Node>
bool SkillAnimationDone(const Node& unit) {
    const Surface* set = gPartyUnitGroup != nullptr ? gPartyUnitGroup->skillSprites : nullptr;
    const double frames = set != nullptr ? set->GetFrameCount() : 0;
    return !(unit.frame < frames);
}

// The attacker back at idle after its special attack; the skill sprite set is freed.
template <class Node>
void EndSkillAnimation(Node& unit, UnitAction idle) {
    unit.frame = 0;
    unit.action = idle;
    unit.actionTimer = 0;
    unit.shakeStep = 0;
    if (gPartyUnitGroup != nullptr) DeleteSurface(gPartyUnitGroup->skillSprites);
}

}  // namespace unitskill
