// The action handlers of the party's update, one per UnitAction: idle and flourish, walking,
// weapon attacks against enemies and (confused) friends, hit shakes, rising and landing, spells,
// special attacks, items, the choices of the player's commands, and dying.
#include <cstdlib>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/SoundTable.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyChoice.h"
#include "Units/PartyData.h"
#include "Units/PartyUpdateTables.h"
#include "Units/PartyUnitGroup.h"
#include "Units/PlayerSideUnits.h"
#include "Units/UnitMotion.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"

namespace {

using combat::CharacterOf;
using combat::Trunc;

constexpr int32_t kSwingFrames = 8;   // a swing's frames 0..7; it lands after frame 4
constexpr int32_t kDeathFrames = 5;
constexpr int32_t kArcher = 6;        // shoots only in its first variant, strikes in its second, never switches
constexpr int32_t kNoCasterSet = 9;   // casts without a casting sprite
constexpr int32_t kIdleLoop = 4;
constexpr int32_t kChoiceLoop = 4;
constexpr int32_t kFlourishEnd = 6;
constexpr int32_t kFlourishSoundFrame = 2;
constexpr int32_t kUnannouncedSkill = 67;  // starts without an afterimage trail

bool RightClickOrEscape() { return RightClicked() || IsKeyDown(KEY_ESCAPE) != 0; }

// Subtracts the loop length instead of resetting, so the fraction carries over and the pace stays
// even: with a loop of 4, frame 4.3 becomes 0.3.
void WrapFrame(PLNODE& unit, int32_t loop) {
    if (unit.frame >= loop) unit.frame -= loop;
}

// Types 0 to 7 take the even ids 66 to 80, so type 3 gives 72; type 9 has its own id, and other
// types give 0.
int32_t FlourishSound(int32_t type) {
    if (type >= 0 && type <= 7) return 66 + 2 * type;
    return type == 9 ? 84 : 0;
}

void OpenCommandMenu(LPPLNODE unit) {
    if (gBattleMenu != nullptr) gBattleMenu->OpenCommandMenu(unit);
}

// A missing spell manager counts as idle, so a cast ends instead of waiting for it for ever.
bool SpellManagerIdle() { return gMagicEffects == nullptr || gMagicEffects->idle != 0; }

// The tile behind a target one step away (on either axis), which a spear's thrust reaches too.
bool TileBehind(const PLNODE& unit, int32_t tcol, int32_t trow, int32_t& col, int32_t& row) {
    // The tile behind mirrors the member's tile through the target: from column 4 a target in
    // column 5 gives column 6. Callers index the map grid with the result only after a true
    // return, which includes the map bounds test.
    if (std::abs(tcol - unit.col) != 1 && std::abs(trow - unit.row) != 1) return false;
    col = 2 * tcol - unit.col;
    row = 2 * trow - unit.row;
    return gStageMap != nullptr && gStageMap->InMap(col, row);
}

}  // namespace

