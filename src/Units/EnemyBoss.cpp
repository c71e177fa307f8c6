// The three bosses: their decision (a spell or the area attack) and, run from the group's draw,
// their own animation, the area attack's strike and flames, the spell hand-over and the struck
// pose.
#include <algorithm>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/SoundTable.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Units/AttackResolution.h"
#include "Units/BossTables.h"
#include "Units/CharSpriteCache.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"
#include "Units/UnitOverlay.h"

namespace {

// The pattern cells a scan visits: as many as the boss's record gives, never the end cell or
// anything past the boss's ten.
template <class Fn>
void ForEachPatternCell(int boss, Fn visit) {
    const int cells = std::clamp(BossRecordTable[boss].patternCells, 0, BOSS_PATTERN_CELLS);
    for (int i = 0; i < cells; ++i) {
        const BossPatternCell& cell = BossPatternTable[boss][i];
        if (cell.dx == BOSS_PATTERN_END) break;
        visit(cell);
    }
}

}  // namespace

// Choices 1 and 2 are the spells in skill slots 0 and 1, 3 is the area attack and 0 is no action.
// True means that an action has begun; on false, Think ends the turn.
bool EnemyUnitGroup::ChooseBossAction(LPENNODE unit) {
    if (unit == nullptr) return false;
    const int boss = BossNumberOf(unit->type);
    if (boss < 0) return false;
    bool targetInPattern = false;
    ForEachPatternCell(boss, [&](const BossPatternCell& cell) {
        // Written for each cell, occupied or not, so the scan leaves the boss with the facing of
        // the last cell visited.
        unit->facing = static_cast<uint8_t>(cell.facing);
        if (PlayerSideUnitAt(unit->col + cell.dx, unit->row + cell.dy) != nullptr) targetInPattern = true;
    });
    int32_t choice = 0;
    // A boss uses height as a mark that it has decided before.
    if (unit->height == 0) {
        unit->height = 1;  // the first decision is always the first spell
        choice = 1;
    } else {
        // With someone in the pattern the roll is 1 to 3; otherwise it is 0 to 2, which rules out
        // the area attack and leaves one result that does nothing.
        choice = targetInPattern ? Rand() % 3 + 1 : Rand() % 3;
    }
    // The order of these four rules matters, as later ones override earlier ones. Low HP asks for
    // the first spell, but MP below 200 turns that into the area attack. Type 40 never keeps
    // choice 2. Type 105 never keeps choice 3: at 150 MP it is given 3 and then rolls again for 0
    // to 2.
    if (static_cast<int64_t>(unit->hp) * 100 / unit->maxHp < 33) choice = 1;
    if (unit->mp < 200) choice = 3;
    if (unit->type == 40 && choice == 2) choice = 1;
    if (unit->type == 105 && choice == 3) choice = Rand() % 3;

    if (choice == 1 || choice == 2) {
        const int entry = choice - 1;
        // A slot that the boss has not filled gives up the turn instead of reading past its
        // skills.
        if (entry >= unit->skillCount || gMagicEffects == nullptr) return false;
        gMagicEffects->Prepare(static_cast<int8_t>(unit->skills[entry]), unit->col, unit->row);
        CentreCameraOn(unit->x, unit->y, CharSpriteHeight(unit->type));
        unit->action = ACT_BOSS_SPELL;
        return true;
    }
    if (choice == 3) {
        CentreCameraOn(unit->x, unit->y, CharSpriteHeight(unit->type));
        unit->action = ACT_BOSS_AREA;
        unit->facing = 1;  // the area attack's phase
        unit->frame = 0;
        // Shared by the group and restarted here, so that the flames begin at their first picture.
        bossAreaTimer_ = 0;
        if (gMagicEffects != nullptr) {
            gMagicEffects->quakeFilter = 1;
            gMagicEffects->quakePattern = 1;
        }
        return true;
    }
    return false;
}

