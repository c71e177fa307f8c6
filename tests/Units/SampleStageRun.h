#pragma once
// Runs a sample stage's script from its first token to its armed battle, the way a player
// would: a click every eighth frame while a dialogue line is open closes it.
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Story/DialogueBox.h"
#include "Story/StageScript.h"

namespace unittest {

inline void RunScriptToArmedBattle(int limit = 2000) {
    gFrameDelta = 16;
    for (int frame = 0; frame < limit && !(gStageScript->state == SCRIPT_PRE_BATTLE && gStageScript->battleReady != 0);
         ++frame) {
        gMouseLeftPrev = gMouseLeft;
        gMouseLeft = gDialogueBox->active != 0 && frame % 8 == 0 ? 1 : 0;
        gStageScript->Frame();
    }
    gMouseLeftPrev = gMouseLeft = 0;
}

}  // namespace unittest
