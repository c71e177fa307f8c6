#pragma once
// Action and status bytes of the unit records. The party and allied record (PLNODE) names its
// states ACTION_*, the enemy record (ENNODE) ACT_*; the states both records share have the same
// numbers. The boss states 17 to 20 and the party-only states 18 to 20 share numbers but never
// a record: each set is used only by its own record.
#include <cstdint>

enum UnitAction : uint8_t {
    // Party members and allied units (PLNODE).
    ACTION_IDLE = 0,
    ACTION_WALK = 1,
    ACTION_ATTACK = 2,
    ACTION_HIT = 3,
    ACTION_RISE = 4,
    ACTION_LAND = 5,
    ACTION_DODGE = 6,
    ACTION_CAST = 7,
    ACTION_SPELL_STRUCK = 8,
    ACTION_DYING = 9,
    ACTION_HIT_COUNTER = 10,
    ACTION_COUNTER = 11,
    ACTION_SKILL = 12,
    ACTION_SKILL_START = 14,
    ACTION_AI_ATTACK = 15,
    ACTION_CAST_MOTION = 16,
    ACTION_ITEM_USED = 18,
    ACTION_CHOOSE_FACING = 19,
    ACTION_CHOOSE_ITEM_TARGET = 20,
    ACTION_CHOOSE_TARGET = 21,
    ACTION_CHOOSE_SPELL_TARGET = 22,
    ACTION_FLOURISH = 25,
    ACTION_LEAVE = 26,

    // Enemies (ENNODE).
    ACT_IDLE = 0,
    ACT_WALK = 1,
    ACT_ATTACK = 2,
    ACT_HIT = 3,
    ACT_RISE = 4,
    ACT_LAND = 5,
    ACT_GUARD = 6,
    ACT_CAST = 7,
    ACT_SPELL_STRUCK = 8,
    ACT_DYING = 9,
    ACT_HIT_COUNTER = 10,
    ACT_COUNTER = 11,
    ACT_SKILL_HIT = 12,
    ACT_SKILL_START = 14,
    ACT_CONFUSED_ATTACK = 15,
    ACT_BOSS_AREA = 17,
    ACT_BOSS_SPELL = 18,
    ACT_BOSS_HIT = 19,
    ACT_BOSS_DYING = 20,
    ACT_LEAVE = 26,
};

// The states both records share must keep one number: the combat rules pass them across records.
static_assert(ACT_IDLE == ACTION_IDLE && ACT_WALK == ACTION_WALK && ACT_ATTACK == ACTION_ATTACK);
static_assert(ACT_HIT == ACTION_HIT && ACT_RISE == ACTION_RISE && ACT_LAND == ACTION_LAND);
static_assert(ACT_GUARD == ACTION_DODGE && ACT_CAST == ACTION_CAST && ACT_SPELL_STRUCK == ACTION_SPELL_STRUCK);
static_assert(ACT_DYING == ACTION_DYING && ACT_HIT_COUNTER == ACTION_HIT_COUNTER && ACT_COUNTER == ACTION_COUNTER);
static_assert(ACT_SKILL_HIT == ACTION_SKILL && ACT_SKILL_START == ACTION_SKILL_START);
static_assert(ACT_CONFUSED_ATTACK == ACTION_AI_ATTACK && ACT_LEAVE == ACTION_LEAVE);

enum UnitStatus : uint8_t {
    STATUS_NONE = 0,
    STATUS_POISON = 1,
    STATUS_CONFUSION = 2,
    STATUS_FREEZE = 3,
    STATUS_PARALYSIS = 4,
};

// Weapon attack animations: frames 9 to 13 or 14 to 18, and the type's first or second hit effect.
enum AttackVariant : int32_t {
    ATTACK_VARIANT_A = 100,
    ATTACK_VARIANT_B = 101,
};

// Whether a byte names a state that a record of that kind can be in.
bool IsPartyAction(int action);
bool IsEnemyAction(int action);
