// Drawing the enemies: body, shadow, the special-attack mark, bars and status icon of each
// enemy, newest first; bosses draw themselves through BossAttack.
#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Units/CharSpriteCache.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/UnitBusy.h"
#include "Units/UnitMotion.h"
#include "Units/UnitOverlay.h"

namespace {

// The frame within a facing's 21 (or the shared dying frames) by action.
int32_t BodyFrame(const ENNODE& unit) {
    const int32_t f = static_cast<int32_t>(unit.frame);
    switch (unit.action) {
    case ACT_IDLE:
        if (unit.status == STATUS_FREEZE) return 8;
        if (unit.status == STATUS_PARALYSIS) return 0;
        // Frames 0, 1, 2 and then 1 again, so the idle motion swings back through its middle
        // picture.
        return f >= 3 ? 1 : f;
    case ACT_WALK: case ACT_RISE: case ACT_LAND: case ACT_SKILL_START:
        // Pictures 3, 4 and 5; any later frame shows 3.
        return f + 3 > 5 ? 3 : f + 3;
    case ACT_ATTACK: case ACT_COUNTER: case ACT_CONFUSED_ATTACK:
        return std::min(f + 9, 13);
    case ACT_HIT: case ACT_SPELL_STRUCK: case ACT_HIT_COUNTER:
        return 7;
    case ACT_GUARD:
        return 6;
    case ACT_CAST:
        return f + 19;
    case ACT_DYING:
        // These pictures lie outside the facings' blocks, so Draw adds no facing offset to them.
        return std::min(f + 89, 93);
    default:
        return 0;
    }
}

// For any other action, such as a walk, a boss is drawn like an ordinary enemy but without the
// facing offset.
bool BossDrawnAction(UnitAction action) {
    return action == ACT_IDLE || action == ACT_BOSS_AREA || action == ACT_BOSS_SPELL || action == ACT_BOSS_HIT ||
           action == ACT_BOSS_DYING;
}

bool BarsShown() { return gBattleMenu != nullptr && gBattleMenu->holdTime > 200; }

}  // namespace

void EnemyUnitGroup::Draw() {
    if (gStageMap == nullptr) return;
    const StageMap& map = *gStageMap;
    for (LPENNODE unit : units) {
        // Set before any of the skips below, so a unit off the screen or left out of a snapshot
        // still counts as busy.
        if (unit->action != ACT_IDLE) gUnitBusy = 1;
        if (IsBossType(unit->type) && BossDrawnAction(unit->action)) {
            BossAttack(unit);
            continue;
        }
        // The skill sprite takes the place of the body, shadow, bars and status icon.
        if (unit->action == ACT_SKILL_HIT) {
            if (gSpellSnapshotPending != 1) DrawSkillSprite(unit);
            continue;
        }
        // Leaves the caster out while the spell's snapshot is pending, as BossAttack does for a
        // boss.
        if (unit->action == ACT_CAST && gSpellSnapshotPending == 1) continue;

        int32_t n = BodyFrame(*unit);
        // Facings count from 1 with 21 pictures each: picture 4 at facing 3 becomes 4 + 42 = 46.
        if (unit->action != ACT_DYING && !IsBossType(unit->type)) n += (unit->facing - 1) * 21;
        Surface* set = CharSpriteOf(unit->type);
        int32_t sx = 0;
        int32_t sy = 0;
        // Height lifts the picture above the unit's ground position. Nothing is queued for a unit
        // off the screen, not even its bars or icon.
        if (!FrameOnScreen(set, n, unit->x, unit->y - unit->height, sx, sy)) continue;

        const int16_t mode =
            UnitBodyDrawMode(map, unit->action == ACT_CAST, unit->action == ACT_WALK, unit->col, unit->row);
        QueueDraw(mode, sy, sx, sy, static_cast<uint32_t>(n), set);
        QueueDraw(DRAW_SHADOW, sy, sx, sy, static_cast<uint32_t>(n), set);

        QueueSkillMark(map, unit->action == ACT_SKILL_START, sx, sy);
        if (BarsShown()) {
            QueueUnitBars(sx, sy, unit->hp, unit->maxHp, unit->mp, unit->maxMp,
                          static_cast<int32_t>(gAnimPhase) + 37);
        }
        QueueStatusIcon(unit->status, unit->statusFrame, static_cast<int32_t>(unit->x - map.cameraX),
                        static_cast<int32_t>(unit->y - unit->height - map.cameraY));
    }
}

void EnemyUnitGroup::DrawSkillSprite(LPENNODE unit) {
    if (unit != nullptr) QueueSkillSprite(unit->x, unit->y, unit->frame);
}
