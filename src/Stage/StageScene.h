#pragma once
// The stage scene: builds the ten stage objects behind a loading screen, runs one stage
// frame in its fixed order, and tears the objects down again.
#include <cstdint>

class Surface;

extern Surface* lpLoading;  // the loading picture; the stage sequences reuse the pointer
extern Surface* lpLoadBar;  // ".\Common\Menu\ld1bar.kvb"

// Set when a unit starts a spell whose snapshot filter is non-zero; the frame then takes
// the spell snapshot right after the queue flush.
extern int32_t gSpellSnapshotPending;
// The swing rate of gTranslucentAlpha, per millisecond (+0.1 or -0.1).
extern double gTranslucentRate;

void CreateStageScene();
void DestroyStageScene();
void RunStageFrame();
void DrawLoadingProgress(int32_t step);
