#pragma once
// The full-screen stage sequences: the opening with the stage name and the condition panels,
// the change to the battle, the victory banner, the game-over menu and the fades. A sequence
// runs while gBattleCommand is BCMD_STAGE_SEQUENCE; RunStageSequence (StageSequenceFrame.h)
// plays one frame of it.
#include <cstdint>

// The kinds of stage sequence (gStageEndKind holds the running one).
enum StageSequenceKind : int8_t {
    SEQ_OPENING = 1,
    SEQ_BATTLE_START = 2,
    SEQ_VICTORY = 3,
    SEQ_VICTORY_FADE = 4,
    SEQ_GAME_OVER = 9,
    SEQ_FADE_IN = 11,
    SEQ_FADE_OUT = 12,
    SEQ_FADE_OUT_IN = 13,
};

inline constexpr int SEQUENCE_BLINDS = 30;  // horizontal strips of 16 rows

extern double gBlindPhase[SEQUENCE_BLINDS];  // below 0 the old picture folds, 0..8 the new unfolds
extern double gSequenceTimer;                // the sequence clock
extern int32_t gPanelSpeed[2];               // slide speeds of the victory [0] and defeat [1] panels
extern int32_t gPanelOffset[2];              // width slid in so far, 0..280
extern double gPanelDoneTime[2];             // gSequenceTimer when each panel stopped; 0 sliding
extern int32_t gSequenceHover;               // opening: fanfare started; game over: last hovered button
extern int32_t gSequenceLoadOpen;            // 1 while the game-over menu's load box is open
extern int32_t gSequenceBusy;                // 1 while a sequence still animates

// Prepares and starts a sequence (pictures, snapshot, music); "sequence K" goes to the trace.
void StartStageSequence(int8_t kind);
// Draws the stage scene (map, units, actors, draw queue) onto the canvas.
void DrawStageScene();
