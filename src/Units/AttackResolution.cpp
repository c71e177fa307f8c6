// The resolution of weapon swings and special attacks. One set of steps serves the four
// attacker and defender pairs; the rows of AttackRules.h say where each pair departs from them.
#include "Units/AttackResolution.h"

#include <cstdlib>
#include <type_traits>

#include "BattleUI/BattleEffects.h"
#include "Engine/Random.h"
#include "Stage/StageMap.h"
#include "Story/TitleMenu.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackRules.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/CombatTables.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/UnitTrace.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"
#include "Units/Rewards.h"

using namespace combat;

double gLastHitValue = 1.0;

namespace {

constexpr double Pick(const FacingFactors& f, Relation r) {
    switch (r) {
    case Relation::Behind: return f.behind;
    case Relation::FaceToFace: return f.faceToFace;
    default: return f.side;
    }
}

double HitStatusFactor(UnitStatus status, double held) {
    switch (status) {
    case STATUS_POISON:
    case STATUS_CONFUSION: return 0.95;
    case STATUS_FREEZE:
    case STATUS_PARALYSIS: return held;
    default: return 1.0;
    }
}

// D1: how much of its defence a defender keeps in its state.
double DefenceStatusFactor(UnitStatus status) {
    switch (status) {
    case STATUS_POISON: return 0.9;
    case STATUS_CONFUSION: return 0.8;
    case STATUS_FREEZE: return 0.5;
    case STATUS_PARALYSIS: return 0.65;
    default: return 1.0;
    }
}

template <class Att, class Def>
bool InCounterReach(const Att& a, const Def& d) {
    const int64_t dc = std::abs(static_cast<int64_t>(a.col) - d.col);
    const int64_t dr = std::abs(static_cast<int64_t>(a.row) - d.row);
    if (dc + dr == 1) return true;
    const int8_t pattern = CharacterOf(d.type).attackPattern;
    if (pattern == PATTERN_BOW) return true;
    return pattern == PATTERN_SPEAR && ((dc == 2 && dr == 0) || (dc == 0 && dr == 2));
}

// The element flash of a hit by the attack's element; other elements show none.
int32_t ElementFlashKind(int32_t element) {
    switch (element) {
    case 0:
    case 2: return 58;
    case 4:
    case 6: return 59;
    case 24: return 61;
    case 26: return 62;
    case 30: return 63;
    default: return 0;
    }
}

void ElementFlash(const PLNODE& a, const auto& d) {
    const int32_t kind = ElementFlashKind(a.attackElement);
    if (kind != 0) SpawnAt(d, 1, kind);
}

// A party weapon's status on a hit: one roll in six, and the defender's type may be immune.
template <InflictRule Rule, class Def>
void InflictWeaponStatus(const PLNODE& a, Def& d) {
    const int roll = Rand() % 6;
    if constexpr (Rule == InflictRule::RollOneWithImmunities) {
        if (roll != 1 || IsStatusImmune(d.type)) return;
    } else {
        if (roll != 0) return;
    }
    const int32_t status = ItemInSlot(a, 0).inflictStatus;
    if (status < STATUS_POISON || status > STATUS_PARALYSIS) return;
    if constexpr (Rule == InflictRule::RollOneWithImmunities) {
        if (IsHeld(static_cast<UnitStatus>(status)) && IsHoldImmune(d.type)) return;
    }
    d.status = static_cast<UnitStatus>(status);
    d.statusExpiry = AddClamped(CurrentTurn(), 3);
}

// The spoils of a kill by a party-side attacker: 3 in 10 an item (gold when the last carried
// slot is taken), 3 in 10 gold, else experience only.
int8_t RollSpoils(const PLNODE& a) {
    const int n = Rand() % 10;
    if (n < 3) return HoldsItem(a.items[9]) ? REWARD_GOLD : REWARD_ITEM;
    if (n < 6) return REWARD_GOLD;
    return REWARD_HIT;
}

// Steps 13.1 to 13.4 of a party-side kill: the code-65 attack rise (weapon swings only), the
// death, the spoils roll and the burst. Returns the reward kind.
int8_t KillEnemy(PLNODE& a, ENNODE& d, bool attackRise) {
    if (attackRise && EquipAbility(&a, STAT_ATTACK_GROWTH) != 0 && Rand() % 100 < 30) {
        SpawnAt(a, 0, 51);
        a.attack = AddClamped(a.attack, Rand() % 4 + 1);
    }
    d.hp = 0;
    d.action = ACT_DYING;
    d.frame = 0;
    d.status = STATUS_NONE;
    a.hitIndex = a.hitCount;
    const int8_t reward = RollSpoils(a);
    SpawnAt(d, 1, FX_DEATH);
    return reward;
}

// An enemy that was already down when struck keeps dying where it is: its death does not
// restart and it pays no spoils and no reward a second time.
void StrikeFallenEnemy(ENNODE& d) {
    d.hp = 0;
    d.action = ACT_DYING;
}

// A missed swing ends in the defender's dodge; an enemy that was already down keeps dying
// instead, as on a hit, so it never stays on the map at 0 HP.
template <class Def>
int32_t EndDodge(Def& d, bool wasStanding) {
    if constexpr (std::is_same_v<Def, ENNODE>) {
        if (!wasStanding) StrikeFallenEnemy(d);
    }
    return 0;
}

template <const WeaponRules& R, class Att, class Def>
double CriticalThresholdOf(Att& a) {
    if constexpr (R.critical == CriticalThreshold::Equipment) {
        return (1 + EquipAbility(&a, STAT_CRITICAL, true)) * 21;
    } else if constexpr (R.critical == CriticalThreshold::EnemyOnParty) {
        return gDifficulty == 1 ? 5 : gDifficulty == 2 ? 10 : 15;
    } else {
        // Difficulty 4 takes the threshold of 3.
        return gDifficulty == 1 ? 10 : gDifficulty == 2 ? 21 : 44;
    }
}

// Writes a swing's "attack" line however the resolution ends: the damage dealt, else a miss.
template <class Att>
struct SwingTrace {
    const Att& attacker;
    int32_t damage = -1;
    ~SwingTrace() { TraceAttackBy(attacker, damage); }
};

template <const WeaponRules& R, class Att, class Def>
int32_t ResolveWeapon(Att& a, Def& d, int8_t kind) {
    if (kind != ATTACK_ORDERED && kind != ATTACK_COUNTER && kind != ATTACK_COMPUTER) return 0;
    SwingTrace<Att> trace{a};
    const Relation relation = RelationOf(a.facing, d.facing);
    const bool held = IsHeld(d.status);
    const bool wasStanding = d.hp > 0;

    // 1 to 4: the hit value.
    double accuracy = a.agility;
    if constexpr (R.accuracyCode18) accuracy += EquipAbility(&a, STAT_AGILITY);
    double defenderAgility = d.agility;
    if constexpr (R.defenderAgility == DefenderAgility::WithBonus) {
        defenderAgility = static_cast<double>(d.agility) + BonusAgility(d);
    } else if constexpr (R.defenderAgility == DefenderAgility::WithBonusAndEvasion) {
        defenderAgility = (static_cast<double>(d.agility) + BonusAgility(d)) * (1 + EquipAbility(&d, STAT_EVASION, true));
    }
    double h = accuracy - defenderAgility * HitStatusFactor(d.status, R.heldStatusFactor) * Pick(R.hitFacing, relation);
    if (h > 600) {
        h = 599;
    } else if (h < -200) {
        h = 199;  // positive: a far slower attacker misses rarely
    }
    gLastHitValue = h;

    // 5, 6: miss or hit.
    double missThreshold;
    if constexpr (R.missCode25) {
        missThreshold = 3.0 - (1 + EquipAbility(&a, STAT_PHYSICAL_DAMAGE, true)) * h / 100;
    } else {
        missThreshold = 3.0 - h / 100;
    }
    if (a.missedLast) {
        missThreshold -= R.missLowering;
        a.missedLast = 0;
    }
    const double roll = RandomRange(0, 10) + 0.6;
    const bool missed = missThreshold > roll && !held && !(R.behindNeverMisses && relation == Relation::Behind);

    int32_t damage = 0;
    if (!missed) {
        // 7.1 to 7.4: critical and base damage.
        double critical = 1.0;
        if (RandomRange(0, 100) <= CriticalThresholdOf<R, Att, Def>(a)) {
            critical = 1.4;
            if (gStageMap != nullptr) gStageMap->flash = 1;
        }
        double attackTerm = a.attack;
        if constexpr (R.attackCode14) attackTerm += EquipAbility(&a, STAT_ATTACK);
        double defenceTerm = d.defence;
        if constexpr (R.defenceBonus) defenceTerm += BonusDefence(d);
        const double raw = attackTerm - defenceTerm * DefenceStatusFactor(d.status) * Pick(R.defenceFacing, relation);
        double factor = 1.0;
        if constexpr (R.damageCode25) factor = 1 + EquipAbility(&a, STAT_PHYSICAL_DAMAGE, true);
        const int32_t base = Trunc((raw + h / 10) * factor * critical);

        // 7.5: guard.
        double guard = (9 - (d.intelligence / 600 + d.agility / 400)) * Pick(kGuardFacing, relation);
        if constexpr (R.guardCode33) guard *= 1 + EquipAbility(&d, STAT_GUARD, true);
        const double g = RandomRange(0, 10);
        const double guarded = g > guard ? base * 0.5 : base;

        // 7.6: absorb.
        int32_t absorb = d.maxHp / 200;
        if constexpr (R.absorb == Absorb::DefenderCode20) {
            absorb = Trunc(d.maxHp / 200 + guarded * EquipAbility(&d, STAT_ATTACK_ABSORB, true));
        } else if constexpr (R.absorb == Absorb::AttackerCode20) {
            absorb = Trunc(d.maxHp / 200 + guarded * EquipAbility(&a, STAT_ATTACK_ABSORB, true));
        }
        if (absorb < 0) absorb = 0;
        damage = AddClamped(Trunc(guarded), -static_cast<int64_t>(absorb));

        // 7.7, 7.8: abilities that replace or raise the damage.
        if constexpr (R.extra == ExtraDamage::AttackerCodes64And30) {
            if (EquipAbility(&a, STAT_HP_STRIKE) != 0) damage = a.hp;
            if (Rand() % 100 < Trunc(EquipAbility(&a, STAT_DOUBLE_DAMAGE))) damage = AddClamped(damage, damage);
        } else if constexpr (R.extra == ExtraDamage::DefenderCode32) {
            if (EquipAbility(&d, STAT_DAMAGE_TAKEN) != 0) {
                damage = AddClamped(damage, Trunc(damage * EquipAbility(&d, STAT_DAMAGE_TAKEN, true)));
            }
        }

        // 7.9, 7.10: element and difficulty.
        if constexpr (R.element == ElementRule::PartyOnEnemy) ApplyElementPlEn(&a, &d, &damage, 0);
        if constexpr (R.element == ElementRule::EnemyOnParty) ApplyElementEnPl(&a, &d, &damage, 0);
        if constexpr (R.difficulty == DifficultyRule::PartyOnEnemy) {
            if (gDifficulty == 1) damage = Trunc(damage * 1.5);
            if (gDifficulty == 4) damage = Trunc(damage * 0.9);
        } else if constexpr (R.difficulty == DifficultyRule::EnemyOnParty) {
            if (gDifficulty == 4) damage = AddClamped(damage, Trunc(damage * 1.1));  // about 2.1 times
        }

        // 7.11, 7.12.
        d.shakeDir = a.facing;
        if (damage <= 0) damage = Rand() % 5 + R.minimumDamage;
    } else {
        // 8: the defender dodges.
        SpawnAt(d, 0, FX_MISS);
        a.missedLast = 1;
        d.action = ACTION_DODGE;
    }

    // 9: hit or miss, the defender turns to its attacker.
    d.facing = Opposite(a.facing);

    // 10: counter-attack.
    if constexpr (R.counter != CounterRule::None) {
        double counterChance = d.agility / 10;
        if constexpr (R.counter == CounterRule::AttackerCode35) {
            counterChance *= 1 + EquipAbility(&a, STAT_COUNTER, true);
        } else {
            counterChance *= 1 + EquipAbility(&d, STAT_COUNTER, true);
        }
        const double r = RandomRange(0, 99);
        if (r <= counterChance && d.hp > 0) {
            // Only a single-swing attack is answered; a failed condition leaves D's action alone.
            if (InCounterReach(a, d) && !held && SwingCount(a) == 1) {
                d.action = ACTION_HIT_COUNTER;
                if constexpr (R.counter == CounterRule::AttackerCode35) {
                    if (gEnemyUnitGroup != nullptr) gEnemyUnitGroup->playerTarget = &a;
                    SwingIndex(a) = SwingCount(a);
                } else {
                    SwingIndex(d) = SwingCount(d);
                    if (PartyMemberOfType(d.type) != nullptr) {
                        gPartyUnitGroup->enemyTarget = &a;
                    } else if (gAllyUnitGroup != nullptr) {
                        gAllyUnitGroup->enemyTarget = &a;
                    }
                }
            }
        } else {
            if (d.action == ACTION_DODGE) return EndDodge(d, wasStanding);
            d.action = ACTION_HIT;
        }
    } else {
        if (d.action == ACTION_DODGE && (!R.dodgeEndsOnlyWhileAlive || d.hp > 0)) return EndDodge(d, wasStanding);
        d.action = ACTION_HIT;
    }

    // 11: a missed attack whose counter roll succeeded still rolls the weapon's status.
    if constexpr (R.inflict != InflictRule::None) InflictWeaponStatus<R.inflict>(a, d);

    // 12.
    if (missed) return 0;

    // 13: damage and death.
    int8_t reward = REWARD_HIT;
    d.hp = AddClamped(d.hp, -static_cast<int64_t>(damage));
    trace.damage = damage;
    if (d.hp <= 0) {
        if constexpr (R.deathSpoils) {
            if (wasStanding) {
                reward = KillEnemy(a, d, true);
            } else {
                StrikeFallenEnemy(d);
            }
        } else {
            d.hp = 0;
            if (!R.deathOnLastSwingOnly || SwingIndex(a) == SwingCount(a)) {
                d.action = ACTION_DYING;
                if constexpr (R.deathRestartsFrame) d.frame = 0;
                d.status = STATUS_NONE;
                if constexpr (R.deathEffect) SpawnAt(d, 1, FX_DEATH);
            }
            if constexpr (R.deathEndsSwings) SwingIndex(a) = SwingCount(a);
        }
    }

    // 14 to 16: flash, number, drain.
    if constexpr (R.flash == FlashRule::BeforeNumber) ElementFlash(a, d);
    SpawnNumber(d, damage, R.numberOffset);
    if constexpr (R.drain) {
        if (EquipAbility(&a, STAT_DRAIN) != 0) {
            const int32_t heal = Trunc(damage * EquipAbility(&a, STAT_DRAIN, true));
            SpawnAt(a, AddClamped(heal, 10000), FX_NUMBER);
            a.hp = AddClamped(a.hp, heal);
            if (a.hp > a.maxHp) a.hp = a.maxHp;
        }
    }
    if constexpr (R.flash == FlashRule::AfterNumber) ElementFlash(a, d);

    // 17: the reward goes to a party member's type; an enemy already down pays nothing.
    if constexpr (R.reward) {
        if (kind != ATTACK_COMPUTER && wasStanding && PartyMemberOfType(a.type) != nullptr) {
            GrantReward(&a, &d, reward);
        }
    }
    return 0;
}

// A party special attack on an enemy: no miss, no counter, no number (the special attack's own
// code shows its blows), and the hit value of the last weapon resolution.
int32_t ResolveSkillPlEn(PLNODE& a, ENNODE& d, int8_t kind) {
    const Relation relation = RelationOf(a.facing, d.facing);
    const double raw = static_cast<double>(a.attack) + a.bonusAttack -
                       d.defence * DefenceStatusFactor(d.status) * Pick(kSkillDefenceFacing, relation);
    const int32_t base = Trunc((raw + gLastHitValue / 10) * (1 + EquipAbility(&a, STAT_PHYSICAL_DAMAGE, true)));
    const double factor = SkillFactorOf(gPartyUnitGroup != nullptr ? gPartyUnitGroup->skillCommand : 0);
    int32_t damage = AddClamped(Trunc(base * factor), -static_cast<int64_t>(d.maxHp / 200));
    if (damage <= 0) damage = Rand() % 5;
    if (kind == ATTACK_SKILL_PREVIEW) return damage;
    TraceAttackBy(a, damage);

    const bool wasStanding = d.hp > 0;
    int8_t reward = REWARD_HIT;
    d.hp = AddClamped(d.hp, -static_cast<int64_t>(damage));
    d.action = ACT_HIT;
    if (d.hp <= 0) {
        if (wasStanding) {
            reward = KillEnemy(a, d, false);
        } else {
            StrikeFallenEnemy(d);
        }
    }
    if (wasStanding && PartyMemberOfType(a.type) != nullptr) GrantReward(&a, &d, reward);
    return 0;
}

}  // namespace

