#pragma once
// The state of the full-screen stage sequences (opening panels, banners, fades, game over).
#include <cstdint>

extern int32_t gSequenceBusy;      // 1 while a sequence still animates
extern int32_t gPanelOffset[2];    // width slid in so far of the victory [0] and defeat [1] panels
extern int32_t gPanelSpeed[2];     // slide speeds of the two panels
extern int32_t gSequenceLoadOpen;  // 1 while the game-over menu's load box is open
