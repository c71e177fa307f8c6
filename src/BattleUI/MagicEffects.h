#pragma once
// The spell manager: one spell at a time with its target and screen-effect numbers.
// Minimal for now: a spell is prepared whole (its reach, area and mode), a cast ends at once
// (the manager stays idle) and enemy and allied casters find no target.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"

class Surface;
struct PLNODE;

struct SpellWaves {
    int32_t sinceLast;  // ms since the last wave began
    int32_t untilNext;  // ms until the next wave
    int32_t count;      // waves of the current spell
};
extern SpellWaves gSpellWaves;

// The area of the prepared spell: AreaOffsetTable values in use (0, 8, 24 or 48) and the
// screen-wide mode.
enum SpellAreaMode : int32_t {
    AREA_NONE = 0,
    AREA_VIEW = 100,
    AREA_VIEW_EXCEPT_TARGET = 200,
};
struct SpellArea {
    int32_t offsetValues;
    int32_t screenMode;
};
extern SpellArea gSpellArea;

enum SpellMode : int8_t {
    SPELL_ENEMY_ATTACK = 1,
    SPELL_PLAYER_ATTACK = 2,
    SPELL_ENEMY_SUPPORT = 3,
    SPELL_PLAYER_SUPPORT = 4,
};

class MagicEffects {
public:
    MagicEffects();
    ~MagicEffects();
    MagicEffects(const MagicEffects&) = delete;
    MagicEffects& operator=(const MagicEffects&) = delete;

    void Update();
    void Draw();
    // Chooses the spell cast from the caster's tile, marks its reach and copies its
    // screen-effect numbers for the stage view.
    void Prepare(int8_t spell, int32_t casterCol, int32_t casterRow);
    // Starts the prepared spell on targetCol, targetRow, or on (col, row) when the target is (0, 0).
    void Cast(int32_t col, int32_t row);
    // An enemy caster's target choice for its skill entry; 1 when the caster is in ACT_CAST.
    int32_t PickTargetForEnemy(LPENNODE caster, int32_t skillIndex);
    // An allied caster's target choice for its skill entry; 1 when the caster is in ACT_CAST.
    int32_t PickTargetForAlly(PLNODE* caster, int32_t skillIndex);
    // Drops every pointer to a party member that is about to be freed.
    void ForgetUnit(const PLNODE* unit);

    int32_t idle = 1;
    int8_t spellId = 0;
    int8_t spellMode = 0;
    int32_t targetCol = 0;
    int32_t targetRow = 0;
    int32_t snapshotFilter = 0;  // ColorFilterBlt mode of the spell snapshot; 0 no freeze
    int32_t quakeFilter = 0;     // ColorFilterBlt mode of the quake copy
    int32_t quakePattern = 0;    // row of QuakeTable
    int32_t wave = 0;
};

extern MagicEffects* gMagicEffects;
