// The per-frame action machine of the enemies: the frame advance, walking from tile to tile,
// weapon swings, hit reactions, rising and landing, casting, special attacks, dying, and in
// the enemy phase the turn of one enemy after another.
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Hardware/SoundTable.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CharSpriteCache.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"
#include "Units/PlayerSideUnits.h"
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

const CharacterRecord& CharacterOf(const ENNODE& unit) { return combat::CharacterOf(unit.type); }

bool IsFlyer(const ENNODE& unit) { return CharacterOf(unit).flyer != 0; }

}  // namespace

// Takes each enemy through one frame in a fixed order: death check, frame advance, movement,
// action step, status icon, turn start, arrival. The action step precedes the turn start, so a
// turn that ends there can let a waiting enemy start in the same pass.
void EnemyUnitGroup::Update() {
    const uint32_t dt = gFrameDelta;
    int32_t count = 0;
    int32_t notActed = 0;
    for (LPENNODE unit : units) {
        // Repeated on each frame while hp is below 1: the frame number is left alone so the death
        // animation runs on, and current is cleared so that no turn waits for a dying unit.
        if (unit->hp < 1) {
            current = nullptr;
            unit->action = IsBossType(unit->type) ? ACT_BOSS_DYING : ACT_DYING;
        }
        unit->prevFrame = unit->frame;
        switch (unit->action) {
        case ACT_ATTACK: case ACT_COUNTER: case ACT_CONFUSED_ATTACK: case ACT_SKILL_HIT:
            unit->frame += 0.008 * CappedDelta(dt);
            break;
        case ACT_DYING: {
            const int32_t f = static_cast<int32_t>(unit->frame);
            // Frames 0 and 4 are held three times as long as the others: 1 / 0.002 is 500 units of
            // delta, against about 167.
            unit->frame += (f == 0 || f == 4 ? 0.002 : 0.006) * CappedDelta(dt);
            break;
        }
        default:
            unit->frame += unit->frameRate * dt;
            break;
        }
        int32_t oldCol = 0;
        int32_t oldRow = 0;
        const bool arrived = MoveAlongVelocity(*unit, UnitSpeedUpHeld() ? 5.0 : 1.5, dt, oldCol, oldRow);
        // False means the unit has been freed, so nothing below may touch it and it is not
        // counted.
        if (!StepAction(unit, dt)) continue;
        StepStatusIcon(*unit, dt);
        // current admits one enemy at a time. StartTurn sets acted before the count below, so an
        // enemy just started no longer counts as waiting.
        if (gTurnPhase == PHASE_ENEMY && unit->acted == 0 && current == nullptr && gBattleCommand != BCMD_HOLD &&
            gUnitBusy == 0)
            StartTurn(unit);
        if (arrived) ArriveOnTile(unit, oldCol, oldRow);
        ++count;
        if (unit->acted == 0) ++notActed;
    }
    // count keeps an empty list from ending the phase here; current holds the phase open while the
    // last enemy, already marked as acted, is still busy with its turn.
    if (notActed == 0 && count > 0 && current == nullptr && gTurnPhase == PHASE_ENEMY && gUnitBusy == 0)
        CheckPhaseEnd();
}

