/*
 * Supplies the random roll, equipment sums and element scaling to the combat formulas, and applies
 * poison and expiry directly to the unit records. Equipment and element lookups go through
 * CombatAccess, so bad ids fall back to harmless rows. Poison only marks a unit as dying, and
 * expiry compares each stored turn with the one passed in.
 */
#include "Units/CombatModifiers.h"

#include <algorithm>

#include "Engine/Random.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatAccess.h"
#include "Units/ElementTable.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

using namespace combat;

// The result is not rounded: for 0 to 99 a Rand() of 16384 gives about 49.5, so comparisons with
// whole limits see fractions.
double RandomRange(double a, double b) { return a + Rand() * (b - a) / 32767.0; }

double EquipAbility(const PLNODE* unit, int code, bool asFraction) {
    if (unit == nullptr) return 0.0;
    double sum = 0.0;
    for (int slot = 0; slot < 4; ++slot) {
        const ItemRecord& item = ItemInSlot(*unit, slot);
        // A count read from damaged data could otherwise run past the pairs array.
        const int count = std::clamp(item.pairCount, 0, ITEM_PAIR_SLOTS);
        for (int i = 0; i < count; ++i) {
            if (item.pairs[i].code != code) continue;
            // The same code adds up across slots and within one item: values 15 and 10 give 25, or
            // 0.25 as a fraction.
            sum += asFraction ? item.pairs[i].value / 100.0 : item.pairs[i].value;
        }
    }
    return sum;
}

namespace {

template <class Unit>
void PoisonTick(Unit* unit) {
    if (unit == nullptr || unit->status != STATUS_POISON) return;
    // Whole division: 57 max HP loses 5, while 9 gives 0 and is raised to 1 below.
    int32_t p = unit->maxHp / 10;
    if (p < 1) p = 1;
    if (p >= 10000) p = 9999;
    SpawnNumber(*unit, p, 14);
    unit->hp = AddClamped(unit->hp, -static_cast<int64_t>(p));
    // The unit update carries out the death; hp keeps its (possibly negative) value.
    if (unit->hp <= 0) unit->action = ACTION_DYING;
}

// Pairs 0 to 4 in their order: the stat each buff raised while it ran.
int32_t& BuffedStat(PLNODE& u, int pair) {
    // Movement has no separate bonus here, so its buff comes off the statistic itself; the default
    // serves BUFF_AGILITY.
    switch (pair) {
    case BUFF_ATTACK: return u.bonusAttack;
    case BUFF_DEFENCE: return u.bonusDefence;
    case BUFF_MAGIC_RESISTANCE: return u.bonusMagicResistance;
    case BUFF_MOVEMENT: return u.movement;
    default: return u.bonusAgility;
    }
}

// An expiry of 0 means "not running" and is never matched, whatever the turn.
void ExpirePlayerSide(PLNODE& u, int32_t turn) {
    for (int pair = BUFF_ATTACK; pair <= BUFF_AGILITY; ++pair) {
        BuffPair& buff = u.buffs[pair];
        // Only an exact match ends a buff, so ExpireTurnEffects has to run for each turn; a
        // skipped one would leave its buffs in place.
        if (buff.expiry == 0 || buff.expiry != turn) continue;
        int32_t& stat = BuffedStat(u, pair);
        stat = AddClamped(stat, -static_cast<int64_t>(buff.amount));
        // Clearing the expiry keeps a second call in the same turn from subtracting the amount
        // again.
        buff.expiry = 0;
    }
    if (u.statusExpiry != 0 && u.statusExpiry == turn) {
        u.statusExpiry = 0;
        u.status = STATUS_NONE;
    }
}

}  // namespace

// The fraction is dropped after scaling: damage 25 at a factor of 1.5 becomes 37.
void ApplyElementPlEn(const PLNODE* attacker, const ENNODE* defender, int32_t* damage, int offset) {
    if (attacker == nullptr || defender == nullptr || damage == nullptr) return;
    const int32_t column = CharacterOf(defender->type).element + offset;
    *damage = Trunc(*damage * ElementFactor(attacker->attackElement, column));
}

void ApplyElementEnPl(const ENNODE* attacker, const PLNODE* defender, int32_t* damage, int offset) {
    if (attacker == nullptr || defender == nullptr || damage == nullptr) return;
    const int32_t column = ItemInSlot(*defender, 1).element + offset;
    *damage = Trunc(*damage * ElementFactor(CharacterOf(attacker->type).element, column));
}

void PoisonTickPl(PLNODE* unit) { PoisonTick(unit); }

void PoisonTickEn(ENNODE* unit) { PoisonTick(unit); }

void ExpireTurnEffects(int32_t turn) {
    if (gPartyUnitGroup != nullptr) {
        for (PLNODE* u : gPartyUnitGroup->units) {
            ExpirePlayerSide(*u, turn);
        }
    }
    if (gAllyUnitGroup != nullptr) {
        for (PLNODE* u : gAllyUnitGroup->units) {
            ExpirePlayerSide(*u, turn);
        }
    }
    if (gEnemyUnitGroup != nullptr) {
        for (ENNODE* u : gEnemyUnitGroup->units) {
            // Enemies have only their status to end here; no buff pairs are taken off them.
            if (u->statusExpiry != 0 && u->statusExpiry == turn) {
                u->statusExpiry = 0;
                u->status = STATUS_NONE;
            }
        }
    }
}
