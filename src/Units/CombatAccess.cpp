/*
 * Gives the combat rules null-tolerant access to tables, sprites and the battle's global objects:
 * a missing row, set, group or menu turns into a neutral value, so the formulas need no checks of
 * their own.
 */
#include "Units/CombatAccess.h"

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/Surface.h"
#include "Units/CharSpriteCache.h"
#include "Units/PartyUnitGroup.h"

namespace combat {

namespace {

// Static storage, so the reference CharacterOf returns stays valid after the call.
constexpr CharacterRecord kNoCharacter = {NO_ROSTER_SLOT, 0, 0, PATTERN_ADJACENT, "", "", 0, 0, {0, 0}, 0, 0, 0, 28};

int32_t HeightOf(const Surface* sprites) { return sprites != nullptr ? sprites->GetFrameHeight(0) : 0; }

}  // namespace

int32_t SpriteHeight(const PLNODE& u) { return HeightOf(u.sprites); }

// Enemies draw with the shared set of their type.
int32_t SpriteHeight(const ENNODE& u) { return CharSpriteHeight(u.type); }

const CharacterRecord& CharacterOf(int type) {
    const CharacterRecord* row = FindCharacter(type);
    return row != nullptr ? *row : kNoCharacter;
}

// Only the item id is checked; the slot itself must be a valid index into items.
const ItemRecord& ItemInSlot(const PLNODE& u, int slot) {
    const ItemRecord* item = FindItem(u.items[slot]);
    return item != nullptr ? *item : ItemTable[0];
}

LPPLNODE PartyMemberOfType(int type) {
    if (gPartyUnitGroup == nullptr) return nullptr;
    for (PLNODE* u : gPartyUnitGroup->units) {
        if (u->type == type) return u;
    }
    return nullptr;
}

int32_t CurrentTurn() { return gBattleMenu != nullptr ? gBattleMenu->turn : 0; }

// Without an effects manager the effect is dropped, and the rules go on unchanged.
void Spawn(int32_t x, int32_t y, int32_t value, int32_t kind) {
    if (gBattleEffects != nullptr) gBattleEffects->SpawnEffect(x, y, value, kind);
}

}  // namespace combat
