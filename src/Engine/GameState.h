#pragma once
// Where the campaign stands: the game mode, the current and next stage, the difficulty and
// the story route. Every scene reads these; the game-mode machine acts on the mode.
#include <cstdint>

enum GameModeId : int32_t {
    MODE_OPENING = 1,
    MODE_TITLE = 2,
    MODE_NEXT_STAGE = 3,
    MODE_LOAD_GAME = 4,
    MODE_WORLD_MAP = 5,
    MODE_STAGE = 6,
    MODE_START_STAGE = 7,
    MODE_QUIT_TO_TITLE = 8,
    MODE_MARKET = 9,
    MODE_LEAVE_MARKET = 10,
    MODE_ENDING = 11,
    MODE_RETRY_STAGE = 12,
    MODE_AFTER_ENDING = 13,
};

extern int32_t gGameMode;
extern int32_t gStage;
extern int32_t gNextStage;
extern int32_t gStageCounter;
extern int32_t gStageOverride;  // a next stage that the stage's end rules chose; 0 for none
extern int32_t gAltCostume;
extern uint8_t gFinalRoute;
extern int32_t gDifficulty;   // 1 easiest .. 4 hardest, 2 by default
extern int32_t gRouteChoice;  // the story route chosen in stage 25: 0 none, 1 or 2

// The engine's share of the stage-start reset: no stage override, and a zero frame delta for
// the rest of the current frame.
void ResetEngineStageState();