// Runs one update of the member's current action. The result tells the caller how to go on:
// Removed means the member has left the group and must not be touched again, StopUpdate ends this
// round of updates early.
PartyUnitGroup::After PartyUnitGroup::StepAction(LPPLNODE unit, uint32_t dt) {
    switch (unit->action) {
    case ACTION_IDLE:
        StepIdle(*unit);
        break;
    case ACTION_WALK:
        StepWalkCycle(*unit);
        break;
    case ACTION_ATTACK:
    case ACTION_COUNTER:
    case ACTION_AI_ATTACK:
        StepWeaponAttack(unit);
        break;
    case ACTION_HIT:
    case ACTION_DODGE:
    case ACTION_HIT_COUNTER:
        // When the shake is over, a member that was hit with a counter due goes straight into its
        // counter swing; the others return to idle.
        if (StepHitShake(*unit, dt, CharacterOf(unit->type).hurtSound, ACTION_DODGE))
            unit->action = unit->action == ACTION_HIT_COUNTER ? ACTION_COUNTER : ACTION_IDLE;
        break;
    case ACTION_RISE:
        if (StepHeight(*unit, 0.1 * dt, true)) unit->action = ACTION_WALK;
        WrapFrame(*unit, 2);
        break;
    case ACTION_LAND:
        if (StepHeight(*unit, 0.1 * dt, false)) {
            // Idle is set before AfterMove, so an action that AfterMove gives the member is not
            // overwritten.
            unit->action = ACTION_IDLE;
            AfterMove(unit);
        }
        WrapFrame(*unit, 2);
        break;
    case ACTION_CAST:
        StepCast(unit);
        break;
    case ACTION_SPELL_STRUCK:
        StepSpellStruck(*unit, dt);
        break;
    case ACTION_DYING:
        return StepDying(unit);
    case ACTION_SKILL:
        StepSkill(unit);
        break;
    case ACTION_SKILL_START:
        StepSkillStart(unit);
        break;
    case ACTION_CAST_MOTION:
        StepCastMotion(unit);
        break;
    case ACTION_ITEM_USED:
        // The item command's sparkle has started (a stage without battle effects has none to wait for).
        if (gBattleEffects == nullptr || gBattleEffects->itemEffectPending != 0) {
            unit->action = ACTION_IDLE;
            unit->actionTimer = 0;
            selected = nullptr;
            CloseAction(unit);
        }
        WrapFrame(*unit, kChoiceLoop);
        break;
    case ACTION_CHOOSE_FACING:
        // The facing itself is chosen by the drawing; a cancel reopens the command menu.
        if (RightClickOrEscape() && PickAttackTarget(unit, ACTION_IDLE) == 0) OpenCommandMenu(unit);
        WrapFrame(*unit, kChoiceLoop);
        break;
    case ACTION_CHOOSE_ITEM_TARGET:
        if (ClickOrCancel() && UseItem(unit, ACTION_ITEM_USED) == 0) OpenCommandMenu(unit);
        WrapFrame(*unit, kChoiceLoop);
        break;
    case ACTION_CHOOSE_TARGET:
        return StepChooseTarget(unit);
    case ACTION_CHOOSE_SPELL_TARGET:
        StepChooseSpellTarget(unit);
        break;
    case ACTION_FLOURISH: {
        const int32_t f = Trunc(unit->frame);
        // Requested once as the flourish reaches the frame, where a request each update is
        // left to the sound layer.
        if (f == kFlourishSoundFrame && Trunc(unit->prevFrame) != kFlourishSoundFrame)
            PlayUnitSound(FlourishSound(unit->type));
        if (unit->frame >= kFlourishEnd) {
            unit->frame = 0;
            unit->action = ACTION_IDLE;
        }
        break;
    }
    default:
        break;
    }
    return After::Continue;
}

// The idle count runs only while it is not zero, and goes up each time the animation enters a
// higher whole frame. From 1, four such steps reach 5 and start the flourish; the count then
// returns to 0 and rests until it is set again.
void PartyUnitGroup::StepIdle(PLNODE& unit) {
    if (Trunc(unit.frame) > Trunc(unit.prevFrame) && unit.idleCount != 0) {
        ++unit.idleCount;
        if (unit.idleCount == 5) {
            unit.idleCount = 0;
            unit.action = ACTION_FLOURISH;
        }
    }
    // The loop is closed after the count, so the step from frame 3 to 4 is counted as well.
    if (unit.frame >= kIdleLoop) unit.frame = 0;
}

