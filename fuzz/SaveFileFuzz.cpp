// Save files (MSAVE_0N.KVD) through the game's load path, on the shared fuzz stage (FuzzStage.h):
// the save/load screen's slot summary (header only) drawn in its slot row, then the load mode's
// read of the whole slot, the check against the running stage's map, the restore into the stage
// with the saved corpses replayed, two stage frames over what was restored, and the save-dump
// tool's text. What loaded must go out again: the game's save of the restored stage is written
// to the next slot and has to load, and the decoded save has to encode to bytes that decode to
// the same encoding; anything else aborts. The stage is not rebuilt for the save's stage number
// (building a scene takes over 100 ms here): every save is restored onto stage 1.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Engine/FrameClock.h"
#include "FuzzFile.h"
#include "FuzzStage.h"
#include "Platform/Headless.h"
#include "SampleData.h"
#include "SaveDump.h"
#include "Story/SaveFile.h"
#include "Story/SaveLoadScreen.h"
#include "Story/SaveState.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int32_t kSlot = 0;      // the slot the input is put in
constexpr int32_t kSaveSlot = 1;  // the slot the restored stage is saved to
constexpr int kFrames = 2;

SaveData& Baseline() {
    static SaveData baseline;
    return baseline;
}

void WriteSlotFile(int32_t slot, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(SaveFileName(slot).c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

std::vector<uint8_t> Encoded(const SaveData& save) {
    std::vector<uint8_t> bytes;
    if (!EncodeSave(save, bytes)) bytes.clear();
    return bytes;
}

void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        PlatBeginFrame();
        gFrameDelta = 16;
        gStageScript->Frame();
        PlatEndFrame();
    }
}

// Seeds saved by the game itself: stage 1's sample script set up to its first wait (its party,
// escort and enemies on the map), then the same with a battle under way, money, corpses and
// changed options, and an empty stage.
void WriteSeeds(int* argc, char*** argv) {
    setenv("TAVRENIX_FUZZ_SEEDS", std::filesystem::absolute(FuzzSeedFolder()).c_str(), 1);  // the tree is entered
    BuildFuzzStage(argc, argv, "save-seeds", [](const std::filesystem::path& tree) { return WriteSampleScripts(tree); });
    WriteFuzzSeed("empty-stage", Encoded(GatherSave()));
    gStageScript->buffer = ScriptBuffer::Load(".\\Tavrenix\\Script\\script001.sct");
    for (int frame = 0; frame < 20 && gStageScript->state == SCRIPT_SETUP; ++frame) RunFrames(1);
    WriteFuzzSeed("stage1-units", Encoded(GatherSave()));
    gBattleMenu->turn = 4;
    gGold = 123456;
    gGoldBackup = 99;
    gDifficulty = 3;
    gMusicOn = 0;
    gFastScroll = 1;
    gStageCounter = 5;
    gRouteChoice = 2;
    gCorpseCount = 3;
    for (int32_t i = 0; i < gCorpseCount; ++i) CorpseTable[i] = {i, 100 + 56 * i, 200 + 48 * i};
    PartyInventory[0][4] = 40;
    WriteFuzzSeed("stage1-battle", Encoded(GatherSave()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeedsWhenAsked([&] { WriteSeeds(argc, argv); });
    BuildFuzzStage(argc, argv, "save", [](const std::filesystem::path& tree) { return WriteSaveScreenPictures(tree); });
    gSaveLoadScreen = new SaveLoadScreen;
    Baseline() = GatherSave();  // the game's state before any input, put back before each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietStderr quiet;
    WriteSlotFile(kSlot, data, size);
    ResetFuzzStage();
    ApplySave(Baseline(), -1);
    for (SaveSlotHeader& slot : gSaveSlots) slot = {};

    // The screen's summary of the slot.
    SaveLoadScreen& screen = *gSaveLoadScreen;
    screen.fullLoad = 0;
    screen.LoadGame(kSlot);
    screen.fullLoad = 1;
    screen.kind = SAVE_SCREEN_LOAD;
    screen.Draw();

    // The load mode: the whole file first, then the stage.
    SaveData save;
    if (ReadSaveSlot(kSlot, save) == SAVE_OK) {
        const std::string dump = DumpSave(save);
        gStage = save.header.stage;
        gRouteChoice = save.header.routeChoice;
        gBattleMenu->turn = save.header.turn;
        if (ApplySaveToStage(save, kSlot) == SAVE_OK) {
            ReplaySavedCorpses(*gBattleEffects);
            gStageScript->state = SCRIPT_BATTLE;
            RunFrames(kFrames);
            SaveData again;
            if (!WriteSaveSlot(kSaveSlot) || ReadSaveSlot(kSaveSlot, again) != SAVE_OK) {
                FuzzFailure("the save of a restored stage does not load");
            }
        }
        const std::vector<uint8_t> bytes = Encoded(save);
        SaveData decoded;
        if (bytes.empty() || DecodeSave(bytes, decoded) != SAVE_OK || Encoded(decoded) != bytes) {
            FuzzFailure("a loaded save does not encode to itself");
        }
    }
    ClearFuzzStage();
    return 0;
}
