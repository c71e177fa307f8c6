#include "Story/WorldMap.h"

#include "Engine/Display.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Hardware/CdPlayer.h"

WorldMap* gWorldMap = nullptr;

WorldMap::WorldMap(int32_t stage) : stage(stage) {
    // No route to walk: the music stops and the stage starts at once.
    gCdTrack = 0;
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gGameMode = MODE_START_STAGE;
}

void WorldMap::Run() {
    ClearCanvas();
    if (LeftClicked()) gGameMode = MODE_START_STAGE;
}
