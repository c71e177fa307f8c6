#pragma once
// The state of a stage's end: the decided outcome, its countdown, the story branch, the
// bonus and the replacement of the next stage.
#include <cstdint>

extern int8_t gStageEndKind;    // SEQ_VICTORY (3) or SEQ_GAME_OVER (9) once decided
extern int32_t gEndCountdown;   // ms before the outcome's sequence: 2000 decided, -1 now, 0 none
extern int8_t gScriptBranch;    // script state after a won battle: 30 or 31
extern int32_t gStageBonus;     // 1 when the stage's bonus condition was met

// True when this call decided the end of the stage. Decides nothing yet.
bool CheckStageEnd();
// Until the stage's rules are built, tests decide the check here: while set, CheckStageEnd
// returns its result (it does to the stage what a deciding check does).
extern bool (*gStageEndRule)();