// A swing has two moments: it lands once after frame 4 and ends at frame 8. hitIndex and hitCount
// give the repeats, so a hitCount of 1 with hitIndex at 0 makes two swings.
void PartyUnitGroup::StepWeaponAttack(LPPLNODE unit) {
    const CharacterRecord& character = CharacterOf(unit->type);
    const auto kind = static_cast<int8_t>(unit->action);
    CentreCameraOn(unit->x, unit->y, combat::SpriteHeight(*unit));

    // The swing lands on the target's tile: a bow's arrow flies (and resolves on arrival), any
    // other weapon shows its spark, sounds and strikes at once.
    auto swing = [&](int32_t tcol, int32_t trow, auto strike) {
        const bool variantB = unit->attackVariant == ATTACK_VARIANT_B;
        // An archer in its second variant falls through to the direct strike although its pattern
        // is the bow.
        if (character.attackPattern == PATTERN_BOW && !(unit->type == kArcher && variantB)) {
            if (gBattleEffects != nullptr) gBattleEffects->LaunchArrow(unit->col, unit->row, tcol, trow, 0);
            return;
        }
        if (!variantB) {
            // The archer's second variant is left without a spark but still sounds and strikes.
            combat::SpawnAt(*unit, unit->facing, character.hitEffectA);
        } else if (unit->type != kArcher) {
            combat::SpawnAt(*unit, unit->facing, character.hitEffectB);
        }
        PlayUnitSound(character.attackSound);
        strike();
    };

    // The frame stays above 4 for several updates, so swingDone is what keeps one swing from
    // landing again.
    if (enemyTarget != nullptr && unit->frame > 4 && unit->swingDone == 0) {
        LPENNODE const target = enemyTarget;
        swing(target->col, target->row, [&] { ResolveAttackPlEn(unit, target, kind); });
        int32_t col = 0;
        int32_t row = 0;
        // A spear also resolves against an enemy on the tile behind, with the same attack kind as
        // the first hit.
        if (character.attackPattern == PATTERN_SPEAR && TileBehind(*unit, target->col, target->row, col, row)) {
            const int8_t cell = gStageMap->mapGrid[row][col];
            if (cell > OCCUPY_ENEMY && cell < OCCUPY_PARTY && gEnemyUnitGroup != nullptr) {
                for (LPENNODE e : gEnemyUnitGroup->units)
                    if (e->col == col && e->row == row) ResolveAttackPlEn(unit, e, kind);
            }
        }
        // With swings left, the target is kept and only this swing is marked as done. After the
        // last one the target is dropped, which also stops a second landing before frame 8.
        if (unit->hitIndex < unit->hitCount) {
            unit->swingDone = 1;
        } else {
            enemyTarget = nullptr;
        }
    } else if (unit->action == ACTION_AI_ATTACK && enemyTarget == nullptr && friendTarget != nullptr &&
               unit->frame > 4 && unit->swingDone == 0) {
        // A friend is struck only in the AI attack, and only while no enemy is targeted.
        LPPLNODE const target = friendTarget;
        swing(target->col, target->row, [&] { ResolveAttackPlPl(unit, target, kind); });
        int32_t col = 0;
        int32_t row = 0;
        // Here the tile behind may hold either side, so the occupancy test has no upper bound and
        // both the player's side and the enemies are searched.
        if (character.attackPattern == PATTERN_SPEAR && TileBehind(*unit, target->col, target->row, col, row) &&
            gStageMap->mapGrid[row][col] > OCCUPY_ENEMY) {
            ForEachPlayerSideUnit([&](LPPLNODE m, bool) {
                if (m->col == col && m->row == row) ResolveAttackPlPl(unit, m, kind);
            });
            if (gEnemyUnitGroup != nullptr) {
                for (LPENNODE e : gEnemyUnitGroup->units)
                    if (e->col == col && e->row == row) ResolveAttackPlEn(unit, e, kind);
            }
        }
        if (unit->hitIndex < unit->hitCount) {
            unit->swingDone = 1;
        } else {
            friendTarget = nullptr;
        }
    }

    if (unit->frame < kSwingFrames) return;
    unit->frame = 0;
    // A further swing starts from frame 0 with swingDone cleared, and the action stays as it is.
    if (unit->hitIndex < unit->hitCount) {
        ++unit->hitIndex;
        unit->swingDone = 0;
        // The archer keeps its variant because that decides between shooting and striking.
        if (unit->type != kArcher) {
            // The two rolls follow each other, so a change to B can be undone at once. With even
            // rolls, A becomes B in 4 of 10 cases and half of those turn back, leaving 2 in 10; B
            // becomes A in 5 of 10.
            if (unit->attackVariant == ATTACK_VARIANT_A && Rand() % 10 > 5) unit->attackVariant = ATTACK_VARIANT_B;
            if (unit->attackVariant == ATTACK_VARIANT_B && Rand() % 10 < 5) unit->attackVariant = ATTACK_VARIANT_A;
        }
        return;
    }
    unit->swingDone = 0;
    // Only an attack the player ordered collects treasure and takes the poison tick here; counters
    // and AI attacks skip both.
    if (unit->action == ACTION_ATTACK) {
        PickUpTreasure(unit);
        PoisonTickPl(unit);
    }
    unit->action = ACTION_IDLE;
    selected = nullptr;
    CheckStageEnd();
}

