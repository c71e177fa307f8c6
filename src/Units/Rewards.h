#pragma once
// Experience, spoils, level-up and skill learning of party members.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

// The kind argument of GrantReward.
enum RewardKind : int8_t {
    REWARD_NONE = 0,
    REWARD_HIT = 1,   // a counted hit, or a kill without spoils
    REWARD_ITEM = 2,  // a kill with the enemy's drop item
    REWARD_GOLD = 3,  // a kill with gold
    REWARD_SPELL_EASY = 4,  // a spell use; the spell resolution picks 4, 5 or 6
    REWARD_SPELL_EVEN = 5,
    REWARD_SPELL_HARD = 6,
    REWARD_LEVEL_UP = 8,  // a level at once (the level-up consumable)
};

// Applies one reward to the party member `unit` and shows it in a battle notice. `enemy` is the
// struck or defeated enemy (needed by kinds 1 to 3 and offensive spells).
void GrantReward(LPPLNODE unit, LPENNODE enemy, int8_t kind);

// The level-up steps: experience 0, level + 1, growth by the roster slot and the difficulty,
// the level-up icon position, the skill list rebuilt and the flourish armed. A unit without a
// roster slot only gains the level.
void LevelUp(LPPLNODE unit);

// Rebuilds the unit's skill list for `level`. Level 0 instead raises a late-joining member
// (types 1, 2, 4, 5) to the hero's level with fresh default equipment and an empty list.
void LearnSkills(LPPLNODE unit, int32_t level);
