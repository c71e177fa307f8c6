#include "BattleUI/BattleEffects.h"

BattleEffects* gBattleEffects = nullptr;
CorpseRow CorpseTable[MAX_CORPSES] = {};
int32_t gCorpseCount = 0;
int32_t gCorpseLoadCount = 0;

BattleEffects::BattleEffects() = default;
BattleEffects::~BattleEffects() = default;

void BattleEffects::Update() {}

void BattleEffects::DrawCorpses() {}

void BattleEffects::Draw() {}

void BattleEffects::SpawnEffect(int32_t, int32_t, int32_t, int32_t) {}

void BattleEffects::AddCorpse(int32_t x, int32_t y, int32_t frame) {
    if (gCorpseCount < 0 || gCorpseCount >= MAX_CORPSES) return;
    CorpseTable[gCorpseCount++] = {frame, x, y};
}

void BattleEffects::ClearCorpses() {
    for (auto& row : CorpseTable) row = {};
    gCorpseCount = 0;
    gCorpseLoadCount = 0;
}