// Casting without a sprite set follows castState: CAST_DONE hands over to the spell and sets
// CAST_SPELL, and an idle spell manager then ends the action. The two tests exclude each other, so
// the manager is first asked in a later update than the one that called Cast.
void PartyUnitGroup::StepCast(LPPLNODE unit) {
    if (gBattleEffects == nullptr) return;
    BattleEffects& effects = *gBattleEffects;
    // The frame is pinned by the state rather than by time: 0 before the spell and 1 while it
    // plays, which PoseOf draws as frames 19 and 20 of the facing block.
    unit->frame = effects.castState == CAST_SPELL ? 1 : 0;
    if (effects.castState == CAST_DONE) {
        effects.castState = CAST_SPELL;
        if (gMagicEffects != nullptr) gMagicEffects->Cast(0, 0);
    } else if (effects.castState == CAST_SPELL && SpellManagerIdle()) {
        effects.castState = CAST_IDLE;
        unit->frame = 0;
        unit->action = ACTION_IDLE;
        if (selected == unit) selected = nullptr;
        CloseAction(unit);
    }
}

PartyUnitGroup::After PartyUnitGroup::StepDying(LPPLNODE unit) {
    if (unit->frame < kDeathFrames) return After::Continue;
    // The menu's pointer has to go before the member is removed, or it would still refer to a
    // member that is gone.
    if (gBattleMenu != nullptr && gBattleMenu->hoveredAlly == unit) gBattleMenu->hoveredAlly = nullptr;
    // The occupancy is taken off while the member's tile can still be read.
    MarkOccupied(unit->col, unit->row, -OCCUPY_PARTY);
    if (gBattleEffects != nullptr) gBattleEffects->AddCorpse(Trunc(unit->x), Trunc(unit->y), unit->type);
    WriteBackToRoster(unit);
    TraceUnit("death", *unit);
    // Everything that reads the member comes before this call; the stage test after it sees the
    // group without the member.
    RemoveUnit(unit);
    CheckStageEnd();
    return After::Removed;
}

// The frame effects run in every update, including the one that ends the attack, so PerformSkill
// sees the last frame before the target is cleared.
void PartyUnitGroup::StepSkill(LPPLNODE unit) {
    PerformSkill(unit, enemyTarget);
    if (unit->frame < SkillFrameCount()) return;
    ResetTrail(unit, 0);
    if (IsZoomSkill(skillCommand)) gZoomState = ZOOM_OUT;
    // Attacks that resolve themselves get no closing hit here, which would otherwise be added to
    // their own.
    if (!IsSelfResolvingSkill(skillCommand)) ResolveAttackPlEn(unit, enemyTarget, ATTACK_SKILL);
    enemyTarget = nullptr;
    unit->frame = 0;
    unit->action = ACTION_IDLE;
    unit->actionTimer = 0;
    unit->shakeStep = 0;
    // Cleared only after the zoom and resolution tests above, which still need the attack's id.
    skillCommand = 0;
    DeleteSurface(skillSprites);
    if (selected == unit) selected = nullptr;
    CloseAction(unit);
}

void PartyUnitGroup::StepSkillStart(LPPLNODE unit) {
    unit->frame = 0;
    // The announcement is requested once, at the first update of the state (actionTimer holds
    // that it was made), where a request each update is left to the sound layer.
    if (unit->actionTimer == 0) {
        const int32_t sound = AnnounceSoundOf(unit->type);
        if (sound != 0) PlayUnitSound(sound);
        unit->actionTimer = 1;
    }
    // A zooming attack waits in this state until the zoom is held; the frame stays at 0 meanwhile,
    // and the trail starts only once the wait is over.
    if (IsZoomSkill(skillCommand)) {
        if (gZoomState != ZOOM_HELD) return;
        ResetTrail(unit, 1);
    } else if (skillCommand != kUnannouncedSkill) {
        ResetTrail(unit, 1);
    }
    // The timer is released so that the next announcement can sound. LoadSkillSprite then sets the
    // following action, which ends this state.
    unit->actionTimer = 0;
    LoadSkillSprite(unit, skillCommand);
}

