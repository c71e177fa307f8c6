/*
 * Keeps one shared sprite set per character type, loaded on the first acquire and handed out again
 * until a release clears the slot.
 */
#include "Units/CharSpriteCache.h"

#include <cstdio>

#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"

CharSpriteSlot gCharSpriteCache[CACHED_CHARACTER_TYPES] = {};

namespace {

bool HasSlot(int type) { return type >= 0 && type < CACHED_CHARACTER_TYPES; }

}  // namespace

bool UsesAltCharArt(int type) {
    return (gAltCostume != 0 && type < 10 && type != 7) || (gStage >= 25 && (type == 2 || type == 11));
}

std::string CharSpriteFileName(int type) {
    char name[48];
    // One digit at a time keeps leading zeros: type 12 without alternate art ends in "ch012.kvs",
    // type 2 from stage 25 in "ch002b.kvs".
    std::snprintf(name, sizeof name, ".\\Common\\Char\\ch%d%d%d%s.kvs", type / 100 % 10, type / 10 % 10, type % 10,
                  UsesAltCharArt(type) ? "b" : "");
    return name;
}

Surface* AcquireCharSprite(int type) {
    if (!HasSlot(type)) return nullptr;
    CharSpriteSlot& slot = gCharSpriteCache[type];
    if (slot.loaded == 0) {
        DeleteSurface(slot.set);
        slot.set = new Surface(CharSpriteFileName(type), 1);
    }
    slot.loaded = 1;
    return slot.set;
}

// The flag is no user count: one call drops the set for every unit of the type, so call it only
// after the last is gone.
void ReleaseCharSprite(int type) {
    if (!HasSlot(type)) return;
    gCharSpriteCache[type].loaded = 0;
    DeleteSurface(gCharSpriteCache[type].set);
}

void ClearCharSpriteCache() {
    for (int type = 0; type < CACHED_CHARACTER_TYPES; ++type) ReleaseCharSprite(type);
}

Surface* CharSpriteOf(int type) { return HasSlot(type) ? gCharSpriteCache[type].set : nullptr; }

int32_t CharSpriteHeight(int type) {
    const Surface* set = CharSpriteOf(type);
    return set != nullptr ? set->GetFrameHeight(0) : 0;
}
