#include "Story/EndingScene.h"

#include "Engine/GameState.h"
#include "Hardware/CdPlayer.h"
#include "Story/TitleMenu.h"

EndingScene* gEndingScene = nullptr;

void EndingScene::Run() {
    if (gEndingScene == this) gEndingScene = nullptr;
    delete this;
    DeleteTitleMenu(gTitleMenu);
    gTitleMenu = new TitleMenu;
    gCdTrack = 13;
    gCdElapsed = 0;
    if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(13);
    gGameMode = MODE_TITLE;
}
