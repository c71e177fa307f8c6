#pragma once
// The character sprite sets that enemies and allied units share, one slot per character type
// 0 to 144 (party members load their own). A slot is loaded by the first unit of its type that
// either group adds and released when the last one of either group is removed.
#include <cstdint>
#include <string>

#include "Units/CharacterTable.h"

class Surface;

struct CharSpriteSlot {
    int32_t loaded = 0;      // 1 while units of the type are on the map
    Surface* set = nullptr;  // owned by the cache
};

extern CharSpriteSlot gCharSpriteCache[CACHED_CHARACTER_TYPES];

// Whether the type is drawn with its alternate art ("b" sets): the costume option for the
// first ten types but 7, and types 2 and 11 from stage 25 on.
bool UsesAltCharArt(int type);
// ".\Common\Char\ch" + three digits + optional "b" + ".kvs".
std::string CharSpriteFileName(int type);

// The slot's set, loaded (colour-keyed) when the slot is not loaded yet, and the slot marked
// loaded; null for a type without a slot. A missing file gives a set without frames.
Surface* AcquireCharSprite(int type);
// Clears the slot's flag and releases its set.
void ReleaseCharSprite(int type);
// Every slot cleared and its set released (the enemy group's construction and teardown).
void ClearCharSpriteCache();

// The slot's set, or null (no slot, or nothing loaded).
Surface* CharSpriteOf(int type);
// The height of frame 0 of the type's set: 0 without a set or frames.
int32_t CharSpriteHeight(int type);
