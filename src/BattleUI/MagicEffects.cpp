#include "BattleUI/MagicEffects.h"

#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Units/MagicTable.h"

MagicEffects* gMagicEffects = nullptr;
SpellWaves gSpellWaves = {};
SpellArea gSpellArea = {};

MagicEffects::MagicEffects() = default;
MagicEffects::~MagicEffects() = default;

void MagicEffects::Update() {}

void MagicEffects::Draw() {}

void MagicEffects::Prepare(int8_t spell, int32_t col, int32_t row) {
    const MagicRecord* found = FindMagic(spell);
    if (found == nullptr) return;  // no such spell: nothing is prepared
    const MagicRecord& record = *found;
    spellId = spell;
    int32_t area = record.area;
    gSpellArea.offsetValues = area == 1 ? 8 : area == 2 ? 24 : area == 3 ? 48 : 0;
    gSpellArea.screenMode = area == 4 ? AREA_VIEW : area == 5 ? AREA_VIEW_EXCEPT_TARGET : AREA_NONE;
    if (area == 4 || area == 5) area = 0;

    if (gStageMap != nullptr) gStageMap->InitMagicTile(col, row, record.range, area, 0);
    wave = 0;
    snapshotFilter = record.snapshotFilter;
    quakeFilter = record.quakeFilter;
    quakePattern = record.quakePattern;

    // The caster's tile tells its side: below 20 an enemy.
    const int8_t cell = gStageMap != nullptr ? GridCell(gStageMap->mapGrid, col, row) : 0;
    const bool attack = record.kind == MAGIC_ATTACK;
    if (cell < OCCUPY_PARTY) spellMode = attack ? SPELL_ENEMY_ATTACK : SPELL_ENEMY_SUPPORT;
    else spellMode = attack ? SPELL_PLAYER_ATTACK : SPELL_PLAYER_SUPPORT;
}

// Minimal until the spells are built: the spell is over as soon as it starts.
void MagicEffects::Cast(int32_t col, int32_t row) {
    (void)col;
    (void)row;
    idle = 1;
}

// Minimal until the spell targeting is built: no target is ever found.
int32_t MagicEffects::PickTargetForEnemy(LPENNODE caster, int32_t skillIndex) {
    (void)caster;
    (void)skillIndex;
    return 0;
}

int32_t MagicEffects::PickTargetForAlly(PLNODE* caster, int32_t skillIndex) {
    (void)caster;
    (void)skillIndex;
    return 0;
}

// The spell sprites will hold the units they strike; until they are built nothing is held.
void MagicEffects::ForgetUnit(const PLNODE*) {}
