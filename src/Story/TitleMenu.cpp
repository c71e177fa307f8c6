#include "Story/TitleMenu.h"

#include "Engine/Display.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Stage/StageReset.h"
#include "Units/PartyData.h"

TitleMenu* gTitleMenu = nullptr;

TitleMenu::TitleMenu() {
    gStage = 999;
    gDifficulty = 2;
}

void TitleMenu::Frame() {
    cursorX = MovedCursor(cursorX, gMouseDX, 0, 639);
    cursorY = MovedCursor(cursorY, gMouseDY, 0, 479);
    ClearCanvas();
    if (!LeftClicked()) return;
    // The new-game choice, with the default difficulty.
    gStage = 1;
    InitPartyRoster();
    gGold = 0;
    gStageCounter = 0;
    ResetStageGlobals();
    gGameMode = MODE_NEXT_STAGE;
}

void DeleteTitleMenu(TitleMenu*& menu) {
    delete menu;
    menu = nullptr;
}
