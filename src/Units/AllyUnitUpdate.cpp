// The per-frame action machine of the allied units: the enemies' machine on PLNODE with the
// allies' own rates, walking speed, targets, special-attack numbers, the escorts leaving at
// their goal, and in the allied phase the turn of one allied unit after another.
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundTable.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CharSpriteCache.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/SkillHitTable.h"
#include "Units/UnitBusy.h"
#include "Units/UnitCast.h"
#include "Units/UnitMotion.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitSkillAttack.h"
#include "Units/UnitTrace.h"
#include "Units/UnitWalkStep.h"
#include "Units/UnitWalkPlanning.h"

namespace {

using combat::Spawn;

const CharacterRecord& CharacterOf(const PLNODE& unit) { return combat::CharacterOf(unit.type); }

bool IsFlyer(const PLNODE& unit) { return CharacterOf(unit).flyer != 0; }

// Every allied special attack shows its damage in fifths (the hit count of row 4).
constexpr uint32_t ALLY_SKILL_SHARES = 5;

}  // namespace

// Each unit is animated, moved, stepped through its action and then possibly given its turn, in
// that order. At most one unit holds current, and while it does no other allied unit starts and
// the phase cannot end.
void AllyUnitGroup::Update() {
    const uint32_t dt = gFrameDelta;
    int32_t notActed = 0;
    for (LPPLNODE unit : units) {
        unit->prevFrame = unit->frame;
        switch (unit->action) {
        case ACTION_COUNTER: case ACTION_AI_ATTACK: case ACTION_SKILL:
            unit->frame += 0.01 * CappedDelta(dt);
            break;
        case ACTION_ATTACK:
            // An attack with neither variant keeps its frame where it is.
            if (unit->attackVariant == ATTACK_VARIANT_A || unit->attackVariant == ATTACK_VARIANT_B)
                unit->frame += 0.01 * CappedDelta(dt);
            break;
        case ACTION_WALK:
            unit->frame += 0.008 * CappedDelta(dt);
            break;
        case ACTION_DYING: {
            const int32_t f = static_cast<int32_t>(unit->frame);
            // Death frames 0 and 4 are held three times as long as the others. From frame 0 to 5
            // the fall takes about 1500 units of capped delta: 500 for frame 0, 500 for frames 1
            // to 3 together, 500 for frame 4.
            unit->frame += (f == 0 || f == 4 ? 0.002 : 0.006) * CappedDelta(dt);
            break;
        }
        default:
            unit->frame += unit->frameRate * dt;
            break;
        }
        int32_t oldCol = 0;
        int32_t oldRow = 0;
        // The tile just left comes back in oldCol and oldRow, which ArriveOnTile needs to move the
        // occupancy mark.
        const bool arrived = MoveAlongVelocity(*unit, UnitSpeedUpHeld() ? 5.0 : 3.0, dt, oldCol, oldRow);
        // False means the unit has gone through LeaveBattle, so its pointer must not be used again
        // in this pass.
        if (!StepAction(unit, dt)) continue;
        StepStatusIcon(*unit, dt);
        // A frozen or paralysed unit gives current back inside StartTurn, so the next unit in the
        // list may start in the same frame.
        if (gTurnPhase == PHASE_ALLY && unit->allyActed == 0 && current == nullptr && gBattleCommand != BCMD_HOLD &&
            gUnitBusy == 0)
            StartTurn(unit);
        if (arrived) ArriveOnTile(unit, oldCol, oldRow);
        // Counted after StartTurn, so a unit whose turn began in this frame no longer counts as
        // waiting.
        if (unit->allyActed == 0) ++notActed;
    }
    // Also with no allied unit: the allied phase then passes in its first frame.
    if (notActed == 0 && current == nullptr && gTurnPhase == PHASE_ALLY && gUnitBusy == 0) CheckPhaseEnd();
}