int32_t ResolveAttackPlEn(LPPLNODE attacker, LPENNODE defender, int8_t kind) {
    if (attacker == nullptr || defender == nullptr) return 0;
    if (kind == ATTACK_SKILL || kind == ATTACK_SKILL_PREVIEW) return ResolveSkillPlEn(*attacker, *defender, kind);
    return ResolveWeapon<kPlEnRules>(*attacker, *defender, kind);
}

int32_t ResolveAttackEnPl(LPENNODE attacker, LPPLNODE defender, int8_t kind) {
    if (attacker == nullptr || defender == nullptr) return 0;
    return ResolveWeapon<kEnPlRules>(*attacker, *defender, kind);
}

int32_t ResolveAttackPlPl(LPPLNODE attacker, LPPLNODE defender, int8_t kind) {
    if (attacker == nullptr || defender == nullptr) return 0;
    return ResolveWeapon<kPlPlRules>(*attacker, *defender, kind);
}

int32_t ResolveAttackEnEn(LPENNODE attacker, LPENNODE defender, int8_t kind) {
    if (attacker == nullptr || defender == nullptr) return 0;
    return ResolveWeapon<kEnEnRules>(*attacker, *defender, kind);
}

int32_t ResolveSkillEnPl(LPENNODE attacker, LPPLNODE defender, int8_t kind) {
    if (attacker == nullptr || defender == nullptr) return 0;
    ENNODE& a = *attacker;
    PLNODE& d = *defender;
    const Relation relation = RelationOf(a.facing, d.facing);

    const double statusFactor = 1 + 0.15 * static_cast<int>(d.status);
    const double facingFactor = relation == Relation::Behind ? 1.4 : relation == Relation::Side ? 1.2 : 1.0;
    int64_t base = (static_cast<int64_t>(a.attack) + BonusAttack(a)) - (static_cast<int64_t>(d.defence) + d.bonusDefence);
    if (base < 1) base = 1;
    const int64_t speed = static_cast<int64_t>(a.agility) - d.agility;
    const int64_t speedFactor = speed / 100 + 1;

    double strength;
    if (kind == ATTACK_SKILL || kind == ATTACK_SKILL_PREVIEW) {
        const MagicRecord* skill = FindMagic(gEnemyUnitGroup != nullptr ? gEnemyUnitGroup->skillId : 0);
        strength = skill != nullptr ? skill->power / 10 : 0;  // integer division
    } else {
        strength = Rand() % 10 == 9 ? 1.8 : 0.9;
    }
    int32_t damage = Trunc(base * strength * statusFactor * facingFactor * 1.2);
    if (damage < 1) damage = 1;
    if (damage > 9999) damage = 9999;
    if (kind == ATTACK_SKILL_PREVIEW) return damage;

    d.shakeDir = a.facing;
    if (kind != ATTACK_SKILL) {
        const double v = RandomRange(0, speed > 0 ? 0.7 : 0.4) * speedFactor;
        if (v <= 0.1 && relation != Relation::Behind && !IsHeld(d.status)) {
            SpawnAt(d, 0, FX_MISS);
            d.facing = Opposite(a.facing);
            d.action = ACTION_DODGE;
            TraceAttackBy(a, -1);
            return 0;
        }
    }

    d.action = ACTION_HIT_COUNTER;
    if (PartyMemberOfType(d.type) != nullptr) {
        gPartyUnitGroup->enemyTarget = &a;
    } else if (gAllyUnitGroup != nullptr) {
        gAllyUnitGroup->enemyTarget = &a;
    }
    if (gPartyUnitGroup != nullptr && gPartyUnitGroup->selected == &d) gPartyUnitGroup->selected = nullptr;
    d.facing = Opposite(a.facing);
    d.hp = AddClamped(d.hp, -static_cast<int64_t>(damage));
    if (d.hp <= 0) {
        d.hp = 0;
        d.action = ACTION_DYING;
        d.status = STATUS_NONE;
        SpawnAt(d, 1, FX_DEATH);
    }
    SpawnNumber(d, damage, 14);
    TraceAttackBy(a, damage);
    return 0;
}
