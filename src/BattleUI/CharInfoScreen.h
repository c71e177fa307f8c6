#pragma once
// The character information screen, which takes the whole frame while gBattleCommand is
// BCMD_CHAR_INFO. Minimal for now.
#include <cstdint>

class Surface;

class CharInfoScreen {
public:
    CharInfoScreen();
    ~CharInfoScreen();
    CharInfoScreen(const CharInfoScreen&) = delete;
    CharInfoScreen& operator=(const CharInfoScreen&) = delete;

    void Update();
    void Draw();
    // Moves items in and out of a member's ten slots; 1 done, 0 refused.
    int ChangeEquipment(int rosterSlot, int itemId, int position, int8_t operation);

    Surface* itemIconSheet = nullptr;  // ".\Common\Hinfo\itm.kvb", 34x34 icons, 18 a row
};

extern CharInfoScreen* gCharInfoScreen;
// Milliseconds 0..1500 of the blinking marks.
extern int32_t gInfoBlinkTimer;
