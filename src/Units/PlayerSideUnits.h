#pragma once
// The units of the player's side, as the enemy group walks them: the party members in their
// list order, then the allied units; `visit` gets each unit and whether it is a party member.
#include "Units/AllyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

template <class Fn>
void ForEachPlayerSideUnit(Fn visit) {
    if (gPartyUnitGroup != nullptr) {
        for (LPPLNODE member : gPartyUnitGroup->units) visit(member, true);
    }
    if (gAllyUnitGroup != nullptr) {
        for (LPPLNODE ally : gAllyUnitGroup->units) visit(ally, false);
    }
}
