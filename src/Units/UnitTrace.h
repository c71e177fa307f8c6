#pragma once
// The event-log lines of the units of every side: "unit" when a unit joins its group, "walk"
// when a walk or flight ends on its tile, "attack" when a resolution ends (the attacker's side,
// type and tile, the damage dealt or "miss") and "death" when a dying unit is removed.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

enum class UnitSide { Party, Ally, Enemy };

const char* UnitSideName(UnitSide side);
// A PLNODE is a party member when the party group lists it, else an allied unit.
UnitSide SideOf(const PLNODE& unit);
inline UnitSide SideOf(const ENNODE&) { return UnitSide::Enemy; }

// "EVENT SIDE TYPE COL ROW".
void TraceUnitEvent(const char* event, UnitSide side, int32_t type, int32_t col, int32_t row);
// "attack SIDE TYPE COL ROW RESULT": the damage, or "miss" when damage is negative.
void TraceAttack(UnitSide side, int32_t type, int32_t col, int32_t row, int32_t damage);

template <class Node>
void TraceUnit(const char* event, const Node& unit) {
    TraceUnitEvent(event, SideOf(unit), unit.type, unit.col, unit.row);
}

template <class Node>
void TraceAttackBy(const Node& attacker, int32_t damage) {
    TraceAttack(SideOf(attacker), attacker.type, attacker.col, attacker.row, damage);
}