// The counterpart of StepCast for members with a casting sprite set. The spell starts only when
// the motion has played out and castState is CAST_DONE, whichever comes later.
void PartyUnitGroup::StepCastMotion(LPPLNODE unit) {
    if (gBattleEffects == nullptr) return;
    BattleEffects& effects = *gBattleEffects;
    const int32_t frames = SkillFrameCount();
    if (effects.castState == CAST_SPELL) {
        if (SpellManagerIdle()) {
            effects.castState = CAST_IDLE;
            unit->frame = 0;
            unit->action = ACTION_IDLE;
            DeleteSurface(skillSprites);
            if (selected == unit) selected = nullptr;
            CloseAction(unit);
        } else {
            // With 6 frames this holds frame 5; an empty set holds 0 rather than -1.
            unit->frame = frames > 0 ? frames - 1 : 0;  // held on the last frame while the spell plays
        }
    } else if (unit->frame >= frames && effects.castState == CAST_DONE) {
        unit->frame = 0;
        effects.castState = CAST_SPELL;
        if (gMagicEffects != nullptr) gMagicEffects->Cast(0, 0);
    }
}

PartyUnitGroup::After PartyUnitGroup::StepChooseTarget(LPPLNODE unit) {
    After after = After::Continue;
    if (ClickOrCancel()) {
        // A skillCommand of 0 means an ordinary weapon attack is being aimed; other values name
        // the special attack.
        if (skillCommand == 0) {
            if (PickAttackTarget(unit, ACTION_ATTACK) == 0) {
                if (gStageMap != nullptr) gStageMap->previewAtCursor = 1;
                OpenCommandMenu(unit);
            } else if (unit->action == ACTION_ATTACK && enemyTarget != nullptr) {
                PrepareAttackPlEn(unit, enemyTarget, ATTACK_ORDERED);
            }
        } else if (PickSkillTarget(unit, skillCommand, ACTION_SKILL) == 0) {
            OpenCommandMenu(unit);
            if (gStageMap != nullptr) gStageMap->previewAtCursor = 1;
            // Left set, it would turn the next target choice into one for this special attack.
            skillCommand = 0;
        } else if (unit->action == ACTION_SKILL) {
            const MagicRecord* skill = FindMagic(skillCommand);
            // The cost is paid as soon as the target is accepted, before the announcement and the
            // animation.
            if (skill != nullptr) unit->mp = combat::AddClamped(unit->mp, -static_cast<int64_t>(skill->mpCost));
            unit->frame = 0;
            skillSpriteNumber = skillCommand - 49;
            if (IsZoomSkill(skillCommand)) ZoomAt(Trunc(unit->x), Trunc(unit->y));
            // Resolved once as a preview before anything plays; StepSkill does the real resolution
            // at the end, unless the attack resolves itself.
            lastDamage = ResolveAttackPlEn(unit, enemyTarget, ATTACK_SKILL_PREVIEW);
            // Replaces the ACTION_SKILL that the target choice set, so that the announcement and
            // any zoom come before the sprite set is loaded.
            unit->action = ACTION_SKILL_START;
            after = After::StopUpdate;  // the later members and the phase test wait a frame
        }
    }
    if (after == After::Continue) WrapFrame(*unit, kChoiceLoop);
    return after;
}

void PartyUnitGroup::StepChooseSpellTarget(LPPLNODE unit) {
    if (ClickOrCancel() && gMagicEffects != nullptr) {
        if (!gMagicEffects->PickTargetByCursor(unit)) {
            OpenCommandMenu(unit);
        } else if (unit->action == ACTION_CAST) {
            const MagicRecord* spell = FindMagic(gMagicEffects->spellId);
            // While this is 1, PoseOf hides the casting member.
            if (gMagicEffects->snapshotFilter != 0) gSpellSnapshotPending = 1;
            PlayUnitSound(S_SPELL);
            if (unit->type == 3) PlayUnitSound(71);
            if (unit->type == 4) PlayUnitSound(73);
            if (gBattleEffects != nullptr)
                gBattleEffects->StartSpellAnimation(Trunc(unit->x), Trunc(unit->y), spell != nullptr ? spell->castMotion : 0);
            // Must follow the change to ACTION_CAST, by which LoadSkillSprite recognises a spell.
            // With a caster sprite the member goes on in StepCastMotion, without one it stays in
            // StepCast.
            if (unit->type != kNoCasterSet && spell != nullptr && spell->casterSprite != 0)
                LoadSkillSprite(unit, static_cast<uint8_t>(spell->casterSprite));
        }
    }
    WrapFrame(*unit, kChoiceLoop);
}
