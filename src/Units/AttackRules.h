#pragma once
// How the four weapon resolutions differ, one row per attacker and defender pair: party or
// allied unit on enemy (PlEn), enemy on party or allied unit (EnPl), and the attacks within one
// kind of record (PlPl, EnEn). The steps themselves are in AttackResolution.cpp; "A" is the
// attacker, "D" the defender, EA an equipment ability and EAf the same as a fraction.
#include <cstdint>

namespace combat {

struct FacingFactors {
    double behind;
    double faceToFace;
    double side;
};

enum class DefenderAgility { Plain, WithBonus, WithBonusAndEvasion };  // (D.agility + bonus) x (1 + EAf(D, 23))
enum class CriticalThreshold { Equipment, EnemyOnParty, EnemyOnEnemy };
enum class Absorb { Plain, DefenderCode20, AttackerCode20 };
enum class ExtraDamage { None, AttackerCodes64And30, DefenderCode32 };
enum class ElementRule { None, PartyOnEnemy, EnemyOnParty };
enum class DifficultyRule { None, PartyOnEnemy, EnemyOnParty };
enum class CounterRule { None, AttackerCode35, DefenderCode35 };
enum class InflictRule { None, RollOneWithImmunities, RollZero };
enum class FlashRule { None, AfterNumber, BeforeNumber };

struct WeaponRules {
    bool accuracyCode18;               // 1: accuracy adds EA(A, 18)
    double heldStatusFactor;           // 2: S for freeze and paralysis (none 1, poison and confusion 0.95)
    FacingFactors hitFacing;           // 3: F
    DefenderAgility defenderAgility;   // 4
    bool missCode25;                   // 5: M = 3 - (1 + EAf(A, 25)) x H / 100, else 3 - H / 100
    double missLowering;               // 5: after the attacker's last miss
    bool behindNeverMisses;            // 6
    CriticalThreshold critical;        // 7.1
    FacingFactors defenceFacing;       // 7.2: D2
    bool attackCode14;                 // 7.3: attack term adds EA(A, 14)
    bool defenceBonus;                 // 7.3: defence term adds D's bonus
    bool damageCode25;                 // 7.4: damage factor 1 + EAf(A, 25)
    bool guardCode33;                  // 7.5: T multiplied by 1 + EAf(D, 33)
    Absorb absorb;                     // 7.6
    ExtraDamage extra;                 // 7.7, 7.8
    ElementRule element;               // 7.9
    DifficultyRule difficulty;         // 7.10
    int32_t minimumDamage;             // 7.12: a damage of 0 or less becomes rand() % 5 + this
    CounterRule counter;               // 10
    bool dodgeEndsOnlyWhileAlive;      // 10, without a counter
    InflictRule inflict;               // 11
    bool deathOnLastSwingOnly;         // 13: dying, status and FX_DEATH only on the last swing
    bool deathRestartsFrame;           // 13: frame = 0
    bool deathEndsSwings;              // 13: A.hitIndex = A.hitCount
    bool deathEffect;                  // 13: FX_DEATH
    bool deathSpoils;                  // 13.1, 13.3: attack rise of code 65 and the spoils roll
    int32_t numberOffset;              // 14: pixels below the top of D's frame 0 (negative: above)
    bool drain;                        // 15
    FlashRule flash;                   // 16
    bool reward;                       // 17
};

inline constexpr WeaponRules kPlEnRules = {
    .accuracyCode18 = true,
    .heldStatusFactor = 0.25,
    .hitFacing = {0.01, 1.0, 0.5},
    .defenderAgility = DefenderAgility::Plain,
    .missCode25 = true,
    .missLowering = 2.0,
    .behindNeverMisses = true,
    .critical = CriticalThreshold::Equipment,
    .defenceFacing = {0.5, 1.0, 0.7},
    .attackCode14 = true,
    .defenceBonus = false,
    .damageCode25 = true,
    .guardCode33 = false,
    .absorb = Absorb::Plain,
    .extra = ExtraDamage::AttackerCodes64And30,
    .element = ElementRule::PartyOnEnemy,
    .difficulty = DifficultyRule::PartyOnEnemy,
    .minimumDamage = 0,
    .counter = CounterRule::AttackerCode35,
    .dodgeEndsOnlyWhileAlive = false,
    .inflict = InflictRule::RollOneWithImmunities,
    .deathOnLastSwingOnly = false,
    .deathRestartsFrame = true,
    .deathEndsSwings = true,
    .deathEffect = true,
    .deathSpoils = true,
    .numberOffset = 14,
    .drain = true,
    .flash = FlashRule::AfterNumber,
    .reward = true,
};

inline constexpr WeaponRules kEnPlRules = {
    .accuracyCode18 = false,
    .heldStatusFactor = 0.25,
    .hitFacing = {0.1, 1.0, 0.5},
    .defenderAgility = DefenderAgility::WithBonusAndEvasion,
    .missCode25 = false,
    .missLowering = 1.0,
    .behindNeverMisses = false,
    .critical = CriticalThreshold::EnemyOnParty,
    .defenceFacing = {0.5, 1.0, 0.7},
    .attackCode14 = false,
    .defenceBonus = true,
    .damageCode25 = false,
    .guardCode33 = true,
    .absorb = Absorb::DefenderCode20,
    .extra = ExtraDamage::DefenderCode32,
    .element = ElementRule::EnemyOnParty,
    .difficulty = DifficultyRule::EnemyOnParty,
    .minimumDamage = 1,
    .counter = CounterRule::DefenderCode35,
    .dodgeEndsOnlyWhileAlive = false,
    .inflict = InflictRule::None,
    .deathOnLastSwingOnly = false,
    .deathRestartsFrame = true,
    .deathEndsSwings = true,
    .deathEffect = true,
    .deathSpoils = false,
    .numberOffset = 14,
    .drain = false,
    .flash = FlashRule::None,
    .reward = false,
};

inline constexpr WeaponRules kPlPlRules = {
    .accuracyCode18 = true,
    .heldStatusFactor = 0.75,
    .hitFacing = {0.75, 1.0, 0.9},
    .defenderAgility = DefenderAgility::WithBonus,
    .missCode25 = true,
    .missLowering = 1.0,
    .behindNeverMisses = false,
    .critical = CriticalThreshold::Equipment,
    .defenceFacing = {0.7, 1.0, 0.85},
    .attackCode14 = true,
    .defenceBonus = true,
    .damageCode25 = true,
    .guardCode33 = false,
    .absorb = Absorb::AttackerCode20,
    .extra = ExtraDamage::None,
    .element = ElementRule::None,
    .difficulty = DifficultyRule::None,
    .minimumDamage = 0,
    .counter = CounterRule::None,
    .dodgeEndsOnlyWhileAlive = true,
    .inflict = InflictRule::RollZero,
    .deathOnLastSwingOnly = true,
    .deathRestartsFrame = false,
    .deathEndsSwings = false,
    .deathEffect = true,
    .deathSpoils = false,
    .numberOffset = 14,
    .drain = false,
    .flash = FlashRule::BeforeNumber,
    .reward = false,
};

inline constexpr WeaponRules kEnEnRules = {
    .accuracyCode18 = false,
    .heldStatusFactor = 0.75,
    .hitFacing = {0.75, 1.0, 0.9},
    .defenderAgility = DefenderAgility::Plain,
    .missCode25 = false,
    .missLowering = 2.0,
    .behindNeverMisses = false,
    .critical = CriticalThreshold::EnemyOnEnemy,
    .defenceFacing = {0.7, 1.0, 0.85},
    .attackCode14 = false,
    .defenceBonus = false,
    .damageCode25 = false,
    .guardCode33 = false,
    .absorb = Absorb::Plain,
    .extra = ExtraDamage::None,
    .element = ElementRule::None,
    .difficulty = DifficultyRule::None,
    .minimumDamage = 0,
    .counter = CounterRule::None,
    .dodgeEndsOnlyWhileAlive = false,
    .inflict = InflictRule::None,
    .deathOnLastSwingOnly = false,
    .deathRestartsFrame = false,
    .deathEndsSwings = true,
    .deathEffect = false,
    .deathSpoils = false,
    .numberOffset = -14,
    .drain = false,
    .flash = FlashRule::None,
    .reward = false,
};

// Guard roll factor G by facing, shared by all four: behind 0.4, side 0.7, face to face 1.0.
inline constexpr FacingFactors kGuardFacing = {0.4, 1.0, 0.7};
// D2 of the special-attack formula.
inline constexpr FacingFactors kSkillDefenceFacing = {0.7, 1.0, 0.85};

}  // namespace combat
