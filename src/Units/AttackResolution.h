#pragma once
// Weapon attacks and special attacks between two units: the set-up when an attack starts
// (variant, swings, element) and the resolution of each swing, arrow or special-attack blow
// (hit or miss, damage, the defender's reaction, status, death, spoils, numbers and rewards).
// Pl is a party member or allied unit (PLNODE), En an enemy (ENNODE); PlEn is a Pl attacking an
// En. Every roll goes through Rand() in the order the steps give, so a seed replays an attack.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

// The kinds a resolution serves: the attacker's action for a weapon swing, or a special attack.
enum AttackKind : int8_t {
    ATTACK_ORDERED = 2,      // ACTION_ATTACK: ordered by the player
    ATTACK_COUNTER = 11,     // ACTION_COUNTER
    ATTACK_SKILL = 12,       // a special attack lands: damage applied
    ATTACK_SKILL_PREVIEW = 13,  // a special attack previewed: damage only returned
    ATTACK_COMPUTER = 15,    // ACTION_AI_ATTACK: chosen by the computer, never rewarded
};

// The hit value H of the most recent weapon resolution of any pair (after its clamp), which the
// special-attack formula reuses: it has no hit value of its own. 1.0 before the first weapon
// resolution; tests set it back.
extern double gLastHitValue;

// Set-up when an attack starts: writes the attacker's attackVariant, hitCount, attackElement and
// hitIndex (1). The kind is not read. Return 0.
int32_t PrepareAttackPlEn(LPPLNODE attacker, LPENNODE defender, int8_t kind);
int32_t PrepareAttackPlPl(LPPLNODE attacker, LPPLNODE defender, int8_t kind);
int32_t PrepareAttackEnPl(LPENNODE attacker, LPPLNODE defender, int8_t kind);
int32_t PrepareAttackEnEn(LPENNODE attacker, LPENNODE defender, int8_t kind);

// One swing (kinds 2, 11, 15) or, for PlEn, a special attack (12 applies, 13 returns the
// damage and changes nothing). Other kinds and null records do nothing and return 0.
int32_t ResolveAttackPlEn(LPPLNODE attacker, LPENNODE defender, int8_t kind);
int32_t ResolveAttackEnPl(LPENNODE attacker, LPPLNODE defender, int8_t kind);
int32_t ResolveAttackPlPl(LPPLNODE attacker, LPPLNODE defender, int8_t kind);
int32_t ResolveAttackEnEn(LPENNODE attacker, LPENNODE defender, int8_t kind);

// An enemy special attack (kinds 12 and 13, strength from the enemy group's current skill) or a
// boss area attack (any other kind) on a party member or allied unit. Returns the damage for
// kind 13, else 0.
int32_t ResolveSkillEnPl(LPENNODE attacker, LPPLNODE defender, int8_t kind);
