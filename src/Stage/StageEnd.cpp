/*
 * Decides when a battle is over and records the result in globals. CheckStageEnd first counts the
 * living on both sides; a fallen side settles the outcome, otherwise the stage's rows of
 * StageRuleTable are tried. For a row, Holds tests the number from CountOf against the condition's
 * range, and Apply writes branch, bonus and next stage as side effects and returns the outcome. A
 * decision changes gBattleCommand, which also keeps later calls from deciding again.
 */
#include "Stage/StageEnd.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/GameState.h"
#include "Platform/Headless.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageEndRules.h"
#include "Stage/StageMap.h"
#include "Stage/StageSequence.h"
#include "Stage/TurnPhase.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitState.h"

int8_t gStageEndKind = 0;
int32_t gEndCountdown = 0;
int8_t gScriptBranch = 30;
int32_t gStageBonus = 0;
int32_t gRewardsGiven = 0;
int32_t gUnitsRemoved = 0;

namespace {

constexpr int32_t kEndCountdownMs = 2000;
constexpr int32_t kEscortTypeA = 65;
constexpr int32_t kEscortTypeB = 66;

// Counts the units of a list for which the test holds; a dying unit is in the list until its
// group removes it, so it counts unless the test says otherwise.
template <class Group, class Test>
int32_t CountUnits(const Group* group, Test test) {
    // A missing group counts as empty, so a condition with the range 0..0 holds without it.
    if (group == nullptr) return 0;
    int32_t n = 0;
    for (const auto* unit : group->units)
        if (test(*unit)) ++n;
    return n;
}

int32_t CountOf(const StageCondition& c) {
    const auto ofType = [&](const auto& u) { return u.type == c.type; };
    const auto idleOfType = [&](const auto& u) { return u.type == c.type && u.action == 0; };
    const auto escort = [](const auto& u) { return u.type == kEscortTypeA || u.type == kEscortTypeB; };
    const int32_t arrived = gAllyUnitGroup != nullptr ? gAllyUnitGroup->arrivedCount : 0;
    switch (c.count) {
    // A number from the condition's own range makes it hold; min - 1 falls below the range and
    // fails.
    case COUNT_ALWAYS: return c.min;
    case COUNT_NEVER: return c.min - 1;
    case COUNT_ENEMY_TYPE: return CountUnits(gEnemyUnitGroup, ofType);
    case COUNT_ALLY_TYPE: return CountUnits(gAllyUnitGroup, ofType);
    case COUNT_PARTY_TYPE: return CountUnits(gPartyUnitGroup, ofType);
    case COUNT_ALLY_TYPE_IDLE: return CountUnits(gAllyUnitGroup, idleOfType);
    case COUNT_PARTY_TYPE_IDLE: return CountUnits(gPartyUnitGroup, idleOfType);
    case COUNT_ALLIES_STANDING:
        return CountUnits(gAllyUnitGroup, [](const PLNODE& u) { return u.action != ACTION_DYING; });
    case COUNT_PARTY_SIZE: return CountUnits(gPartyUnitGroup, [](const PLNODE&) { return true; });
    case COUNT_ESCORTS: return CountUnits(gAllyUnitGroup, escort);
    // Two escorts arrived and two still on the map give 4.
    case COUNT_ESCORTS_SAVED: return arrived + CountUnits(gAllyUnitGroup, escort);
    case COUNT_ARRIVED: return arrived;
    case COUNT_TURN: return gBattleMenu != nullptr ? gBattleMenu->turn : 0;
    case COUNT_PARTY_ON_TILES:
        return CountUnits(gPartyUnitGroup, [&](const PLNODE& u) {
            return u.col >= c.colMin && u.col <= c.colMax && u.row >= c.rowMin && u.row <= c.rowMax;
        });
    }
    return c.min - 1;
}

bool Holds(const StageCondition& c) {
    const int32_t n = CountOf(c);
    return n >= c.min && n <= c.max;
}

// A matching rule's ending: its branch and next stage where it names them, and the bonus.
int8_t Apply(const StageRule& rule) {
    if (rule.route != 0 && gStageScript != nullptr) gStageScript->TakeRoute(rule.route);
    if (Holds(rule.bonus)) gStageBonus = 1;
    const StageEnding& ending = Holds(rule.choose) ? rule.chosen : rule.otherwise;
    // Zero leaves the value alone, so a branch or next stage set by an earlier matching row
    // survives a later row that names none.
    if (ending.branch != 0) gScriptBranch = ending.branch;
    if (ending.nextStage != 0) gStageOverride = ending.nextStage;
    return ending.outcome;
}

// Applies the stage's rows of a table in order; the last match decides.
int8_t ApplyRules(const StageRule* table, int32_t count, int8_t outcome) {
    // The loop does not stop at a match, and each matching row leaves its side effects. On stage
    // 20, with enemy type 38 and ally type 17 both gone, game over replaces the victory while the
    // branch stays 30.
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].stage == gStage && Holds(table[i].when)) outcome = Apply(table[i]);
    }
    return outcome;
}

// Leaves out dying units, so a side has fallen as soon as its last unit starts to die, while the
// type counts wait for its removal.
int32_t Living(const auto* group) {
    return CountUnits(group, [](const auto& u) { return u.action != ACT_DYING; });
}

}  // namespace

bool CheckStageEnd() {
    if (gStageScript == nullptr || gStageScript->state != SCRIPT_BATTLE) return false;
    if (gBattleCommand == BCMD_STAGE_SEQUENCE) return false;

    const int32_t party = Living(gPartyUnitGroup);
    const int32_t enemies = Living(gEnemyUnitGroup);
    int8_t outcome = 0;
    if (party == 0) outcome = SEQ_GAME_OVER;
    if (party == 0 && (gStage == 38 || gStage == 48)) {
        // In these two stages the party's fall is the story's victory.
        outcome = SEQ_VICTORY;
        // This path skips VictoryRuleTable, so the branch is set here.
        gScriptBranch = 30;
    } else if (enemies == 0) {
        // Also when the party fell in the same action.
        ApplyRules(VictoryRuleTable, VICTORY_RULE_COUNT, SEQ_VICTORY);
        // The table is run for its side effects alone; victory also replaces a game over set
        // above.
        outcome = SEQ_VICTORY;
    }
    if (outcome == 0 && gStage >= 1 && gStage <= 94) outcome = ApplyRules(StageRuleTable, STAGE_RULE_COUNT, 0);
    if (outcome == 0) return false;

    gStageEndKind = outcome;
    gBattleCommand = BCMD_STAGE_SEQUENCE;
    if (gBattleMenu != nullptr) {
        gBattleMenu->Reset();
        // RemoveAllUnits frees the units later, so the menu must not keep pointers to them.
        gBattleMenu->hoveredAlly = nullptr;
        gBattleMenu->clickedAlly = nullptr;
        gBattleMenu->hoveredEnemy = nullptr;
        gBattleMenu->clickedEnemy = nullptr;
    }
    if (gStageMap != nullptr) {
        gStageMap->rangeType = 0;
        gStageMap->showRange = 0;
    }
    gEndCountdown = kEndCountdownMs;
    gTurnPhase = PHASE_PARTY;
    if (gBattleMenu != nullptr) gBattleMenu->menuState = MENU_IDLE;
    PlatTrace("stage-end %s %d", outcome == SEQ_VICTORY ? "victory" : "defeat", gScriptBranch);
    return true;
}
