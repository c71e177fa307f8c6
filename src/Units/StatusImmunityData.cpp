/*
 * Defines two constant lists of type numbers, each ascending and without duplicates.
 */
#include "Units/CombatTables.h"

const int32_t StatusImmuneTypes[STATUS_IMMUNE_TYPES] = {
    2, 24, 25, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 81, 91, 92,
};

const int32_t HoldImmuneTypes[HOLD_IMMUNE_TYPES] = {59, 76, 79, 116, 133, 134, 140};