bool EnemyUnitGroup::StepAction(LPENNODE unit, uint32_t dt) {
    const CharacterRecord& character = CharacterOf(*unit);
    switch (unit->action) {
    case ACT_IDLE:
        if (!IsBossType(unit->type) && unit->frame >= 4) unit->frame = 0;
        break;
    case ACT_WALK:
        if (StepWalkCycle(*unit)) PlayUnitSound(character.stepSound);
        break;
    case ACT_ATTACK: case ACT_COUNTER: case ACT_CONFUSED_ATTACK:
        StepWeaponAttack(unit);
        break;
    case ACT_HIT: case ACT_GUARD: case ACT_HIT_COUNTER:
        if (IsBossType(unit->type)) {
            unit->action = ACT_BOSS_HIT;
        } else if (StepHitShake(*unit, dt, character.hurtSound, ACT_GUARD)) {
            unit->action = unit->action == ACT_HIT_COUNTER ? ACT_COUNTER : ACT_IDLE;
        }
        break;
    case ACT_RISE:
        if (StepLift(*unit, dt, true)) unit->action = ACT_WALK;
        break;
    case ACT_LAND:
        if (StepLift(*unit, dt, false)) {
            // Idle is set before the decision, since an action chosen there would otherwise be
            // overwritten.
            unit->action = ACT_IDLE;
            EndOfWalkDecision(unit);
            // Poison ticks now only if the decision closed the turn; after an attack or a cast the
            // end of that action ticks it.
            if (current == nullptr) PoisonTickEn(unit);
        }
        break;
    case ACT_CAST:
        StepCast(unit);
        break;
    case ACT_SPELL_STRUCK:
        StepSpellStruck(*unit, dt);
        break;
    case ACT_DYING: case ACT_BOSS_DYING: {
        const bool boss = IsBossType(unit->type);
        if (unit->action == ACT_DYING && boss) {
            unit->action = ACT_BOSS_DYING;
            break;
        }
        if (unit->frame < (boss ? 3 : 5)) break;
        // The mark must come off while col and row can still be read, because DismissUnit frees
        // the unit and leaves the map grid alone.
        MarkOccupied(unit->col, unit->row, -OCCUPY_ENEMY);
        if (!boss && gBattleEffects != nullptr)
            gBattleEffects->AddCorpse(static_cast<int32_t>(unit->x), static_cast<int32_t>(unit->y), unit->type);
        TraceUnit("death", *unit);
        DismissUnit(unit);
        CheckStageEnd();
        return false;
    }
    case ACT_SKILL_START:
        // The frame stays at 0 until the zoom is held; LoadSkillSprite then moves the unit on to
        // ACT_SKILL_HIT, so the damage is worked out once.
        unit->frame = 0;
        if (unit->type == 1) PlayUnitSound(67);
        if (unit->type == 2) PlayUnitSound(69);
        if (unit->type == 5) PlayUnitSound(75);
        if (gZoomState == ZOOM_HELD) {
            LoadSkillSprite(unit, skillSprite);
            skillDamage = ResolveSkillEnPl(unit, playerTarget, ATTACK_SKILL_PREVIEW);
        }
        break;
    case ACT_SKILL_HIT:
        StepSkillHit(unit);
        break;
    default:
        break;  // the boss states are run by BossAttack
    }
    return true;
}

// Lands the blow once the frame passes 4 and ends the swing from frame 8 on. playerTarget is
// served first; enemyTarget counts only for a confused attack with no playerTarget set. hitApplied
// or the cleared target keeps one swing from landing again on the frames between.
void EnemyUnitGroup::StepWeaponAttack(LPENNODE unit) {
    const CharacterRecord& character = CharacterOf(*unit);
    const int8_t kind = static_cast<int8_t>(unit->action);
    CentreCameraOn(unit->x, unit->y, CharSpriteHeight(unit->type));

    // The swing lands: an arrow flies, anyone else strikes at once.
    auto swing = [&](int32_t tcol, int32_t trow, auto resolve) {
        // For a bow the resolve callback is not run here, only the launch; the others show the
        // effect, play the sound and resolve the damage in this frame.
        if (character.attackPattern == PATTERN_BOW) {
            if (gBattleEffects != nullptr) gBattleEffects->LaunchArrow(unit->col, unit->row, tcol, trow, 0);
        } else {
            Spawn(static_cast<int32_t>(unit->x), static_cast<int32_t>(unit->y), unit->facing,
                  unit->attackVariant == ATTACK_VARIANT_A ? character.hitEffectA : character.hitEffectB);
            PlayUnitSound(character.attackSound);
            resolve();
        }
    };
    if (playerTarget != nullptr && unit->frame > 4 && unit->hitApplied == 0) {
        LPPLNODE const target = playerTarget;
        swing(target->col, target->row, [&] { ResolveAttackEnPl(unit, target, kind); });
        int32_t col = 0;
        int32_t row = 0;
        // A spear also strikes the tile behind the target. BehindTarget must come first, as it
        // fills the col and row that index the grid. Only party members are hit there; allied
        // units are passed over.
        if (character.attackPattern == PATTERN_SPEAR && unitskill::BehindTarget(*unit, target->col, target->row, col, row) &&
            gStageMap->mapGrid[row][col] > 20) {
            ForEachPlayerSideUnit([&](LPPLNODE m, bool member) {
                if (member && m->col == col && m->row == row) ResolveAttackEnPl(unit, m, kind);
            });
        }
        // With swingCount 2 and swingNo 1 the target is kept for another swing; with swingNo 2 it
        // is dropped, which also stops further hits.
        if (unit->swingCount > unit->swingNo) {
            unit->hitApplied = 1;
        } else {
            playerTarget = nullptr;
        }
    } else if (enemyTarget != nullptr && unit->frame > 4 && unit->hitApplied == 0 &&
               unit->action == ACT_CONFUSED_ATTACK) {
        LPENNODE const target = enemyTarget;
        swing(target->col, target->row, [&] { ResolveAttackEnEn(unit, target, kind); });
        int32_t col = 0;
        int32_t row = 0;
        // In confusion the spear hits whoever stands behind the target, be it party member, allied
        // unit or enemy, hence the lower grid threshold.
        if (character.attackPattern == PATTERN_SPEAR && unitskill::BehindTarget(*unit, target->col, target->row, col, row) &&
            gStageMap->mapGrid[row][col] > 10) {
            ForEachPlayerSideUnit([&](LPPLNODE m, bool) {
                if (m->col == col && m->row == row) ResolveAttackEnPl(unit, m, kind);
            });
            for (LPENNODE e : units)
                if (e->col == col && e->row == row) ResolveAttackEnEn(unit, e, kind);
        }
        if (unit->swingCount > unit->swingNo) {
            unit->hitApplied = 1;
        } else {
            enemyTarget = nullptr;
        }
    }

    if (unit->frame < 8 || !EndOfSwing(*unit)) return;
    unit->action = ACT_IDLE;
    current = nullptr;
    PoisonTickEn(unit);
}

