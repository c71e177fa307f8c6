#pragma once
// The state of the full-screen stage sequences (opening panels, banners, fades, game over).
#include <cstdint>

extern int32_t gSequenceBusy;      // 1 while a sequence still animates
extern int32_t gPanelOffset[2];    // width slid in so far of the victory [0] and defeat [1] panels
extern int32_t gPanelSpeed[2];     // slide speeds of the two panels
extern int32_t gSequenceLoadOpen;  // 1 while the game-over menu's load box is open

// The kinds of stage sequence.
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

// Starts a full-screen stage sequence. Minimal for now: every sequence is over at once, and
// "sequence K" goes to the trace.
void StartStageSequence(int8_t kind);
