#pragma once
// What the combat rules read and write on both kinds of unit record. The party and allied record
// (PLNODE) and the enemy record (ENNODE) name a few combat fields apart; the rules reach both
// through these overloads, so that one rule serves every attacker and defender pair.
#include <cmath>
#include <cstdint>
#include <limits>

#include "BattleUI/BattleEffects.h"
#include "Units/CharacterTable.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/ItemTable.h"
#include "Units/PartyUnitRecord.h"

namespace combat {

inline int32_t& SwingCount(PLNODE& u) { return u.hitCount; }
inline int32_t& SwingCount(ENNODE& u) { return u.swingCount; }
inline int32_t& SwingIndex(PLNODE& u) { return u.hitIndex; }
inline int32_t& SwingIndex(ENNODE& u) { return u.swingNo; }

inline int32_t& BonusAttack(PLNODE& u) { return u.bonusAttack; }
inline int32_t& BonusAttack(ENNODE& u) { return u.bonus[0]; }
inline int32_t& BonusDefence(PLNODE& u) { return u.bonusDefence; }
inline int32_t& BonusDefence(ENNODE& u) { return u.bonus[1]; }
inline int32_t& BonusAgility(PLNODE& u) { return u.bonusAgility; }
inline int32_t& BonusAgility(ENNODE& u) { return u.bonus[4]; }

// Height of frame 0 of the unit's sprite set (0 when none is loaded): numbers float above it.
// A party member or allied unit draws with its own `sprites`, an enemy with its type's shared set.
int32_t SpriteHeight(const PLNODE& u);
int32_t SpriteHeight(const ENNODE& u);

// The character row of a type; types read from files may lie outside the table, and those
// get a row of no party character, adjacent reach and element 28 (that of item 0).
const CharacterRecord& CharacterOf(int type);

// The item of an equipment or carried slot. An empty slot holds item 0, and so does an id
// outside the table (a damaged save file), so that it adds no ability.
const ItemRecord& ItemInSlot(const PLNODE& u, int slot);

// Truncation toward zero into int32, saturating instead of overflowing on absurd values.
inline int32_t Trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// a + b in 64 bits, saturated into int32 (statistics and money read from save files).
inline int32_t AddClamped(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// Facings 1 up, 2 down, 3 left, 4 right; any other value has no opposite and stays as it is.
inline uint8_t Opposite(uint8_t facing) {
    switch (facing) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    default: return facing;
    }
}

// How attacker A stands to defender D: behind when both face the same way (A strikes D's
// back), face to face when the facings are opposite, side otherwise.
enum class Relation { Behind, FaceToFace, Side };

inline Relation RelationOf(uint8_t attackerFacing, uint8_t defenderFacing) {
    if (defenderFacing == attackerFacing) return Relation::Behind;
    if (defenderFacing == Opposite(attackerFacing)) return Relation::FaceToFace;
    return Relation::Side;
}

inline bool IsHeld(UnitStatus status) { return status == STATUS_FREEZE || status == STATUS_PARALYSIS; }

// The first member of the party group of that character type, or null (also without a group).
LPPLNODE PartyMemberOfType(int type);

// The battle menu's turn counter, 0 without a battle menu.
int32_t CurrentTurn();

// Hands an effect to the battle effects manager, when there is one.
void Spawn(int32_t x, int32_t y, int32_t value, int32_t kind);

// An effect at the unit's map position, truncated.
template <class Unit>
void SpawnAt(const Unit& u, int32_t value, int32_t kind) {
    Spawn(Trunc(u.x), Trunc(u.y), value, kind);
}

// A floating number over the unit: `offset` pixels below the top of its frame 0 (negative: above).
template <class Unit>
void SpawnNumber(const Unit& u, int32_t value, int32_t offset) {
    Spawn(Trunc(u.x), AddClamped(Trunc(u.y), static_cast<int64_t>(offset) - SpriteHeight(u)), value, FX_NUMBER);
}

}  // namespace combat
