#pragma once
// The game-mode machine: one frame of the whole game, the campaign position and frame timing.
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
extern int32_t gStageOverride;
extern int32_t gAltCostume;
extern uint8_t gFinalRoute;
extern uint32_t gLastTick;
extern uint32_t gFrameDelta;
extern double gAnimPhase;

void GameFrame();
void ResetStageGlobals();
// The next stage number after stage whose StageInfoTable row has a battle; the table's last
// row (126) when none follows.
int32_t FindNextStage(int32_t stage);
// 1 for the stages drawn with the alternate character art (34..61 and from 73 on).
int32_t AltCostumeFor(int32_t stage);
