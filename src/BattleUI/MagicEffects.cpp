#include "BattleUI/MagicEffects.h"

MagicEffects* gMagicEffects = nullptr;
SpellWaves gSpellWaves = {};

MagicEffects::MagicEffects() = default;
MagicEffects::~MagicEffects() = default;

void MagicEffects::Update() {}

void MagicEffects::Draw() {}
