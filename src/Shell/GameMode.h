#pragma once
// The game-mode machine: one frame of the whole game, the only code that creates and
// deletes the scenes by mode. The campaign position it acts on is in Engine/GameState.h.
#include <cstdint>

#include "Engine/GameState.h"

void GameFrame();
// The next stage number after stage whose StageInfoTable row has a battle; the table's last
// row (126) when none follows.
int32_t FindNextStage(int32_t stage);
// 1 for the stages drawn with the alternate character art (34..61 and from 73 on).
int32_t AltCostumeFor(int32_t stage);
