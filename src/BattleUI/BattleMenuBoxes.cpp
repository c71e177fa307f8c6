// The system boxes drawn over the battle. Minimal for now except the save and load box,
// which hosts the save/load screen and closes on a cancel; the other boxes draw nothing yet
// and close on a right click or Escape (BattleMenuInput.cpp).
#include "BattleUI/BattleMenu.h"
#include "Engine/InputState.h"
#include "Story/SaveLoadScreen.h"

void BattleMenu::RunSaveLoadBox() {
    SaveLoadScreen* screen = gSaveLoadScreen;
    if (screen != nullptr) {
        screen->cursorX = cursorX;
        screen->cursorY = cursorY;
        screen->Update();
        screen->Draw();
    }
    // The screen consumes a right click that only cancels its own Yes/No choice; a kind of 0
    // means a save was written or a load was chosen.
    if (screen == nullptr || RightClicked() || IsKeyDown(KEY_ESCAPE) != 0 || screen->kind == SAVE_SCREEN_CLOSED) {
        DeleteSaveLoadScreen(gSaveLoadScreen);
        menuState = MENU_IDLE;
    }
}

void BattleMenu::DrawConditions() {}

void BattleMenu::RunOptionsBox() {}

void BattleMenu::RunRestartBox() {}

void BattleMenu::RunQuitBox() {}
