#pragma once
// The spells (ids 1..48 and 73..83) and special attacks (49..72): power, costs, reach, area,
// screen effects, animation layers and Johab texts. Id 0 is no spell; 84 ends a skill list.
#include <cstdint>

constexpr int MAGIC_COUNT = 84;  // ids 0 to 83
constexpr int MAGIC_END = 84;    // closes a unit's skill list; never a row
constexpr int MAGIC_LAYER_SLOTS = 5;

enum MagicKind : int32_t {
    MAGIC_ATTACK = 0,
    MAGIC_HEAL = 1,
    MAGIC_CURE = 2,
    MAGIC_BUFF = 3,
};

struct MagicLayer {
    int32_t sheet;
    int32_t delay;
};

struct MagicRecord {
    int32_t power;
    int32_t castMotion;   // cast-animation set 1..6 shown on the caster; 0 none
    int32_t learnLevel;   // level at which a party member learns it before stage 97; 0 never
    int32_t learnLevel2;  // the same from stage 97 on
    int32_t kind;         // MagicKind
    const char* name;     // Johab
    const char* text[2];
    int32_t casterSprite;  // skill sprite set loaded for a casting member; 0 none
    int32_t mpCost;
    int32_t range;
    int32_t area;  // 0 one tile; 1..3 rings; 4 the view with 20 random tiles; 5 the view but the target
    int32_t snapshotFilter;
    int32_t quakeFilter;
    int32_t quakePattern;
    int32_t inflictStatus;
    int32_t sound;
    int32_t unused;  // always 0
    int32_t layerCount;
    MagicLayer layers[MAGIC_LAYER_SLOTS];
};

extern const MagicRecord MagicTable[MAGIC_COUNT];

// Checked lookup for ids that come from files or scripts: null outside 0 to 83 (84 included).
const MagicRecord* FindMagic(int id);

// The learn level of a magic id for the current story arc (stage below 97 or from 97 on).
int LearnLevelOf(int id, int stage);
