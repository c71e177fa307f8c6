#pragma once
// The addends of the save file: every value marked "+a" in the layout is stored as the value
// plus its own addend. The guarded unit fields share one addend per field name across the
// three record kinds.
#include <cstdint>

enum SaveGuardField : int {
    GUARD_LEVEL,
    GUARD_EXPERIENCE,
    GUARD_MAX_HP,
    GUARD_MAX_MP,
    GUARD_HP,
    GUARD_MP,
    GUARD_ATTACK,
    GUARD_DEFENCE,
    GUARD_INTELLIGENCE,
    GUARD_MAGIC_RESISTANCE,
    GUARD_AGILITY,
    GUARD_MOVEMENT,
    GUARD_BONUS_MAGIC_RESISTANCE,
    GUARD_BONUS_ATTACK,
    GUARD_BONUS_DEFENCE,
    GUARD_BONUS_INTELLIGENCE,
    GUARD_BONUS_AGILITY,
    GUARD_FIELD_COUNT,
};

struct SaveAddendSet {
    uint8_t stage;
    uint8_t turn;
    uint8_t stageCount;
    uint8_t bagPass[3];
    uint8_t treasure;  // at least 1, so that a taken treasure (-1) is stored without a borrow
    uint8_t guard[GUARD_FIELD_COUNT];
};

extern const SaveAddendSet SaveAddends;

// The guarded fields of each record kind, in file order.
inline constexpr int ALLY_GUARD_COUNT = 11;
inline constexpr int PARTY_GUARD_COUNT = 17;
inline constexpr int ENEMY_GUARD_COUNT = 11;
extern const SaveGuardField AllyGuardFields[ALLY_GUARD_COUNT];
extern const SaveGuardField PartyGuardFields[PARTY_GUARD_COUNT];
extern const SaveGuardField EnemyGuardFields[ENEMY_GUARD_COUNT];
