#pragma once
// Small rules that the combat formulas and the unit updates share: the uniform roll, the sum of
// an equipment ability, the element multiplier, poison and the expiry of buffs and statuses.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

// a + Rand() * (b - a) / 32767.0: a uniform double in [a, b], both ends reachable.
double RandomRange(double a, double b);

// The sum of the values of every counted pair with that stat code over the four worn slots;
// each value divided by 100 first when asFraction is set. 0.0 for a null unit.
double EquipAbility(const PLNODE* unit, int code, bool asFraction = false);

// damage = trunc(damage x ElementTable[attack element / 2][defence element + offset]).
// Party or allied attacker: its attackElement against the enemy's character element.
void ApplyElementPlEn(const PLNODE* attacker, const ENNODE* defender, int32_t* damage, int offset);
// Enemy attacker: its character element against the element of the defender's armour
// (slot 1; without armour that of item 0, 28).
void ApplyElementEnPl(const ENNODE* attacker, const PLNODE* defender, int32_t* damage, int offset);

// The poison damage of a unit that has just finished an action: a tenth of its max HP,
// 1 to 9999, shown as a number; at 0 HP or below the unit starts dying.
void PoisonTickPl(PLNODE* unit);
void PoisonTickEn(ENNODE* unit);

// At the start of turn `turn`: the buffs of party members and allied units and the statuses of
// every unit that end at that turn are taken off.
void ExpireTurnEffects(int32_t turn);
