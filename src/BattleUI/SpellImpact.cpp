// What a spell does to the unit standing on a first-layer sprite's tile when the sprite ends:
// damage with a chance of a status for attack spells, healing, curing or a three-turn buff for
// support spells, and the experience of the party member who cast it.
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Random.h"
#include "Stage/TurnPhase.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/CombatTables.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"
#include "Units/Rewards.h"
#include "Units/UnitTrace.h"

namespace {

using combat::SpawnAt;
using combat::SpawnNumber;
using combat::Trunc;

constexpr int32_t kMaxDamage = 9999;
constexpr int32_t kHealNumber = 10000;  // a number of 10000 + n shows n as a heal
constexpr int32_t kStatusTurns = 3;
constexpr int kAbilityMagicPower = 26;  // EquipAbility code: the caster's spells hit harder
constexpr int kAbilityMagicGuard = 19;  // EquipAbility code: a share of an enemy spell is absorbed

bool IsPuffSpell(int id) { return id >= 19 && id <= 21; }

double StatusMultiplier(UnitStatus status) { return 1.0 + (15 * static_cast<int>(status)) / 100.0; }

int32_t Capped(int32_t v) { return v >= kMaxDamage + 1 ? kMaxDamage : v; }

// The base of a spell's damage: the caster's intelligence over the target's magic resistance.
int32_t DamageBase(int32_t intelligence, int32_t resistance) {
    const int64_t base = static_cast<int64_t>(intelligence) - resistance;
    return base < 1 ? 1 : base > INT32_MAX ? INT32_MAX : static_cast<int32_t>(base);
}

// The status roll after a strike that did not kill: one in seven, and for spells 36 to 39 a
// second chance of one in two.
bool StatusRollSucceeds(int spellId) {
    if (Rand() % 7 == 0) return true;
    return spellId >= 36 && spellId <= 39 && Rand() % 2 == 0;
}

bool InflictsStatus(int32_t status) { return status >= STATUS_POISON && status <= STATUS_PARALYSIS; }

template <class Unit>
void StartDying(Unit& u) {
    u.hp = 0;
    u.status = STATUS_NONE;
    u.action = ACTION_DYING;
    SpawnAt(u, 1, FX_DEATH);
}

// The damage number, the loss and the spells' puff; true when the unit is dead.
template <class Unit>
bool Strike(Unit& u, int32_t damage, int spellId) {
    SpawnNumber(u, damage, 14);
    u.hp = combat::AddClamped(u.hp, -static_cast<int64_t>(damage));
    if (IsPuffSpell(spellId)) SpawnAt(u, 1, FX_PUFF);
    return u.hp <= 0;
}

// The first party member of the caster's character type: an allied caster has none.
LPPLNODE RewardedMember(const PLNODE& caster) { return combat::PartyMemberOfType(caster.type); }

void PlayerAttack(LPENNODE enemy, const MagicRecord& spell, int spellId, int32_t turn) {
    LPPLNODE caster = gTurnPhase == PHASE_PARTY ? (gPartyUnitGroup != nullptr ? gPartyUnitGroup->selected : nullptr)
                                                : (gAllyUnitGroup != nullptr ? gAllyUnitGroup->current : nullptr);
    if (caster == nullptr || enemy == nullptr || enemy->hp == 0) return;
    const int32_t base = DamageBase(combat::AddClamped(caster->intelligence, caster->bonusIntelligence),
                                    combat::AddClamped(enemy->magicResist, enemy->bonus[3]));
    int32_t dmg = Trunc(base * static_cast<double>(spell.power / 10) * StatusMultiplier(enemy->status) * 1.25);
    dmg = combat::AddClamped(dmg, Trunc(dmg * EquipAbility(caster, kAbilityMagicPower, true)));
    if (dmg <= 0) dmg = Rand() % 5;
    dmg = Capped(dmg);

    TraceAttackBy(*caster, dmg);
    int8_t reward = REWARD_SPELL_EASY;
    if (Strike(*enemy, dmg, spellId)) {
        StartDying(*enemy);
        const int32_t n = Rand() % 10;
        if (n < 3) reward = HoldsItem(caster->items[9]) ? REWARD_SPELL_HARD : REWARD_SPELL_EVEN;
        else if (n < 6) reward = REWARD_SPELL_HARD;
    } else if (enemy->action != ACT_DYING && StatusRollSucceeds(spellId) && InflictsStatus(spell.inflictStatus) &&
               !IsStatusImmune(enemy->type) &&
               !((spell.inflictStatus == STATUS_FREEZE || spell.inflictStatus == STATUS_PARALYSIS) &&
                 IsHoldImmune(enemy->type))) {
        enemy->status = static_cast<UnitStatus>(spell.inflictStatus);
        enemy->statusExpiry = turn + kStatusTurns;
    }
    if (LPPLNODE member = RewardedMember(*caster)) GrantReward(member, enemy, reward);
}

void EnemyAttack(LPPLNODE unit, const MagicRecord& spell, int spellId, int32_t turn) {
    LPENNODE caster = gEnemyUnitGroup != nullptr ? gEnemyUnitGroup->current : nullptr;
    if (caster == nullptr || unit == nullptr || unit->hp == 0) return;
    const int32_t base = DamageBase(combat::AddClamped(caster->intelligence, caster->bonus[2]),
                                    combat::AddClamped(unit->magicResistance, unit->bonusMagicResistance));
    int32_t dmg = Trunc(base * static_cast<double>(spell.power / 10) * StatusMultiplier(unit->status) * 1.15);
    // The absorbed share comes off the full value; only the rest is capped.
    dmg -= Trunc(dmg * EquipAbility(unit, kAbilityMagicGuard, true));
    if (dmg <= 0) dmg = 1;
    dmg = Capped(dmg);

    TraceAttackBy(*caster, dmg);
    if (Strike(*unit, dmg, spellId)) {
        StartDying(*unit);
    } else if (unit->action != ACTION_DYING && StatusRollSucceeds(spellId) && InflictsStatus(spell.inflictStatus)) {
        unit->status = static_cast<UnitStatus>(spell.inflictStatus);
        unit->statusExpiry = turn + kStatusTurns;
    }
}

// A heal of trunc((m - resistance) x factor + m), 1 to 9999, up to the unit's maximum.
template <class Unit>
void Heal(Unit& u, int32_t m, int32_t resistance, double factor) {
    int32_t heal = Trunc((static_cast<double>(m) - resistance) * factor + m);
    if (heal < 1) heal = 1;
    heal = Capped(heal);
    u.hp = combat::AddClamped(u.hp, heal);
    if (u.hp > u.maxHp) u.hp = u.maxHp;
    SpawnNumber(u, kHealNumber + heal, 14);
}

void Cure(PLNODE& unit, int spellId) {
    switch (spellId) {
    case 40: if (unit.status == STATUS_PARALYSIS) unit.status = STATUS_NONE; break;
    case 41: if (unit.status == STATUS_FREEZE) unit.status = STATUS_NONE; break;
    case 42: if (unit.status == STATUS_POISON) unit.status = STATUS_NONE; break;
    case 43: if (unit.status == STATUS_CONFUSION) unit.status = STATUS_NONE; break;
    case 81: unit.status = STATUS_NONE; break;
    default: break;
    }
    if (unit.status == STATUS_NONE) SpawnAt(unit, 0, FX_OK);
}

// Spells 44 to 48: a fifth of a bonus (one more movement point for 47) for three turns; a
// repeated buff only lengthens it.
void Buff(PLNODE& unit, int spellId, int32_t turn) {
    struct BuffRule {
        int pair;
        int32_t PLNODE::*stat;
        bool fifth;  // a fifth of the stat; else one point
        int32_t effect;
    };
    static const BuffRule kRules[] = {
        {BUFF_ATTACK, &PLNODE::bonusAttack, true, FX_OK},
        {BUFF_DEFENCE, &PLNODE::bonusDefence, true, 44},
        {BUFF_MAGIC_RESISTANCE, &PLNODE::bonusMagicResistance, true, 49},
        {BUFF_MOVEMENT, &PLNODE::movement, false, 47},
        {BUFF_AGILITY, &PLNODE::bonusAgility, true, 48},
    };
    if (spellId < 44 || spellId > 48) return;
    const BuffRule& rule = kRules[spellId - 44];
    BuffPair& pair = unit.buffs[rule.pair];
    if (pair.expiry == 0) {
        pair.amount = rule.fifth ? Trunc(unit.*rule.stat * 0.2) : 1;
        unit.*rule.stat = combat::AddClamped(unit.*rule.stat, pair.amount);
    }
    pair.expiry = turn + kStatusTurns;
    SpawnAt(unit, 0, rule.effect);
}

void PlayerSupport(LPPLNODE unit, const MagicRecord& spell, int spellId, int32_t turn) {
    LPPLNODE caster = gTurnPhase == PHASE_PARTY && gPartyUnitGroup != nullptr ? gPartyUnitGroup->selected : nullptr;
    if (caster == nullptr && gAllyUnitGroup != nullptr) caster = gAllyUnitGroup->current;
    if (caster == nullptr || unit == nullptr) return;
    switch (spell.kind) {
    case MAGIC_HEAL: {
        const int32_t m = combat::AddClamped(caster->intelligence, caster->bonusIntelligence);
        Heal(*unit, m, unit->magicResistance, RandomRange(1.0, 1.5));
        break;
    }
    case MAGIC_CURE: Cure(*unit, spellId); break;
    case MAGIC_BUFF: Buff(*unit, spellId, turn); break;
    default: return;
    }
    const int8_t reward = caster->level > unit->level    ? REWARD_SPELL_EASY
                          : caster->level == unit->level ? REWARD_SPELL_EVEN
                                                         : REWARD_SPELL_HARD;
    if (LPPLNODE member = RewardedMember(*caster)) GrantReward(member, nullptr, reward);
}

void EnemySupport(LPENNODE enemy) {
    LPENNODE caster = gEnemyUnitGroup != nullptr ? gEnemyUnitGroup->current : nullptr;
    if (caster == nullptr || enemy == nullptr) return;
    Heal(*enemy, combat::AddClamped(caster->intelligence, caster->bonus[2]), enemy->magicResist, 1.5);
}

}  // namespace

void ResolveSpell(LPPLNODE unit, LPENNODE enemy, int8_t mode) {
    if (gMagicEffects == nullptr) return;
    const int spellId = gMagicEffects->spellId;
    const MagicRecord* spell = FindMagic(spellId);
    if (spell == nullptr) return;
    const int32_t turn = combat::CurrentTurn();
    switch (mode) {
    case SPELL_PLAYER_ATTACK: PlayerAttack(enemy, *spell, spellId, turn); break;
    case SPELL_ENEMY_ATTACK: EnemyAttack(unit, *spell, spellId, turn); break;
    case SPELL_PLAYER_SUPPORT: PlayerSupport(unit, *spell, spellId, turn); break;
    case SPELL_ENEMY_SUPPORT: EnemySupport(enemy); break;
    default: break;
    }
}
