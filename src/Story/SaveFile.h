#pragma once
// The save file "MSAVE_0N.KVD" as a plain value: the game gathers its state into a SaveData,
// the encoder lays it out in the file's twenty blocks, and the decoder turns bytes back into a
// SaveData or a failure number. Nothing here touches a stage, so tests and tools use it alone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "BattleUI/BattleEffects.h"
#include "Engine/Treasure.h"
#include "Story/SaveLoadScreen.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitRecord.h"
#include "Units/RecordCodec.h"

struct SaveData {
    SaveSlotHeader header{};  // stage, turn, stages begun, route
    double cameraX = 0;
    double cameraY = 0;
    uint8_t musicOn = 1;
    uint8_t soundOn = 1;
    uint8_t fastScroll = 0;
    int32_t worldMapX = 0;  // 16 bits each in the file
    int32_t worldMapY = 0;
    int32_t gold = 0;
    int32_t goldBackup = 0;
    int32_t bag[BAG_ITEMS] = {};  // the party group's working bag; a byte each in the file
    int32_t bagBackup[BAG_ITEMS] = {};
    int32_t treasure[TREASURE_VALUES] = {};  // 16 bits each in the file
    RosterEntry roster[ROSTER_SLOTS] = {};
    RosterEntry rosterBackup[ROSTER_SLOTS] = {};
    int32_t inventory[ROSTER_SLOTS][INVENTORY_SLOTS] = {};
    int32_t inventoryBackup[ROSTER_SLOTS][INVENTORY_SLOTS] = {};
    std::vector<PLNODE> allies;  // in list order, from the first unit
    std::vector<PLNODE> party;
    std::vector<ENNODE> enemies;
    uint8_t bagKinds = 0;
    uint8_t arrivedCount = 0;
    uint8_t difficulty = 2;
    std::vector<CorpseRow> corpses;
};

// A unit block's count is one signed byte: 127 records at most.
inline constexpr std::size_t SAVE_MAX_UNITS = 127;
inline constexpr std::size_t SAVE_FIXED_BYTES = 3973;
inline constexpr std::size_t SAVE_ALLY_BYTES = 11 + PLNODE_FILE_SIZE + 10;
inline constexpr std::size_t SAVE_PARTY_BYTES = 17 + PLNODE_FILE_SIZE + 16;
inline constexpr std::size_t SAVE_ENEMY_BYTES = 11 + ENNODE_FILE_SIZE + 10;
inline constexpr std::size_t SAVE_CORPSE_BYTES = 12;

// The file's size for these counts.
constexpr std::size_t SaveFileSize(std::size_t allies, std::size_t party, std::size_t enemies, std::size_t corpses) {
    return SAVE_FIXED_BYTES + allies * SAVE_ALLY_BYTES + party * SAVE_PARTY_BYTES + enemies * SAVE_ENEMY_BYTES +
           corpses * SAVE_CORPSE_BYTES;
}

// Failure numbers: 1 to 39 are the check-byte mismatches in read order (allied unit fields
// 1-11, party member fields 12-28, enemy fields 29-39); the rest are files that end early or
// hold values that the game cannot use.
enum SaveFailure : int {
    SAVE_OK = 0,
    SAVE_FAIL_SHORT = 40,        // the file ends inside a block
    SAVE_FAIL_UNIT_COUNT = 41,   // a unit count of 128 or more
    SAVE_FAIL_RECORD = 42,       // a unit record that fails its validation
    SAVE_FAIL_VALUE = 43,        // header, camera, option, item id, difficulty, route or corpse count out of range
    SAVE_FAIL_TRAILING = 44,     // bytes after the last block
    SAVE_FAIL_OFF_MAP = 45,      // a unit that does not stand on the saved stage's map
    SAVE_FAIL_NO_FILE = 46,      // no file in the slot
    SAVE_FAIL_READ = 47,         // the file could not be read
};

// "Fail to load saved file1" .. "Fail to load saved file10", "Fail to load saved file11." ..
// "Fail to load saved file39.", and a message of its own for every other failure.
std::string SaveFailureMessage(int failure);

// The file's bytes; false (and nothing written) when a group holds more than 127 units or
// more than 120 corpses are listed.
bool EncodeSave(const SaveData& save, std::vector<uint8_t>& bytes);
// The whole file into `save`, or a failure number (`save` then holds nothing usable). Unit
// records pass their record validation with any tile; ValidateSaveOnMap checks the tiles.
int DecodeSave(std::span<const uint8_t> bytes, SaveData& save);
// Every unit of the save against the map it is to be restored on.
int ValidateSaveOnMap(const SaveData& save, MapBounds map);

// The four header bytes; false when there are fewer than four or they name an impossible
// stage or route (the slot then shows as empty).
bool DecodeSaveHeader(std::span<const uint8_t> bytes, SaveSlotHeader& header);
// A header's values as the screen may show them: stage 1 to 126 and route 0 to 2.
bool IsValidSaveHeader(const SaveSlotHeader& header);

// "MSAVE_0N.KVD" for slot 0..6 (N = slot + 1).
std::string SaveFileName(int32_t slot);
