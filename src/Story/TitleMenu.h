#pragma once
// The title menu. Minimal for now: a black screen on which a left click starts a new game.
#include <cstdint>

#include "Engine/GameState.h"

class TitleMenu {
public:
    TitleMenu();
    TitleMenu(const TitleMenu&) = delete;
    TitleMenu& operator=(const TitleMenu&) = delete;

    // Draws onto the canvas (the caller presents) and handles the entries.
    void Frame();

    int32_t cursorX = 320;
    int32_t cursorY = 240;
};

extern TitleMenu* gTitleMenu;

// Destroys the menu (if any) and nulls the pointer.
void DeleteTitleMenu(TitleMenu*& menu);