void EnemyUnitGroup::StepCast(LPENNODE unit) {
    if (!StepCasting(*unit)) return;
    unit->action = ACT_IDLE;
    if (current == unit) current = nullptr;
    PoisonTickEn(unit);
}

void EnemyUnitGroup::StepSkillHit(LPENNODE unit) {
    skillSprite = unitskill::SkillRowOf(skillId, skillSprite);
    const SkillHitRow& row = unitskill::SkillHitRowOf(skillSprite);
    LPPLNODE const target = playerTarget;
    // The total is split by whole division: 100 over 3 hits gives 33 each and the remainder is
    // dropped. These shares come from the preview; ResolveSkillEnPl settles the skill after the
    // animation.
    unitskill::StepSkillHitEffects(
        *unit, target, row, [&] { return static_cast<uint32_t>(skillDamage) / static_cast<uint32_t>(row.hitCount); },
        [](const auto& t) { return combat::SpriteHeight(t); });
    if (!unitskill::SkillAnimationDone(*unit)) return;
    gZoomState = ZOOM_OUT;
    ResolveSkillEnPl(unit, target, ATTACK_SKILL);
    playerTarget = nullptr;
    unitskill::EndSkillAnimation(*unit, ACT_IDLE);
    skillId = 0;
    if (current == unit) current = nullptr;
    HoldBattle(1000);
    CheckStageEnd();
    PoisonTickEn(unit);
}

void EnemyUnitGroup::LoadSkillSprite(LPENNODE unit, int32_t sprite) {
    if (unit == nullptr) return;
    skillSprite = unitskill::LoadSkillAnimation(*unit, sprite);
    unit->action = ACT_SKILL_HIT;
}

void EnemyUnitGroup::StartTurn(LPENNODE unit) {
    current = unit;
    // Marked before any decision, so a turn that ends at once is not started again.
    unit->acted = 1;
    if (unit->status == STATUS_FREEZE || unit->status == STATUS_PARALYSIS) {
        // Giving up the turn at once lets the next enemy start in the same pass of Update.
        current = nullptr;
    } else if (unit->status == STATUS_CONFUSION) {
        if (!ConfusedMove(unit) && !ConfusedAttack(unit) && current == unit) current = nullptr;
    } else {
        Think(1);
    }
}

// A confused enemy gets no second walk: it attacks from where it stands or ends its turn.
void EnemyUnitGroup::EndOfWalkDecision(LPENNODE unit) {
    if (unit->status == STATUS_CONFUSION) {
        if (!ConfusedAttack(unit) && current == unit) current = nullptr;
    } else {
        Think(0);
    }
}

void EnemyUnitGroup::ArriveOnTile(LPENNODE unit, int32_t oldCol, int32_t oldRow) {
    StageMap* map = gStageMap;
    if (map == nullptr) return;
    MarkOccupied(unit->col, unit->row, OCCUPY_ENEMY);
    MarkOccupied(oldCol, oldRow, -OCCUPY_ENEMY);
    const bool flyer = IsFlyer(*unit);
    const auto height = [&] { return CharSpriteHeight(unit->type); };
    switch (unitai::NextWalkStep(*unit, *map, flyer, ACT_WALK, ACT_IDLE, height)) {
    case unitai::WalkStep::Continues:
        return;
    case unitai::WalkStep::Blocked:
        EndOfWalkDecision(unit);
        unit->walkUsed = 0;
        return;
    case unitai::WalkStep::Ended:
        break;
    }
    unitai::EndWalk(*unit, ACT_IDLE);
    // A flyer decides only after touching down, in the ACT_LAND step; a walker decides here.
    if (flyer) {
        unit->action = ACT_LAND;
    } else {
        EndOfWalkDecision(unit);
        if (current == nullptr) PoisonTickEn(unit);
    }
}