// Advances the unit's current action and returns false only when the unit has left the group.
bool AllyUnitGroup::StepAction(LPPLNODE unit, uint32_t dt) {
    const CharacterRecord& character = CharacterOf(*unit);
    switch (unit->action) {
    case ACTION_IDLE:
        if (unit->frame >= 4) unit->frame = 0;
        break;
    case ACTION_WALK:
        if (StepWalkCycle(*unit)) PlayUnitSound(character.stepSound);
        break;
    case ACTION_ATTACK: case ACTION_COUNTER: case ACTION_AI_ATTACK:
        StepWeaponAttack(unit);
        break;
    case ACTION_HIT: case ACTION_DODGE: case ACTION_HIT_COUNTER:
        // After HIT_COUNTER the unit strikes back at enemyTarget, which the resolution of the
        // enemy's blow set to the attacker. A hit or a dodge simply returns to idle.
        if (StepHitShake(*unit, dt, character.hurtSound, ACTION_DODGE))
            unit->action = unit->action == ACTION_HIT_COUNTER ? ACTION_COUNTER : ACTION_IDLE;
        break;
    case ACTION_RISE:
        if (StepLift(*unit, dt, true)) unit->action = ACTION_WALK;
        break;
    case ACTION_LAND:
        if (StepLift(*unit, dt, false)) {
            // Idle is set before the decision, because the decision may give the unit a new action
            // that must not be overwritten.
            unit->action = ACTION_IDLE;
            EndOfWalkDecision(unit);
            // A null current means the turn is over, so poison is due now. If the unit goes on to
            // attack, cast or use a special attack, the end of that action applies it.
            if (current == nullptr) PoisonTickPl(unit);
        }
        break;
    case ACTION_CAST:
        StepCast(unit);
        break;
    case ACTION_SPELL_STRUCK:
        StepSpellStruck(*unit, dt);
        break;
    case ACTION_DYING:
        if (unit->frame < 5) break;
        // Position and type are read for the corpse before LeaveBattle takes the unit out of the
        // list.
        if (gBattleEffects != nullptr)
            gBattleEffects->AddCorpse(static_cast<int32_t>(unit->x), static_cast<int32_t>(unit->y), unit->type);
        TraceUnit("death", *unit);
        LeaveBattle(unit);
        return false;
    case ACTION_LEAVE:
        LeaveBattle(unit);  // no corpse
        return false;
    case ACTION_SKILL_START:
        unit->frame = 0;
        // The frame stays at 0 until the zoom is held. LoadSkillSprite then switches to
        // ACTION_SKILL, so the loading and the preview happen once per special attack.
        if (gZoomState == ZOOM_HELD) {
            LoadSkillSprite(unit, skillSprite);
            // The preview returns the damage without touching the target's HP; StepSkillHit only
            // displays this value.
            skillDamage = ResolveAttackPlEn(unit, enemyTarget, ATTACK_SKILL_PREVIEW);
        }
        break;
    case ACTION_SKILL:
        StepSkillHit(unit);
        break;
    default:
        break;
    }
    return true;
}

// Takes back the unit's mark on its tile while its col and row can still be read, then removes it,
// and checks for the end of the stage last, with the unit already out.
void AllyUnitGroup::LeaveBattle(LPPLNODE unit) {
    MarkOccupied(unit->col, unit->row, -OCCUPY_ALLY);
    RemoveUnit(unit);
    CheckStageEnd();
}

