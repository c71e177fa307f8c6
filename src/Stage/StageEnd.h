#pragma once
// The end of a stage: the check that decides victory or defeat by the common rules and the
// stage's own (StageEndRules.h), the rewards of a won battle and the clearing of the map.
#include <cstdint>

extern int8_t gStageEndKind;    // SEQ_VICTORY (3) or SEQ_GAME_OVER (9) once decided
extern int32_t gEndCountdown;   // ms before the outcome's sequence: 2000 decided, -1 now, 0 none
extern int8_t gScriptBranch;    // script state after a won battle: 30 or 31
extern int32_t gStageBonus;     // 1 when the stage's bonus condition was met
extern int32_t gRewardsGiven;   // GiveStageRewards has run for this sequence
extern int32_t gUnitsRemoved;   // RemoveAllUnits has run for this sequence

// True when this call decided the end of the stage: the outcome is pending, the battle menu
// idle, and the outcome's sequence starts 2000 ms later ("stage-end KIND BRANCH" traced).
bool CheckStageEnd();
// Pays the rewards of the won stage through the drops notice, adds the members who join by the
// story, writes the party back into the roster and applies the story jumps; once a sequence.
void GiveStageRewards();
// Takes every unit off the map and frees it; once a sequence.
void RemoveAllUnits();
