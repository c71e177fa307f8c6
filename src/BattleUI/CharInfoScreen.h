#pragma once
// The character information screen, which takes the whole frame while gBattleCommand is
// BCMD_CHAR_INFO. Minimal for now: it opens and closes again.
#include <cstdint>

class CharInfoScreen {
public:
    CharInfoScreen();
    ~CharInfoScreen();
    CharInfoScreen(const CharInfoScreen&) = delete;
    CharInfoScreen& operator=(const CharInfoScreen&) = delete;

    // Opens the screen over the battle (gBattleCommand BCMD_CHAR_INFO); 0 when there is no
    // party member to show, and the command is back at BCMD_NONE.
    int Open();
    // One frame of input. Minimal for now: the cursor, and leaving by the exit button or
    // Escape, which hands the frame back to the battle.
    void Update();
    void Draw();
    // Moves items in and out of a member's ten slots; 1 done, 0 refused.
    int ChangeEquipment(int rosterSlot, int itemId, int position, int8_t operation);

    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint8_t currentPage = 1;
    int32_t partySize = 0;
};

extern CharInfoScreen* gCharInfoScreen;
// Milliseconds 0..1500 of the blinking marks.
extern int32_t gInfoBlinkTimer;
