#include "Story/StageScript.h"

#include "Engine/AppShell.h"
#include "Engine/Display.h"
#include "Engine/GameMode.h"
#include "Hardware/CdPlayer.h"
#include "Stage/StageSequence.h"

int32_t gRouteChoice = 0;
StageScript* gStageScript = nullptr;

StageScript::StageScript(int32_t stage, int32_t turn) : stage(stage), startTurn(turn) {}

void StageScript::Frame() {
    if (state != SCRIPT_END && LeftClicked()) state = SCRIPT_END;
    if (state == SCRIPT_END) {
        gCdTrack = 0;
        if (gCdPlayer != nullptr) gCdPlayer->Stop();
    }
    ClearCanvas();
    PresentFrame(1);
    if (state != SCRIPT_END) return;
    gStage = gNextStage;
    if (gSequenceBusy == 0) gGameMode = MODE_NEXT_STAGE;
}

void StageScript::TakeRoute(uint8_t) {}
