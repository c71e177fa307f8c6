#pragma once
// The bookkeeping of what worn items of codes 66 and 67 added to a member's maxima
// (PLNODE::wornGains), so that the roster keeps its base maxima from stage to stage.
#include <cstdint>

#include "Units/PartyUnitRecord.h"

// The recorded amounts of all the member's items, for the write-back to the roster.
int32_t WornMaxHpGain(const PLNODE& unit);
int32_t WornMaxMpGain(const PLNODE& unit);

// A member rebuilt from a save wears nothing anew: the amounts are found again from its
// maxima, worn slots and their pairs in reverse order, as the base m for which
// m + PercentOf(m, p) gives the maximum. An item without such a base keeps no amount.
void RecoverWornGains(PLNODE& unit);
