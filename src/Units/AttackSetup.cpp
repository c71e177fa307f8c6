// The set-up of a weapon attack: animation variant, number of swings and element.
#include <cstdlib>

#include "Engine/Random.h"
#include "Stage/TurnPhase.h"
#include "Story/TitleMenu.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"

using namespace combat;

namespace {

template <class Defender>
bool OrthogonallyAdjacent(const PLNODE& a, const Defender& d) {
    return std::abs(static_cast<int64_t>(a.col) - d.col) + std::abs(static_cast<int64_t>(a.row) - d.row) == 1;
}

// Type 6 picks its variant by distance; every other type at random.
template <class Defender>
int32_t PlayerVariant(const PLNODE& a, const Defender& d) {
    if (a.type == 6) return OrthogonallyAdjacent(a, d) ? ATTACK_VARIANT_B : ATTACK_VARIANT_A;
    return RandomRange(0, 99) <= 50 ? ATTACK_VARIANT_A : ATTACK_VARIANT_B;
}

// Only type 2, with its higher threshold, can reach three swings.
int32_t PlayerSwings(const PLNODE& a) {
    const double r = RandomRange(0, 99);
    const double threshold = a.type == 2 ? 60 : 30;
    if (r > threshold) return 1;
    return r > 50 ? 3 : 2;
}

// An enemy picks its variant at random, then swings twice when the difficulty's rule says so
// of a second roll.
template <class TwiceRule>
void PrepareEnemyAttack(ENNODE& a, TwiceRule twice) {
    a.attackVariant = RandomRange(0, 99) <= 50 ? ATTACK_VARIANT_A : ATTACK_VARIANT_B;
    const double r = RandomRange(0, 99);
    a.swingCount = twice(r) ? 2 : 1;
    a.attackElement = CharacterOf(a.type).element;
    a.swingNo = 1;
}

}  // namespace

int32_t PrepareAttackPlEn(LPPLNODE attacker, LPENNODE defender, int8_t) {
    if (attacker == nullptr || defender == nullptr) return 0;
    PLNODE& a = *attacker;
    a.attackVariant = PlayerVariant(a, *defender);
    a.hitCount = PlayerSwings(a);
    if (a.type == 8) {
        a.hitCount = 2;
    } else if (Rand() % 100 < Trunc(EquipAbility(attacker, STAT_TWO_HITS))) {
        a.hitCount = 2;  // also lowers a three-swing attack
    }
    // Outside the party's own phase (an allied or confused unit) the weapon is not consulted.
    if (gTurnPhase == PHASE_PARTY && a.items[0] > 0) {
        a.attackElement = ItemInSlot(a, 0).element;
    } else {
        a.attackElement = CharacterOf(a.type).element;
    }
    a.hitIndex = 1;
    return 0;
}

int32_t PrepareAttackPlPl(LPPLNODE attacker, LPPLNODE defender, int8_t) {
    if (attacker == nullptr || defender == nullptr) return 0;
    PLNODE& a = *attacker;
    a.attackVariant = PlayerVariant(a, *defender);
    a.hitCount = PlayerSwings(a);
    a.attackElement = ItemInSlot(a, 0).element;  // an empty slot is item 0, element 28
    a.hitIndex = 1;
    return 0;
}

int32_t PrepareAttackEnPl(LPENNODE attacker, LPPLNODE defender, int8_t) {
    if (attacker == nullptr || defender == nullptr) return 0;
    PrepareEnemyAttack(*attacker, [](double r) {
        return (gDifficulty == 2 && r >= 86) || (gDifficulty == 3 && r >= 75) || (gDifficulty == 4 && r >= 70);
    });
    return 0;
}

int32_t PrepareAttackEnEn(LPENNODE attacker, LPENNODE defender, int8_t) {
    if (attacker == nullptr || defender == nullptr) return 0;
    PrepareEnemyAttack(*attacker,
                       [](double r) { return (gDifficulty == 2 && r >= 86) || (gDifficulty == 3 && r >= 50); });
    return 0;
}
