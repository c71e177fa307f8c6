#pragma once
// The spell manager: one spell at a time with its target and screen-effect numbers.
// Minimal for now: a prepared spell keeps its screen-effect numbers, a cast ends at once (the
// manager stays idle) and enemy casters find no target.
#include <cstdint>

#include "Units/EnemyUnitRecord.h"

class Surface;

struct SpellWaves {
    int32_t sinceLast;  // ms since the last wave began
    int32_t untilNext;  // ms until the next wave
    int32_t count;      // waves of the current spell
};
extern SpellWaves gSpellWaves;

class MagicEffects {
public:
    MagicEffects();
    ~MagicEffects();
    MagicEffects(const MagicEffects&) = delete;
    MagicEffects& operator=(const MagicEffects&) = delete;

    void Update();
    void Draw();
    // Chooses the spell and copies its screen-effect numbers for the stage view.
    void Prepare(int8_t spell, int32_t casterCol, int32_t casterRow);
    // Starts the prepared spell on targetCol, targetRow, or on (col, row) when the target is (0, 0).
    void Cast(int32_t col, int32_t row);
    // An enemy caster's target choice for its skill entry; 1 when the caster is in ACT_CAST.
    int32_t PickTargetForEnemy(LPENNODE caster, int32_t skillIndex);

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
