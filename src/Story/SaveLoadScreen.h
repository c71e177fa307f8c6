#pragma once
// The save/load screen and the summaries of the seven save slots. Minimal for now: no slot
// is read or written.
#include <cstdint>

// A slot's summary; each field is the low byte of its value. Stage 0 = an empty slot.
struct SaveSlotHeader {
    uint8_t stage;
    uint8_t turn;
    uint8_t stageCount;
    uint8_t routeChoice;
};

inline constexpr int32_t SAVE_SLOT_COUNT = 7;
extern SaveSlotHeader gSaveSlots[SAVE_SLOT_COUNT];
extern int8_t gSaveSlot;  // the slot chosen for loading, 0..6

enum SaveScreenKind : uint8_t {
    SAVE_SCREEN_CLOSED = 0,
    SAVE_SCREEN_SAVE = 17,
    SAVE_SCREEN_LOAD = 18,
};

class SaveLoadScreen {
public:
    SaveLoadScreen();
    SaveLoadScreen(const SaveLoadScreen&) = delete;
    SaveLoadScreen& operator=(const SaveLoadScreen&) = delete;

    void Update();
    void Draw();
    // Restores the whole saved state of the slot; a missing file leaves the state as it was.
    void LoadGame(int32_t slot);

    uint8_t kind = SAVE_SCREEN_CLOSED;
    int32_t cursorX = 320;
    int32_t cursorY = 240;
};

extern SaveLoadScreen* gSaveLoadScreen;

// Destroys the screen (if any) and nulls the pointer.
void DeleteSaveLoadScreen(SaveLoadScreen*& screen);
