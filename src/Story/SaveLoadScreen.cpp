#include "Story/SaveLoadScreen.h"

SaveSlotHeader gSaveSlots[SAVE_SLOT_COUNT] = {};
int8_t gSaveSlot = 0;
SaveLoadScreen* gSaveLoadScreen = nullptr;

SaveLoadScreen::SaveLoadScreen() = default;

void SaveLoadScreen::Update() {}

void SaveLoadScreen::Draw() {}

void SaveLoadScreen::LoadGame(int32_t) {}

void DeleteSaveLoadScreen(SaveLoadScreen*& screen) {
    delete screen;
    screen = nullptr;
}
