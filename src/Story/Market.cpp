#include "Story/Market.h"

#include "Engine/Display.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Hardware/CdPlayer.h"

Market* gMarket = nullptr;

Market::Market(int32_t stage) : stage(stage) { gGameMode = MODE_LEAVE_MARKET; }

void Market::Run() {
    ClearCanvas();
    if (!LeftClicked()) return;
    gCdTrack = 0;
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gGameMode = MODE_LEAVE_MARKET;
}
