// The effects whose sprite sets are loaded when first asked for: skill bursts and the cast
// animation that a unit plays before its spell.
#include <string>

#include "BattleUI/BattleEffectTables.h"
#include "BattleUI/BattleEffects.h"
#include "Engine/FatalError.h"
#include "Engine/Surface.h"

namespace {

// Two decimal digits: the last two of the number.
std::string TwoDigits(int32_t n) {
    const int32_t last = ((n % 100) + 100) % 100;
    return {static_cast<char>('0' + last / 10), static_cast<char>('0' + last % 10)};
}

}  // namespace

void BattleEffects::SpawnSkillBurst(int32_t x, int32_t y, int32_t kind) {
    LPEFFECTNODE node = NewNode(x, y, kind);
    // One burst set at a time: bursts of the older kind still playing go on with the new frames.
    if (burstKind != kind) {
        Retire(burstSet);
        if (IsBurstKind(kind)) {
            burstSet = new Surface(".\\Common\\_skill\\se_" + std::to_string(kind - 63) + ".kvs", 1);
            burstKind = kind;
        }
    }
    effects.PushFront(node);
}

void BattleEffects::StartSpellAnimation(int32_t x, int32_t y, int32_t n) {
    Retire(castSet);
    castSet = new Surface(".\\Common\\Magic\\magicSp" + TwoDigits(n) + ".kvs", 1);
    if (castSet->GetSurface() == nullptr) FatalError("magicSpellSurface create failed");
    SpawnEffect(x, y, n, FX_CAST);
    castState = CAST_RUNNING;
}
