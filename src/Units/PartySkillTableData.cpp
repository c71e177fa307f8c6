/*
 * Holds the fixed data that PartySkillOf searches from the top, so it would never return a second
 * row with the same id.
 */
#include "Units/PartySkillTables.h"

const TileOffset ArrowRainOffsets[ARROW_RAIN_OFFSETS] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// Attack 66, for example, loads sprite set 7 with facing 1 and reads hit row 17 entry by entry.
const PartySkillRow PartySkillTable[PARTY_SKILL_ROWS] = {
    {53, 23, 0, -1, SkillStepping::None},   // the arrow rain
    {54, 22, 0, 21, SkillStepping::Single},
    {56, 1, 0, -1, SkillStepping::None},    // the dash
    {61, 2, 0, 0, SkillStepping::Pair},
    {62, 3, 0, 1, SkillStepping::Pair},
    {63, 4, 0, 2, SkillStepping::Single},
    {64, 5, 0, 3, SkillStepping::Pair},
    {65, 6, 0, 4, SkillStepping::Pair},
    {66, 7, 1, 17, SkillStepping::Single},
    {67, 8, 0, 18, SkillStepping::Single},
    {68, 9, 0, 19, SkillStepping::Single},
    {69, 10, 0, 20, SkillStepping::Single},
    {70, 11, 0, 22, SkillStepping::Single},
    {71, 13, 1, 23, SkillStepping::Single},
};
