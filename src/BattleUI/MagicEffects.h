#pragma once
// The spell manager: one spell at a time with its target and screen-effect numbers.
// Minimal for now: idle, with the fields the stage view reads.
#include <cstdint>

class Surface;
struct PLNODE;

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
