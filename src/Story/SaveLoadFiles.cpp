// The save/load screen's file operations: a save is written whole to a temporary file and
// renamed over the slot; a load decodes and checks the whole file before anything is applied.
#include <string>

#include "Engine/FatalError.h"
#include "Platform/Files.h"
#include "Story/SaveLoadScreen.h"
#include "Story/SaveState.h"

SaveSlotHeader gSaveSlots[SAVE_SLOT_COUNT] = {};
int8_t gSaveSlot = 0;

namespace {

// Larger than any file the writer can make (127 units of each kind, 120 corpses).
constexpr std::size_t MAX_SAVE_BYTES = SaveFileSize(SAVE_MAX_UNITS, SAVE_MAX_UNITS, SAVE_MAX_UNITS, MAX_CORPSES);

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < SAVE_SLOT_COUNT; }

// The slot file's bytes: SAVE_OK, SAVE_FAIL_NO_FILE or SAVE_FAIL_READ. Only a regular file of
// at most the largest save is read.
int ReadSlotBytes(int32_t slot, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!ValidSlot(slot)) return SAVE_FAIL_NO_FILE;
    const std::string name = SaveFileName(slot);
    if (!PlatFileExists(name)) return SAVE_FAIL_NO_FILE;
    std::string text, error;
    bool missing = false;
    if (!PlatReadRegularFile(PlatResolvePath(name), MAX_SAVE_BYTES, text, error, &missing))
        return missing ? SAVE_FAIL_NO_FILE : SAVE_FAIL_READ;
    bytes.assign(text.begin(), text.end());
    return SAVE_OK;
}

}  // namespace

int ReadSaveSlot(int32_t slot, SaveData& save) {
    std::vector<uint8_t> bytes;
    if (int failure = ReadSlotBytes(slot, bytes)) return failure;
    return DecodeSave(bytes, save);
}

int ApplySaveToStage(const SaveData& save, int32_t slot) {
    if (int failure = ValidateSaveOnMap(save, CurrentMapBounds())) return failure;
    ApplySave(save, slot);
    return SAVE_OK;
}

bool WriteSaveSlot(int32_t slot) {
    std::vector<uint8_t> bytes;
    const SaveData save = GatherSave();
    if (!ValidSlot(slot) || !EncodeSave(save, bytes) || !PlatReplaceFile(SaveFileName(slot), bytes)) return false;
    gSaveSlots[slot] = save.header;
    return true;
}

bool SaveLoadScreen::SaveGame(int32_t item) {
    if (WriteSaveSlot(item - SAVE_ITEM_FIRST_SLOT)) return true;
    FatalError("cannot open file for saving.");
    return false;
}

int SaveLoadScreen::LoadGame(int32_t slot) {
    if (fullLoad == 0) {
        std::vector<uint8_t> bytes;
        if (ReadSlotBytes(slot, bytes) != SAVE_OK) return SAVE_FAIL_NO_FILE;
        // A header with impossible values shows the slot as empty.
        SaveSlotHeader header{};
        gSaveSlots[slot] = DecodeSaveHeader(bytes, header) ? header : SaveSlotHeader{};
        return SAVE_OK;
    }
    SaveData save;
    int failure = ReadSaveSlot(slot, save);
    if (failure == SAVE_FAIL_NO_FILE) return failure;  // nothing to load is no error
    if (failure == SAVE_OK) failure = ApplySaveToStage(save, slot);
    if (failure != SAVE_OK) FatalError(SaveFailureMessage(failure).c_str());
    return failure;
}
