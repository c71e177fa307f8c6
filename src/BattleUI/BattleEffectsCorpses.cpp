// Corpses: effect nodes that stay until cleared, and the table a save file keeps them in.
#include "BattleUI/BattleEffects.h"

#include <algorithm>

CorpseRow CorpseTable[MAX_CORPSES] = {};
int32_t gCorpseCount = 0;
int32_t gCorpseLoadCount = 0;

void BattleEffects::AddCorpse(int32_t x, int32_t y, int32_t frame) {
    // A 121st corpse is neither shown nor recorded.
    if (gCorpseCount < 0 || gCorpseCount >= MAX_CORPSES) return;
    LPEFFECTNODE node = NewNode(x, y, FX_CORPSE);
    node->timer = frame;
    node->rate = 0;
    effects.PushFront(node);
    CorpseTable[gCorpseCount++] = {frame, x, y};
}

void BattleEffects::ClearCorpses() {
    for (EFFECTNODE* node : effects)
        if (node->kind == FX_CORPSE) RemoveNode(node);
    for (CorpseRow& row : CorpseTable) row = {};
    gCorpseCount = 0;
    gCorpseLoadCount = 0;
}

void ReplaySavedCorpses(BattleEffects& effects) {
    // AddCorpse writes the table it is replayed from: read the rows from a copy.
    const int32_t count = std::clamp(gCorpseLoadCount, 0, MAX_CORPSES);
    CorpseRow loaded[MAX_CORPSES];
    std::copy(CorpseTable, CorpseTable + count, loaded);
    for (int32_t i = 0; i < count; ++i) effects.AddCorpse(loaded[i].x, loaded[i].y, loaded[i].frame);
}
