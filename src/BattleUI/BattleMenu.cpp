#include "BattleUI/BattleMenu.h"

#include "Engine/InputState.h"

BattleMenu* gBattleMenu = nullptr;
double gPopupGrowth = 0;

BattleMenu::BattleMenu() = default;
BattleMenu::~BattleMenu() = default;

int8_t BattleMenu::HandleInput() {
    cursorX = MovedCursor(cursorX, gMouseDX, 0, 639);
    cursorY = MovedCursor(cursorY, gMouseDY, 0, 479);

    // A later test in this order wins.
    int8_t scroll = BCMD_NONE;
    if (cursorX > 638 || IsKeyDown(KEY_RIGHT)) scroll = BCMD_SCROLL_RIGHT;
    if (cursorY > 478 || IsKeyDown(KEY_DOWN)) scroll = BCMD_SCROLL_DOWN;
    if (cursorX < 1 || IsKeyDown(KEY_LEFT)) scroll = BCMD_SCROLL_LEFT;
    if (cursorY < 1 || IsKeyDown(KEY_UP)) scroll = BCMD_SCROLL_UP;

    // Camera glides, quakes, holds and the full-screen commands run on.
    if (gBattleCommand > BCMD_SCROLL_UP) return gBattleCommand;
    return scroll;
}

void BattleMenu::Draw() {}

void BattleMenu::Reset() { menuState = MENU_IDLE; }