// Each call moves the boss's action on and then queues its picture. It adds the frame time to its
// timers, so it is to run once per drawn frame for each boss.
void EnemyUnitGroup::BossAttack(LPENNODE unit) {
    if (unit == nullptr || gStageMap == nullptr) return;
    const int boss = BossNumberOf(unit->type);
    if (boss < 0) return;
    const BossRecord& record = BossRecordTable[boss];
    const uint32_t dt = gFrameDelta;
    const StageMap& map = *gStageMap;
    const int32_t f = static_cast<int32_t>(unit->frame);
    int32_t picture = 0;
    bool queued = true;
    switch (unit->action) {
    case ACT_IDLE:
        if (unit->frame >= (boss == 2 ? 8 : 6)) unit->frame = 0;
        picture = static_cast<int32_t>(unit->frame);
        break;
    case ACT_BOSS_AREA: {
        // During the area attack facing holds the phase: 1 before the flames, 2 flames before the
        // strike, 3 flames after it, 4 flames over. After a long frame both tests can pass in the
        // same call.
        if (unit->facing == 1 && unit->frame > record.areaStrikeAfter) unit->facing = 2;
        if (unit->facing == 2 && unit->frame > record.areaHitAfter) {
            PlayUnitSound(unitai::CharacterOf(unit->type).attackSound);
            ForEachPatternCell(boss, [&](const BossPatternCell& cell) {
                // The cell's facing stands in for the phase while the hit is resolved, so the
                // phase has to be set again after the loop. Moving to 3 also keeps the strike from
                // running twice.
                unit->facing = static_cast<uint8_t>(cell.facing);
                LPPLNODE const target = PlayerSideUnitAt(unit->col + cell.dx, unit->row + cell.dy);
                if (target != nullptr) ResolveSkillEnPl(unit, target, ATTACK_ORDERED);
            });
            unit->facing = 3;
        }
        if (unit->facing == 2 || unit->facing == 3) {
            // The flame moves on one picture per 200 of frame time, so the limit of 8 is reached
            // after 1600.
            bossAreaTimer_ += 0.005 * dt;
            const int32_t flame = static_cast<int32_t>(bossAreaTimer_);
            const auto queueFlame = [&](double x, double y, int32_t frame) {
                const int32_t sx = static_cast<int32_t>(x - map.cameraX);
                const int32_t sy = static_cast<int32_t>(y - map.cameraY);
                QueueDraw(DRAW_ADDITIVE, sy + 200, sx, sy, static_cast<uint32_t>(frame), bossSprites);
            };
            if (unit->type == 40) {
                queueFlame(unit->x + 56, unit->y, flame);
                queueFlame(unit->x - 56, unit->y, flame);
                queueFlame(unit->x, unit->y + 48, flame);
                if (bossAreaTimer_ >= 8) {
                    bossAreaTimer_ = 7;
                    unit->facing = 4;
                }
            } else if (unit->type == 41) {
                // The single flame of type 41 stops at picture 2 and holds it until the timer runs
                // out.
                queueFlame(unit->x - 56, unit->y + 19, std::min(flame, 2));
                if (bossAreaTimer_ >= 8) unit->facing = 4;
            }
        }
        // Past the last picture the pose is held: with areaFirst 20 and areaFrames 10, frame 4.6
        // shows 24 and frame 11 shows 29.
        picture = unit->frame > record.areaFrames ? record.areaFirst + record.areaFrames - 1 : record.areaFirst + f;
        // The last picture stays for about two more frames. Then the phase goes back to 1, a valid
        // facing, and clearing current ends the turn.
        if (unit->frame >= record.areaFrames + 2) {
            unit->frame = 0;
            unit->facing = 1;
            unit->action = ACT_IDLE;
            HoldBattle(500);
            current = nullptr;
        }
        break;
    }
    case ACT_BOSS_SPELL: {
        picture = unit->frame > record.spellFrames ? record.spellFirst + record.spellFrames - 1 : record.spellFirst + f;
        // The cast waits for the camera: frame is held at 0 until the glide is over.
        if (gBattleCommand == BCMD_CAMERA_GLIDE) {
            unit->frame = 0;
        } else if (gBattleEffects != nullptr && gMagicEffects != nullptr) {
            BattleEffects& effects = *gBattleEffects;
            // One step per call: start the cast animation, release the spell once that is
            // CAST_DONE, then end the turn when the spell effects are idle. CAST_DONE is only
            // waited for here, never set.
            if (effects.castState == CAST_IDLE) {
                if (gMagicEffects->snapshotFilter != 0) gSpellSnapshotPending = 1;
                PlayUnitSound(S_SPELL);
                const MagicRecord* spell = FindMagic(gMagicEffects->spellId);
                effects.StartSpellAnimation(static_cast<int32_t>(unit->x) - record.castOffsetX,
                                            static_cast<int32_t>(unit->y) - record.castOffsetY,
                                            spell != nullptr ? spell->castMotion : 0);
            } else if (effects.castState == CAST_DONE) {
                effects.castState = CAST_SPELL;
                gMagicEffects->Cast(16, 6);
            } else if (effects.castState == CAST_SPELL && gMagicEffects->idle != 0) {
                effects.castState = CAST_IDLE;
                unit->frame = 0;
                unit->action = ACT_IDLE;
                current = nullptr;
            }
        }
        // While a snapshot is pending the boss is not queued, which keeps it out of that picture.
        queued = gSpellSnapshotPending != 1;
        break;
    }
    case ACT_BOSS_HIT:
        unit->actionTimer += static_cast<int32_t>(dt);
        // Holds the last struck picture until the timer passes 1000, however short the animation
        // is.
        if (unit->frame >= record.hitFrames) unit->frame = record.hitFrames - 1;
        picture = record.hitFirst + static_cast<int32_t>(unit->frame);
        if (unit->actionTimer > 1000) {
            unit->actionTimer = 0;
            unit->frame = 0;
            unit->action = ACT_IDLE;
            HoldBattle(500);
            current = nullptr;
        }
        break;
    default:
        break;
    }
    if (!queued) return;

    Surface* set = CharSpriteOf(unit->type);
    int32_t sx = 0;
    int32_t sy = 0;
    // Leaving here for a boss off the screen costs only the drawing; its action has already moved
    // on above.
    if (!FrameOnScreen(set, picture, unit->x, unit->y, sx, sy)) return;
    QueueDraw(unit->action == ACT_BOSS_SPELL ? DRAW_BRIGHTEN : DRAW_PLAIN, sy, sx, sy, static_cast<uint32_t>(picture),
              set);
    if (gBattleMenu != nullptr && gBattleMenu->holdTime > 200)
        QueueUnitBars(sx, sy, unit->hp, unit->maxHp, unit->mp, unit->maxMp, -1);
}
