// Drawing the allied units: body, shadow, the special-attack mark, bars, buff icons and status
// icon of each allied unit, newest first, from the unit's own sprite set.
#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Units/AllyUnitGroup.h"
#include "Units/UnitBusy.h"
#include "Units/UnitOverlay.h"

namespace {

// The frame within a facing's 21 (or the shared dying frames) by action; the second weapon
// swing has its own frames 14..18.
int32_t BodyFrame(const PLNODE& unit) {
    const int32_t f = static_cast<int32_t>(unit.frame);
    switch (unit.action) {
    case ACTION_IDLE:
        if (unit.status == STATUS_FREEZE) return 8;
        if (unit.status == STATUS_PARALYSIS) return 0;
        // Frames 0, 1, 2 and then 1 again, so the idle motion swings back through its middle
        // frame.
        return f >= 3 ? 1 : f;
    case ACTION_WALK: case ACTION_RISE: case ACTION_LAND: case ACTION_SKILL_START:
        // Counts 0, 1 and 2 show frames 3, 4 and 5; any higher count shows 3 again.
        return f + 3 > 5 ? 3 : f + 3;
    case ACTION_ATTACK: case ACTION_COUNTER: case ACTION_AI_ATTACK:
        // Each swing has five frames, and the last one is held if the count runs on.
        return unit.attackVariant == ATTACK_VARIANT_B ? std::min(f + 14, 18) : std::min(f + 9, 13);
    case ACTION_HIT: case ACTION_SPELL_STRUCK: case ACTION_HIT_COUNTER:
        return 7;
    case ACTION_DODGE:
        return 6;
    case ACTION_CAST:
        return f + 19;
    case ACTION_DYING:
        // Frames 89 to 93 lie behind the four facings' blocks of 21 (0 to 83), so Draw adds no
        // facing offset to them.
        return std::min(f + 89, 93);
    default:
        return 0;  // a leaving escort stands in frame 0 of its facing
    }
}

bool BarsShown() { return gBattleMenu != nullptr && gBattleMenu->holdTime > 200; }

}  // namespace

void AllyUnitGroup::Draw() {
    if (gStageMap == nullptr) return;
    const StageMap& map = *gStageMap;
    for (LPPLNODE unit : units) {
        // Set before any of the skips below, so a unit that is off the screen or left undrawn
        // still counts as busy.
        if (unit->action != ACTION_IDLE) gUnitBusy = 1;
        if (unit->action == ACTION_SKILL) {
            // During the special attack its sprite stands in for the body, bars and icons. It is
            // held back while a spell snapshot is pending, as is a casting unit below.
            if (gSpellSnapshotPending != 1) DrawSkillSprite(unit);
            continue;
        }
        if (unit->action == ACTION_CAST && gSpellSnapshotPending == 1) continue;

        int32_t n = BodyFrame(*unit);
        // Facings count from 1: facing 3 with body frame 4 gives 2 * 21 + 4 = 46.
        if (unit->action != ACTION_DYING) n += (unit->facing - 1) * 21;
        Surface* set = unit->sprites;
        int32_t sx = 0;
        int32_t sy = 0;
        // Fills sx and sy for the calls below. When the frame is off the screen, the whole unit is
        // skipped, its status icon included.
        if (!FrameOnScreen(set, n, unit->x, unit->y - unit->height, sx, sy)) continue;

        const int16_t mode =
            UnitBodyDrawMode(map, unit->action == ACTION_CAST, unit->action == ACTION_WALK, unit->col, unit->row);
        QueueDraw(mode, sy, sx, sy, static_cast<uint32_t>(n), set);
        // The shadow is the body's own frame queued again in another mode, 2 pixels higher.
        QueueDraw(DRAW_SHADOW, sy, sx, sy - 2, static_cast<uint32_t>(n), set);

        QueueSkillMark(map, unit->action == ACTION_SKILL_START, sx, sy);
        if (BarsShown()) {
            QueueUnitBars(sx, sy, unit->hp, unit->maxHp, unit->mp, unit->maxMp,
                          static_cast<int32_t>(gAnimPhase) + 53);
            QueueBuffIcons(*unit, sx, sy);
        }
        // Placed from the map position less the camera, not from sx and sy, and queued whether or
        // not the bars are shown.
        QueueStatusIcon(unit->status, unit->statusPhase, static_cast<int32_t>(unit->x - map.cameraX),
                        static_cast<int32_t>(unit->y - unit->height - map.cameraY));
    }
}

void AllyUnitGroup::DrawSkillSprite(LPPLNODE unit) {
    if (unit != nullptr) QueueSkillSprite(unit->x, unit->y, unit->frame);
}
