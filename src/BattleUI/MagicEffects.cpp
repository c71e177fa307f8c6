#include "BattleUI/MagicEffects.h"

#include "Units/MagicTable.h"

MagicEffects* gMagicEffects = nullptr;
SpellWaves gSpellWaves = {};

MagicEffects::MagicEffects() = default;
MagicEffects::~MagicEffects() = default;

void MagicEffects::Update() {}

void MagicEffects::Draw() {}

void MagicEffects::Prepare(int8_t spell, int32_t casterCol, int32_t casterRow) {
    (void)casterCol;
    (void)casterRow;
    const MagicRecord* record = FindMagic(spell);
    if (record == nullptr) return;
    spellId = spell;
    snapshotFilter = record->snapshotFilter;
    quakeFilter = record->quakeFilter;
    quakePattern = record->quakePattern;
}

// Minimal until the spells are built: the spell is over as soon as it starts.
void MagicEffects::Cast(int32_t col, int32_t row) {
    if (targetCol == 0 && targetRow == 0) {
        targetCol = col;
        targetRow = row;
    }
    idle = 1;
}

// Minimal until the spell targeting is built: no target is ever found.
int32_t MagicEffects::PickTargetForEnemy(LPENNODE caster, int32_t skillIndex) {
    (void)caster;
    (void)skillIndex;
    return 0;
}
