#pragma once
// The stage-start reset: every per-stage flag, counter and timer back to its start value.
// Called when a game is loaded, when a stage is retried and when a new game starts. Each
// subsystem resets its own share; this runs them all.
void ResetStageGlobals();

// The stage's share: stage end, stage sequences, quake, translucency pulse, script branch.
void ResetStageState();
