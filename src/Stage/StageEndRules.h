#pragma once
// The rules by which a battle ends, as rows of data: what each stage counts on the map and
// which outcome, story branch, bonus and next stage a match gives. StageEnd.cpp reads them.
#include <cstdint>

// What a condition counts; it holds when the count lies within [min, max].
enum StageCount : uint8_t {
    COUNT_ALWAYS,           // always holds
    COUNT_NEVER,            // never holds
    COUNT_ENEMY_TYPE,       // enemies of the type, dying ones included
    COUNT_ALLY_TYPE,        // allied units of the type
    COUNT_PARTY_TYPE,       // party members of the type
    COUNT_ALLY_TYPE_IDLE,   // allied units of the type in action state 0
    COUNT_PARTY_TYPE_IDLE,  // party members of the type in action state 0
    COUNT_ALLIES_STANDING,  // allied units that are not dying
    COUNT_PARTY_SIZE,       // party members in the list
    COUNT_ESCORTS,          // allied escorts (types 65 and 66) on the map
    COUNT_ESCORTS_SAVED,    // escorts that left through their goal plus those on the map
    COUNT_ARRIVED,          // escorts that left through their goal
    COUNT_TURN,             // the battle menu's turn counter
    COUNT_PARTY_ON_TILES,   // party members whose tile lies in the area
};

struct StageCondition {
    StageCount count;
    int32_t type;  // character type of the type counts
    int32_t min;
    int32_t max;
    // The area of COUNT_PARTY_ON_TILES, inclusive.
    int32_t colMin, colMax, rowMin, rowMax;
};

// An ending that a rule gives: the outcome (a stage-sequence kind), the script branch (0 leaves
// it as it is) and the stage that replaces the next one (0 none).
struct StageEnding {
    int8_t outcome;
    int8_t branch;
    int32_t nextStage;
};

struct StageRule {
    int32_t stage;
    StageCondition when;    // the rule matches when this holds
    StageCondition bonus;   // a match also sets the stage bonus when this holds
    StageCondition choose;  // which of the two endings a match gives
    StageEnding chosen;
    StageEnding otherwise;
    int32_t route;  // non-zero: a match hands this story route to the script first
};

// Rules when every enemy is down (the ending's outcome is always a victory).
extern const StageRule VictoryRuleTable[];
extern const int32_t VICTORY_RULE_COUNT;
// Rules while both sides still stand, in the order applied within a stage.
extern const StageRule StageRuleTable[];
extern const int32_t STAGE_RULE_COUNT;

inline constexpr int32_t kCountMax = 0x7FFFFFFF;