void AllyUnitGroup::StepWeaponAttack(LPPLNODE unit) {
    const CharacterRecord& character = CharacterOf(*unit);
    // The action's number doubles as the AttackKind. ResolveWeapon accepts only the ordered,
    // counter and computer kinds and does nothing for others.
    const int8_t kind = static_cast<int8_t>(unit->action);
    CentreCameraOn(unit->x, unit->y, combat::SpriteHeight(*unit));

    // The swing lands: an arrow flies, anyone else strikes at once.
    auto swing = [&](int32_t tcol, int32_t trow, auto resolve) {
        if (character.attackPattern == PATTERN_BOW) {
            if (gBattleEffects != nullptr) gBattleEffects->LaunchArrow(unit->col, unit->row, tcol, trow, 0);
        } else {
            Spawn(static_cast<int32_t>(unit->x), static_cast<int32_t>(unit->y), unit->facing,
                  unit->attackVariant == ATTACK_VARIANT_A ? character.hitEffectA : character.hitEffectB);
            PlayUnitSound(character.attackSound);
            resolve();
        }
    };
    const bool spear = character.attackPattern == PATTERN_SPEAR;
    // Each swing lands once, after frame 4. swingDone blocks a repeat in later frames of the same
    // swing, and after the last swing the cleared target does so.
    if (enemyTarget != nullptr && unit->frame > 4 && unit->swingDone == 0) {
        LPENNODE const target = enemyTarget;
        swing(target->col, target->row, [&] { ResolveAttackPlEn(unit, target, kind); });
        int32_t col = 0;
        int32_t row = 0;
        // A spear also strikes the tile behind the target. The enemy list is searched only when
        // that tile's grid value is 11 to 19.
        if (spear && gEnemyUnitGroup != nullptr && unitskill::BehindTarget(*unit, target->col, target->row, col, row)) {
            const int8_t cell = gStageMap->mapGrid[row][col];
            if (cell > 10 && cell < 20) {
                for (LPENNODE e : gEnemyUnitGroup->units)
                    if (e->col == col && e->row == row) ResolveAttackPlEn(unit, e, kind);
            }
        }
        // With hitCount 2 and hitIndex 1 the target is kept for another swing; at hitIndex 2 it is
        // dropped. A kill sets hitIndex to hitCount, which drops the target early.
        if (unit->hitCount > unit->hitIndex) {
            unit->swingDone = 1;
        } else {
            enemyTarget = nullptr;
        }
    } else if (friendTarget != nullptr && unit->frame > 4 && unit->swingDone == 0 &&
               unit->action == ACTION_AI_ATTACK) {
        LPPLNODE const target = friendTarget;
        swing(target->col, target->row, [&] { ResolveAttackPlPl(unit, target, kind); });
        int32_t col = 0;
        int32_t row = 0;
        // Here each grid value above 10 qualifies, and party, allies and enemies are all searched,
        // so the second blow can fall on either side.
        if (spear && unitskill::BehindTarget(*unit, target->col, target->row, col, row) && gStageMap->mapGrid[row][col] > 10) {
            const auto strikeFriends = [&](OwningList<PLNODE>& list) {
                for (LPPLNODE m : list)
                    if (m->col == col && m->row == row) ResolveAttackPlPl(unit, m, kind);
            };
            if (gPartyUnitGroup != nullptr) strikeFriends(gPartyUnitGroup->units);
            strikeFriends(units);
            if (gEnemyUnitGroup != nullptr) {
                for (LPENNODE e : gEnemyUnitGroup->units)
                    if (e->col == col && e->row == row) ResolveAttackPlEn(unit, e, kind);
            }
        }
        if (unit->hitCount > unit->hitIndex) {
            unit->swingDone = 1;
        } else {
            friendTarget = nullptr;
        }
    }

    // The attack is over only at frame 8 and once EndOfSwing reports no further swing. Until then
    // the unit keeps its action and its turn.
    if (unit->frame < 8 || !EndOfSwing(*unit)) return;
    unit->action = ACTION_IDLE;
    current = nullptr;
    PoisonTickPl(unit);
}

void AllyUnitGroup::StepCast(LPPLNODE unit) {
    if (!StepCasting(*unit)) return;
    unit->action = ACTION_IDLE;
    if (current == unit) current = nullptr;
    PoisonTickPl(unit);
    CheckStageEnd();
}

