#pragma once
// The save/load screen: the panel in which the player picks one of the seven save slots and
// confirms with Yes or No, and the two file operations behind it (SaveLoadFiles.cpp).
#include <cstdint>

class Surface;
struct SaveData;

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

// Item codes of the screen: slot rows 2 to 8 (slot = item - 2), Yes 11, No 12.
enum SaveScreenItem : int8_t {
    SAVE_ITEM_NONE = 0,
    SAVE_ITEM_FIRST_SLOT = 2,
    SAVE_ITEM_LAST_SLOT = 8,
    SAVE_ITEM_YES = 11,
    SAVE_ITEM_NO = 12,
};

class SaveLoadScreen {
public:
    // Reads the headers of the seven slots, then loads the five pictures (each fatal when missing).
    SaveLoadScreen();
    ~SaveLoadScreen();
    SaveLoadScreen(const SaveLoadScreen&) = delete;
    SaveLoadScreen& operator=(const SaveLoadScreen&) = delete;

    void Update();
    void Draw();
    // Writes the running game into the slot of the item (2..8); false (FatalError shown, the
    // old file and gSaveSlots untouched) when the file cannot be written.
    bool SaveGame(int32_t item);
    // Header only while the constructor runs; otherwise the whole slot into the running stage,
    // which must be the saved stage. A missing file loads nothing; a damaged one shows its
    // failure and loads nothing. Returns 0 or the failure number.
    int LoadGame(int32_t slot);

    int32_t HitTestColumn(int32_t x, int32_t y, int32_t width, int32_t cellHeight, int32_t count, int32_t hotHeight,
                          int8_t firstCode) const;
    int32_t HitTestRow(int32_t x, int32_t y, int32_t cellWidth, int32_t height, int32_t count, int32_t hotWidth,
                       int8_t firstCode) const;

    uint8_t kind = SAVE_SCREEN_CLOSED;
    int8_t hover = SAVE_ITEM_NONE;
    int8_t prevHover = SAVE_ITEM_NONE;
    int8_t selected = SAVE_ITEM_NONE;
    int32_t cursorX = 320;
    int32_t cursorY = 240;
    int32_t fullLoad = 0;
    Surface* scr = nullptr;
    Surface* box = nullptr;
    Surface* text = nullptr;
    Surface* title = nullptr;
    Surface* bar = nullptr;

private:
    void DrawSlotLine(int32_t row) const;
};

extern SaveLoadScreen* gSaveLoadScreen;

// Destroys the screen (if any) and nulls the pointer.
void DeleteSaveLoadScreen(SaveLoadScreen*& screen);

// Gathers the running game and writes it into the slot (0..6); the slot's gSaveSlots entry
// changes only once the file is in place. False when nothing could be written.
bool WriteSaveSlot(int32_t slot);
// The whole file of the slot, decoded: 0, SAVE_FAIL_NO_FILE or another failure number. Reads
// nothing into the game, so the load mode can check a file before it tears its stage down.
int ReadSaveSlot(int32_t slot, SaveData& save);
// Checks the decoded save against the running stage's map and applies it: 0 or a failure.
int ApplySaveToStage(const SaveData& save, int32_t slot);
