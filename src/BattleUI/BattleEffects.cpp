#include "BattleUI/BattleEffects.h"

#include "Platform/Headless.h"

BattleEffects* gBattleEffects = nullptr;
CorpseRow CorpseTable[MAX_CORPSES] = {};
int32_t gCorpseCount = 0;
int32_t gCorpseLoadCount = 0;

BattleEffects::BattleEffects() = default;
BattleEffects::~BattleEffects() = default;

void BattleEffects::Update() {}

void BattleEffects::DrawCorpses() {}

void BattleEffects::Draw() {}

// Minimal until the effects are built: the request only reaches the event log.
void BattleEffects::SpawnEffect(int32_t x, int32_t y, int32_t value, int32_t kind) {
    PlatTrace("effect %d %d %d %d", kind, x, y, value);
}

void BattleEffects::AddCorpse(int32_t x, int32_t y, int32_t frame) {
    if (gCorpseCount < 0 || gCorpseCount >= MAX_CORPSES) return;
    CorpseTable[gCorpseCount++] = {frame, x, y};
}

void BattleEffects::ClearCorpses() {
    for (auto& row : CorpseTable) row = {};
    gCorpseCount = 0;
    gCorpseLoadCount = 0;
}
