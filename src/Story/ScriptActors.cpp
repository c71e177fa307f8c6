#include "Story/ScriptActors.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/Random.h"
#include "Stage/GridCodes.h"

ScriptActors* gScriptActors = nullptr;

namespace {

ACTORNODE* Find(const OwningList<ACTORNODE>& actors, int32_t col, int32_t row, int32_t spriteId, bool idleOnly) {
    for (ACTORNODE* actor : actors) {
        if (actor->spriteId != spriteId) continue;
        if (col == 0 && row == 0) {
            if (!idleOnly || actor->state == 0) return actor;
        } else if (actor->col == col && actor->row == row) {
            return actor;
        }
    }
    return nullptr;
}

}  // namespace

void ScriptActors::Update() {}

void ScriptActors::Draw() {}

void ScriptActors::Add(int32_t col, int32_t row, int32_t spriteId, int32_t facing) {
    auto* actor = new ACTORNODE();
    actor->spriteId = static_cast<uint8_t>(spriteId);
    actor->col = col;
    actor->row = row;
    actor->x = TileCentreX(col);
    actor->y = TileCentreY(row);
    actor->facing = static_cast<int8_t>(facing >= 1 && facing <= 4 ? facing : Rand() % 4 + 1);
    actors.PushFront(actor);
}

void ScriptActors::Remove(ACTORNODE* actor) {
    actors.Erase(actor, lastFound);
}

void ScriptActors::Walk(int32_t col, int32_t row, int32_t spriteId, int32_t targetCol, int32_t targetRow,
                        int32_t endFacing) {
    ACTORNODE* actor = Find(actors, col, row, spriteId, true);
    if (actor == nullptr) return;
    lastFound = actor;
    if (endFacing != 0) actor->endFacing = static_cast<int8_t>(endFacing);
    actor->col = targetCol;
    actor->row = targetRow;
    actor->x = TileCentreX(targetCol);
    actor->y = TileCentreY(targetRow);
    if (actor->endFacing >= 1 && actor->endFacing <= 4) actor->facing = actor->endFacing;
    if (actor->endFacing == 5) Remove(actor);
}

void ScriptActors::SetAnim(int32_t col, int32_t row, int32_t spriteId, int32_t mode, int32_t) {
    ACTORNODE* actor = Find(actors, col, row, spriteId, mode >= 10);
    if (actor == nullptr) return;
    lastFound = actor;
    if (mode >= 1 && mode <= 4) actor->facing = static_cast<int8_t>(mode);
}

bool ScriptActors::AllIdle() const {
    for (const ACTORNODE* actor : actors)
        if (actor->state != 0) return false;
    return gBattleCommand == BCMD_NONE;
}
