#pragma once
// Small static tables of the combat and level-up rules.
#include <cstdint>

// Damage factors of the party's special attacks by the party group's skillCommand; any id not
// listed (55, 57 to 60, 0 when none is chosen) has factor 1.
struct SkillFactor {
    int32_t skill;
    double factor;
};
constexpr int SKILL_FACTOR_ROWS = 14;
extern const SkillFactor SkillFactorTable[SKILL_FACTOR_ROWS];
double SkillFactorOf(int skill);

// Character types on which a party weapon never inflicts its status, and the further types that
// are never frozen or paralysed by one.
constexpr int STATUS_IMMUNE_TYPES = 19;
constexpr int HOLD_IMMUNE_TYPES = 7;
extern const int32_t StatusImmuneTypes[STATUS_IMMUNE_TYPES];
extern const int32_t HoldImmuneTypes[HOLD_IMMUNE_TYPES];
bool IsStatusImmune(int type);
bool IsHoldImmune(int type);

// Added to a roster slot's gains per level by difficulty 1 to 4, for the statistics in
// GrowthRow order (HP, MP, attack, defence, intelligence, magic resistance, agility): one table
// for a level-up, one for the catch-up of a member who rejoins at the hero's level.
enum GrowthKind : int { GROWTH_LEVEL_UP = 0, GROWTH_CATCH_UP = 1 };
constexpr int GROWTH_STATS = 7;
constexpr int DIFFICULTIES = 4;
extern const int32_t GrowthAdjustTable[2][GROWTH_STATS][DIFFICULTIES];
