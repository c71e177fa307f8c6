#pragma once
// One frame of a running stage sequence (gBattleCommand BCMD_STAGE_SEQUENCE).
#include <cstdint>

// True when the sequence has drawn the whole frame; false while a decided stage end still
// counts down, so that the battle frame runs on.
bool RunStageSequence();
// The opening's stage name and condition panels over the dimmed scene (StageSequenceOpening.cpp).
void DrawOpening();
// The game-over button (1..4) whose area holds the point, 0 none.
int32_t GameOverButtonAt(int32_t x, int32_t y);
