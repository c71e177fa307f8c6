#pragma once
// The decision table of AiType 1 to 9 that the enemy AI and its allied twin share: what a unit
// tries at the start of its turn (mode 1) and after its walk (mode 0). The group supplies the
// operations on its own side (Ops) and the one rule in which the twins differ: how many tiles
// short of a spell's range the two-spells caster stops at the turn start.
#include <cstdint>

#include "Units/EnemyUnitGroup.h"
#include "Units/UnitAIRules.h"

namespace unitai {

// Ops: MoveToward(reach), Strike(), Probe(reach), Cast(entry), SkillAttack(), Heal(reach) ->
// bool started; End() ends the turn; TurnGoesOn() while the group's current unit is set.
// Returns false for an AiType outside 1..9 (the caller ends the turn or has its own rule).
template <class Node, class Ops>
bool ThinkByAiType(Node& unit, uint8_t mode, Ops& ops, int32_t twoSpellsShortfall) {
    // A, else B, ..., else the turn ends.
    const auto chain = [&](auto&&... steps) {
        if (!(steps() || ...)) ops.End();
    };
    const auto moveTo = [&](int32_t reach) { return [&ops, reach] { return ops.MoveToward(reach); }; };
    const auto cast = [&](int32_t entry) { return [&ops, entry] { return ops.Cast(entry); }; };
    const auto strike = [&] { return ops.Strike(); };
    const auto skill = [&] { return ops.SkillAttack(); };

    const int32_t mp = unit.mp;
    const int32_t cost0 = SkillCost(unit.skills[0]);
    const int32_t cost1 = SkillCost(unit.skills[1]);
    const int32_t range0 = SkillRange(unit.skills[0]);
    const int32_t range1 = SkillRange(unit.skills[1]);
    const bool melee = CanMelee(unit.type);
    const bool lowMp = unit.skillCount == 2 && unit.maxMp != 0 &&
                       static_cast<int64_t>(mp) * 100 / unit.maxMp < 25 && cost1 < mp;
    const bool twoSkills = unit.skillCount >= 2;
    const auto approachAndStrike = [&] { chain(moveTo(1), strike); };

    switch (unit.aiType) {
    case AI_APPROACH:
        if (mode == 1) approachAndStrike();
        else chain(strike);
        break;
    case AI_SPECIAL:
        if (mode == 1) {
            if (mp > SkillCost(55)) {
                chain(moveTo(1), skill);
                if (ops.TurnGoesOn()) unit.aiMemory = 2;
            } else {
                approachAndStrike();
            }
        } else if (unit.aiMemory < 2) {
            chain(strike);
        } else {
            chain(skill);
        }
        break;
    case AI_CASTER:
        if (strike()) break;
        if (cost0 < mp) {
            if (mode == 1) chain(moveTo(range0 - 1), cast(0));
            else chain(cast(0));
        } else if (mode == 1) {
            approachAndStrike();
        } else {
            ops.End();
        }
        break;
    case AI_GOAL:
        if (mode == 1) {
            chain(moveTo(100));
        } else {
            unit.action = ACT_IDLE;
            ops.End();
        }
        break;
    case AI_GOAL_ATTACK:
        if (mode == 1) chain(moveTo(100));
        else chain(strike);
        break;
    case AI_AMBUSH:
        if (mode == 0) chain(strike);
        else if (!ops.Probe(4)) ops.End();
        else approachAndStrike();
        break;
    case AI_TWO_SPELLS: case AI_RANGED_CASTER:
        if (mode == 0) {
            if (lowMp) chain(cast(1));
            else if (cost0 < mp) chain(cast(0));
            else ops.End();
            break;
        }
        if (unit.aiType == AI_TWO_SPELLS) {
            if (lowMp) {
                chain(moveTo(range1 - twoSpellsShortfall), cast(1));
            } else if (cost0 < mp) {
                chain(moveTo(range0 - twoSpellsShortfall), cast(0));
            } else if (melee) {
                unit.aiType = AI_APPROACH;
                approachAndStrike();
            } else {
                chain(moveTo(100));
            }
        } else {
            if (!ops.Probe(range0)) {
                ops.End();
            } else if (lowMp) {
                chain(moveTo(range1), cast(1));
            } else if (cost0 < mp) {
                chain(moveTo(range0), cast(0));
            } else if (melee) {
                unit.aiType = AI_AMBUSH;
                if (!ops.Probe(2)) ops.End();
                else approachAndStrike();
            } else {
                chain(moveTo(100));
            }
        }
        break;
    case AI_HEALER:
        if (mode == 0) {
            if (ops.Cast(0)) break;
            if (twoSkills && ops.Cast(1)) break;
            if (melee) chain(strike);
            else ops.End();
            break;
        }
        if (cost0 < mp) {
            if (ops.Heal(range0) || ops.Cast(0)) break;
            if (twoSkills) {
                if (!ops.Probe(range1)) ops.End();
                else chain(cast(1));
            } else if (melee) {
                approachAndStrike();
            } else {
                ops.End();
            }
        } else if (melee) {
            approachAndStrike();
        } else {
            chain(moveTo(100));
        }
        break;
    default:
        return false;
    }
    return true;
}

}  // namespace unitai
