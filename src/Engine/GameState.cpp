/*
 * Defines the campaign's shared state and clears the stage override and frame delta at a stage
 * start.
 */
#include "Engine/GameState.h"

#include "Engine/FrameClock.h"

int32_t gGameMode = 0;
int32_t gStage = 0;
int32_t gNextStage = 0;
int32_t gStageCounter = 0;
int32_t gStageOverride = 0;
int32_t gAltCostume = 0;
uint8_t gFinalRoute = 0;
int32_t gDifficulty = 2;
int32_t gRouteChoice = 0;

void ResetEngineStageState() {
    gStageOverride = 0;
    gFrameDelta = 0;
}
