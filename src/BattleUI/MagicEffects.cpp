#include "BattleUI/MagicEffects.h"

MagicEffects* gMagicEffects = nullptr;
SpellWaves gSpellWaves = {};

MagicEffects::MagicEffects() = default;
MagicEffects::~MagicEffects() = default;

void MagicEffects::Update() {}

void MagicEffects::Draw() {}

// The spell sprites will hold the units they strike; until they are built nothing is held.
void MagicEffects::ForgetUnit(const PLNODE*) {}
