#pragma once
// The stage-start reset: every per-stage flag, counter and timer back to its start value.
// Called when a game is loaded, when a stage is retried and when a new game starts.
void ResetStageGlobals();
