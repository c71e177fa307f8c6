#pragma once
// The file forms of the unit records, as save files hold them: PLNODE in 904 bytes, ENNODE in 336,
// little-endian, written and read field by field. Pointer slots and reserved bytes are written as
// 0 and ignored when read, so a decoded record never holds a pointer from a file. A decoded record
// must pass its validation before a group builds a unit from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

constexpr std::size_t PLNODE_FILE_SIZE = 904;
constexpr std::size_t ENNODE_FILE_SIZE = 336;

std::array<uint8_t, PLNODE_FILE_SIZE> EncodeUnitRecord(const PLNODE& unit);
std::array<uint8_t, ENNODE_FILE_SIZE> EncodeEnemyRecord(const ENNODE& unit);

// Fills every field that the file form holds; pointers come out null. False (and the record
// untouched) when the bytes are not exactly one record long.
bool DecodeUnitRecord(std::span<const uint8_t> bytes, PLNODE& unit);
// missedLast is stored as it is but always comes back as 0.
bool DecodeEnemyRecord(std::span<const uint8_t> bytes, ENNODE& unit);

// The map that the decoded units are to stand on, in tiles.
struct MapBounds {
    int cols = 0;
    int rows = 0;
};

// Checks of a decoded record, so that a bad save takes the loader's failure path:
// - a party member's type has a roster slot 0 to 14; an allied unit's or enemy's type is 0 to 144
//   (the slots of the shared sprite cache);
// - the tile lies on the map, and the pixel position (x, y) on the map's picture; facing is 1 to
//   4; status 0 to 4; action is a state of that record; the frame rate is 0 to 1 frame per ms;
// - the bonuses, and the amounts of the five buffs in use, lie within +-1,000,000;
// - skillCount is 0 to 14, the ids before it are 0 to 83 and every entry is 0 to 84;
// - maxHp and maxMp are at least 1 (hp and mp may lie above them: taking off equipment lowers
//   the maxima only);
// - no item id is above 224 (ids below 1 are empty slots);
// - an enemy's drop item is 0 to 224.
bool IsValidPartyRecord(const PLNODE& unit, MapBounds map);
bool IsValidAllyRecord(const PLNODE& unit, MapBounds map);
bool IsValidEnemyRecord(const ENNODE& unit, MapBounds map);