void AllyUnitGroup::StepSkillHit(LPPLNODE unit) {
    skillSprite = unitskill::SkillRowOf(skillId, skillSprite);
    const SkillHitRow& row = unitskill::SkillHitRowOf(skillSprite);
    LPENNODE const target = enemyTarget;
    // Each blow shows a fifth of the previewed damage, rounded down: 503 gives 100 per blow. These
    // numbers do not change HP.
    unitskill::StepSkillHitEffects(
        *unit, target, row, [&] { return static_cast<uint32_t>(skillDamage) / ALLY_SKILL_SHARES; },
        [](const auto& t) { return CharSpriteHeight(t.type); });
    if (!unitskill::SkillAnimationDone(*unit)) return;
    gZoomState = ZOOM_OUT;
    // The HP loss is applied here, once, after the animation. The damage is computed anew, so a
    // result of zero or less is rolled again and may differ from the preview.
    ResolveAttackPlEn(unit, target, ATTACK_SKILL);
    enemyTarget = nullptr;
    unitskill::EndSkillAnimation(*unit, ACTION_IDLE);
    skillId = 0;
    if (current == unit) current = nullptr;
    HoldBattle(1000);
    CheckStageEnd();
    PoisonTickPl(unit);
}

void AllyUnitGroup::LoadSkillSprite(LPPLNODE unit, int32_t sprite) {
    if (unit == nullptr) return;
    // The sprite actually loaded is stored, since it may differ from the one asked for.
    skillSprite = unitskill::LoadSkillAnimation(*unit, sprite);
    unit->action = ACTION_SKILL;
}

void AllyUnitGroup::StartTurn(LPPLNODE unit) {
    current = unit;
    // Marked before the status is looked at, so a unit that cannot act still uses up its turn and
    // the phase can end.
    unit->allyActed = 1;
    if (unit->status == STATUS_FREEZE || unit->status == STATUS_PARALYSIS) {
        current = nullptr;
    } else if (unit->status == STATUS_CONFUSION) {
        // The attack is tried only if no move was made. A confused unit that can do neither ends
        // its turn at once.
        if (!ConfusedMove(unit) && !ConfusedAttack(unit)) current = nullptr;
    } else {
        Think(1);
    }
}

// Chooses what follows a walk. A confused unit that finds nothing to attack gives up its turn, but
// only if the turn is its own.
void AllyUnitGroup::EndOfWalkDecision(LPPLNODE unit) {
    if (unit->status == STATUS_CONFUSION) {
        if (!ConfusedAttack(unit) && current == unit) current = nullptr;
    } else {
        Think(0);
    }
}

void AllyUnitGroup::ArriveOnTile(LPPLNODE unit, int32_t oldCol, int32_t oldRow) {
    StageMap* map = gStageMap;
    if (map == nullptr) return;
    // The new tile gains exactly the amount the old one loses, so the marks stay balanced and
    // LeaveBattle can later remove the unit's own share.
    MarkOccupied(unit->col, unit->row, OCCUPY_ALLY);
    MarkOccupied(oldCol, oldRow, -OCCUPY_ALLY);
    const bool flyer = IsFlyer(*unit);
    const auto height = [&] { return combat::SpriteHeight(*unit); };
    switch (unitai::NextWalkStep(*unit, *map, flyer, ACTION_WALK, ACTION_IDLE, height)) {
    case unitai::WalkStep::Continues:
        return;
    case unitai::WalkStep::Blocked:
        EndOfWalkDecision(unit);
        unit->walkCounter = 0;
        // A confused unit swings whether or not it found a target.
        if (unit->status == STATUS_CONFUSION) unit->action = ACTION_AI_ATTACK;
        return;
    case unitai::WalkStep::Ended:
        break;
    }
    unitai::EndWalk(*unit, ACTION_IDLE);
    if (flyer) {
        // A flyer must come down first; its decision and poison tick wait until the landing is
        // finished in StepAction.
        unit->action = ACTION_LAND;
    } else {
        EndOfWalkDecision(unit);
        if (current == nullptr) PoisonTickPl(unit);
    }
    // Tested last so that leaving replaces whatever action the landing or the decision has just
    // set. The arrival is counted before the stage check, and the unit itself is removed when
    // StepAction next sees ACTION_LEAVE.
    if (IsEscortType(unit->type) && unit->col == unit->goalCol && unit->row == unit->goalRow) {
        unit->action = ACTION_LEAVE;
        ++arrivedCount;
        CheckStageEnd();
    }
}
