/*
 * Pairs skill ids with factors in ascending id order; 55 and 57 to 60 have no row.
 */
#include "Units/CombatTables.h"

const SkillFactor SkillFactorTable[SKILL_FACTOR_ROWS] = {
    {53, 0.7}, {54, 5.0}, {56, 4.5}, {61, 2.5}, {62, 8.0}, {63, 4.0}, {64, 3.0},
    {65, 8.0}, {66, 3.0}, {67, 4.0}, {68, 8.0}, {69, 6.0}, {70, 4.0}, {71, 3.5},
};
