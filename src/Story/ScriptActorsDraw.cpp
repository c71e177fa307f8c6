// The script actors' drawing: each actor's frame by its state, see-through behind scenery,
// its shadow and its emotion icon, all through the stage's draw queue.
#include "BattleUI/BattleEffects.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Story/ScriptActors.h"
#include "Story/StageScript.h"

namespace {

// UpdateIdle names the same three ids for its looping clock. A sprite added in only one of the two
// places would either show a clock held at 0 or let its clock pick blink frames, so both lists
// have to agree.
bool HasIdleLoop(int32_t id) { return id == 40 || id == 41 || id == 105; }

int32_t ActorFrame(const ACTORNODE& actor) {
    const auto clock = static_cast<int32_t>(actor.animClock);
    switch (actor.state) {
    case ACTOR_IDLE:
        if (HasIdleLoop(actor.spriteId)) return clock;
        // Facing up has the single frame 0. The others have an open and a blinking frame: facing 2
        // gives 2 * 2 - 3 = 1, and blink adds 0 or 1, so frames 1 and 2; facing 4 gives 5 and 6.
        return actor.facing == DIR_UP ? 0 : 2 * actor.facing - 3 + static_cast<int32_t>(actor.blink);
    case ACTOR_WALKING:
    case ACTOR_RISING:
    // Three frames for each facing, from frame 7 on: facing 1 uses 7 to 9, and facing 4 uses 16 to
    // 18.
    case ACTOR_LANDING: return 3 * (actor.facing - 1) + 7 + clock;
    case ACTOR_SPECIAL: return actor.spriteId == 41 ? clock : 18 + clock;
    default: return -1;
    }
}

// The translucency mark of the actor's tile; 0 off the grid.
int32_t TranslucencyMark(const StageMap& map, const ACTORNODE& actor) {
    if (map.transeInfo == nullptr || actor.col < 0 || actor.row < 0 || actor.col >= GridCols(map.transeInfo) ||
        actor.row >= GridRows(map.transeInfo))
        return 0;
    return map.transeInfo[actor.row][actor.col];
}

}  // namespace

void ScriptActors::Draw() {
    if (gStageMap == nullptr) return;
    if (gStageScript != nullptr && gStageScript->state == SCRIPT_BATTLE) return;
    const StageMap& map = *gStageMap;
    for (ACTORNODE* actor : actors) {
        if (actor->state == ACTOR_LEAVING) continue;
        Surface* set = actor->spriteSet;
        const int32_t frame = ActorFrame(*actor);
        // States without a frame give -1 and are passed over, as is a frame the loaded set does
        // not hold.
        if (set == nullptr || frame < 0 || static_cast<uint32_t>(frame) >= set->GetFrameCount()) continue;
        const auto sx = static_cast<int32_t>(actor->x - map.cameraX);
        const auto sy = static_cast<int32_t>(actor->y - actor->height - map.cameraY);
        const int32_t left = sx - set->GetFrameOffsetX(frame);
        const int32_t top = sy - set->GetFrameOffsetY(frame);
        // A sprite wholly outside the 640 by 480 screen also loses its shadow and icon. One 30
        // wide at left = -30 ends at 0 and is skipped.
        if (left >= 640 || top >= 480 || left + set->GetFrameWidth(frame) <= 0 || top + set->GetFrameHeight(frame) <= 0)
            continue;
        const int32_t mark = TranslucencyMark(map, *actor);
        // A mark of 2 makes only a walking actor see-through, 3 and above any actor, 0 and 1 none.
        const bool behind = mark > 2 || (mark > 1 && actor->state == ACTOR_WALKING);
        QueueDraw(behind ? DRAW_TRANSLUCENT : DRAW_PLAIN, sy, sx, sy, static_cast<uint32_t>(frame), set);
        QueueDraw(DRAW_SHADOW, sy, sx, sy - 2, static_cast<uint32_t>(frame), set);
        if (actor->emotion == 0 || gBattleEffects == nullptr || gBattleEffects->emotionSet == nullptr) continue;
        // Two frames for each emotion, counted from 20: emotion 21 gives 2 or 3 as emoteClock
        // passes 1. Values below 20 come out negative and show no icon.
        const int32_t icon = 2 * actor->emotion - 40 + static_cast<int32_t>(actor->emoteClock);
        if (icon >= 0) QueueDraw(DRAW_PLAIN, sy + 50, sx, sy, static_cast<uint32_t>(icon), gBattleEffects->emotionSet);
    }
}
