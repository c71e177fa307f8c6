#pragma once
// Runs a sample stage's script from its first token to its armed battle, the way a player
// would: a click every eighth frame while a dialogue line is open closes it; then the click that
// starts the battle and the stage frames of one turn phase.
#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Stage/BattleCommand.h"
#include "Stage/TurnPhase.h"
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

// Stage 1 of the sample tree (written by the test) from its script to its armed battle.
inline void RunSampleStageOneToArmedBattle() {
    gStage = 1;
    gNextStage = 2;
    gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
    gStageScript = new StageScript(1, 0);
    RunScriptToArmedBattle();
}

// The click that starts the armed battle.
inline void ClickToStartBattle() {
    gMouseLeft = 1;
    gStageScript->Frame();
    gMouseLeft = 0;
}

// The test seam: the phase set as the previous phase's end would set it, then stage frames
// while it lasts (at most `limit`); the frames run.
inline int RunTurnPhase(TurnPhaseId phase, int limit = 3000) {
    gBattleCommand = BCMD_NONE;
    gBattleMenu->menuState = MENU_IDLE;
    gTurnPhase = phase;
    int frames = 0;
    while (gTurnPhase == phase && frames < limit) {
        gStageScript->Frame();
        ++frames;
    }
    return frames;
}

}  // namespace unittest
