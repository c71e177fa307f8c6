#include "Stage/StageEnd.h"

int8_t gStageEndKind = 0;
int32_t gEndCountdown = 0;
int8_t gScriptBranch = 30;
int32_t gStageBonus = 0;

bool (*gStageEndRule)() = nullptr;

bool CheckStageEnd() { return gStageEndRule != nullptr && gStageEndRule(); }
