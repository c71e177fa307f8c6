#include "BattleUI/BattleMenu.h"

#include "Engine/InputState.h"
#include "Engine/Surface.h"

BattleMenu* gBattleMenu = nullptr;
double gPopupGrowth = 0;

BattleMenu::BattleMenu() {
    // Until the menu loads all its pictures, a missing notice picture only leaves the notice
    // undrawn.
    noticePicture = new Surface(".\\Common\\Spr\\msgbox.kvb", 1);
    if (noticePicture->GetSurface() == nullptr) DeleteSurface(noticePicture);
}

BattleMenu::~BattleMenu() { DeleteSurface(noticePicture); }

int8_t BattleMenu::HandleInput() {
    cursorX += gMouseDX;
    cursorY += gMouseDY;
    if (cursorX < 0) cursorX = 0;
    if (cursorX > 639) cursorX = 639;
    if (cursorY < 0) cursorY = 0;
    if (cursorY > 479) cursorY = 479;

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

void BattleMenu::Draw() {
    if (noticeKind != 0) DrawNotice();
}

void BattleMenu::Reset() { menuState = MENU_IDLE; }
