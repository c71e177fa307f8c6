/*
 * Keeps the list of cut-scene actors and carries out the script's orders to add, remove, walk,
 * turn and animate them. Walk and SetAnim look their actor up through Find, remember it in
 * lastFound and set its state, facing and clocks; the per-frame update then carries the motion
 * out. Sprite sets are shared by sprite id and counted, so actors must come and go through Add and
 * Remove. The animation rows are fixed in the constructor, so gStage and gAltCostume must be set
 * before it runs.
 */
#include "Story/ScriptActors.h"

#include <cstdio>
#include <cstdlib>

#include "BattleUI/BattleMenu.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Story/ActorAnimTable.h"
#include "Units/CharacterTable.h"

ScriptActors* gScriptActors = nullptr;
int32_t gActorSpriteLoaded[ACTOR_SPRITE_IDS] = {};

namespace {

// The costume rows in use for sprite ids 0 to 11, chosen each time the stage objects are built.
bool gAltAnimRow[ACTOR_ANIM_COSTUME_ROWS] = {};

constexpr double kWalkSpeed = 0.15;  // pixels per millisecond

// The alternate art of a sprite id in this stage.
bool UsesAltArt(int32_t id) { return (gAltCostume != 0 && id < 10 && id != 7) || (gStage >= 25 && (id == 2 || id == 11)); }

}  // namespace

// Each mode from 10 up owns two neighbouring columns: mode 12 gives k = 2 and reads entries 4 and
// 5. An id or mode out of range leaves first and last untouched, while a pair of zeros is written
// to them and reported as none.
bool ActorAnimPair(int32_t spriteId, int32_t mode, int32_t& first, int32_t& last) {
    const int32_t k = mode - 10;
    if (spriteId < 0 || spriteId >= ACTOR_ANIM_ROWS || k < 0 || k >= ACTOR_ANIM_PAIRS) return false;
    const bool alt = spriteId < ACTOR_ANIM_COSTUME_ROWS && gAltAnimRow[spriteId];
    const int32_t* row = alt ? ActorAnimTableAlt[spriteId] : ActorAnimTable[spriteId];
    first = row[2 * k];
    last = row[2 * k + 1];
    return first != 0 || last != 0;
}

// The range drops at each change of rule: 6 gives 18 but 7 gives 14, and 14 gives 28 but 15 gives
// 20. It is never below d.
int32_t ActorSearchRange(int32_t d) { return d < 7 ? 3 * d : d < 15 ? 2 * d : d + 5; }

// Map y grows downward, so up is negative. A 56-pixel column takes about 373 ms, a 48-pixel row
// 320 ms; a facing outside 1 to 4 stops the actor.
void SetActorVelocity(ACTORNODE* actor) {
    actor->vx = actor->facing == 3 ? -kWalkSpeed : actor->facing == 4 ? kWalkSpeed : 0;
    actor->vy = actor->facing == 1 ? -kWalkSpeed : actor->facing == 2 ? kWalkSpeed : 0;
}

ScriptActors::ScriptActors() {
    for (int32_t& loaded : gActorSpriteLoaded) loaded = 0;
    const bool allAlt = gAltCostume != 0 && gStage < 97;
    for (int32_t id = 0; id < ACTOR_ANIM_COSTUME_ROWS; ++id)
        gAltAnimRow[id] = allAlt || (gStage >= 25 && (id == 2 || id == 11));
}

ScriptActors::~ScriptActors() {
    // The actors go first, since they point to the sprite sets freed below.
    actors.Clear();
    for (int32_t id = 0; id < ACTOR_SPRITE_IDS; ++id) {
        DeleteSurface(spriteSets[id]);
        gActorSpriteLoaded[id] = 0;
    }
}

// Column and row (0, 0) mean any tile, and idleOnly counts only then: an actor named by its tile
// is returned even while it walks. New actors enter at the front, so the latest match wins.
ACTORNODE* ScriptActors::Find(int32_t col, int32_t row, int32_t spriteId, bool idleOnly) const {
    for (ACTORNODE* actor : actors) {
        if (actor->spriteId != spriteId) continue;
        if (col == 0 && row == 0) {
            if (!idleOnly || actor->state == ACTOR_IDLE) return actor;
        } else if (actor->col == col && actor->row == row) {
            return actor;
        }
    }
    return nullptr;
}

void ScriptActors::Add(int32_t col, int32_t row, int32_t spriteId, int32_t facing) {
    if (spriteId < 0 || spriteId >= ACTOR_SPRITE_IDS) return;
    auto* actor = new ACTORNODE();
    actor->spriteId = static_cast<uint8_t>(spriteId);
    actor->col = col;
    actor->row = row;
    actor->x = TileCentreX(col);
    actor->y = TileCentreY(row);
    actor->facing = static_cast<int8_t>(facing >= 1 && facing <= 4 ? facing : Rand() % 4 + 1);
    actor->large = IsLargeSpriteType(spriteId) ? 1 : 0;
    // The first blink wait is spread over 1000 to 1999 ms, so that actors added together do not
    // blink in step.
    actor->idleDelay = Rand() % 1000 + 1000;
    if (gActorSpriteLoaded[spriteId] == 0) {
        char file[40];
        std::snprintf(file, sizeof file, ".\\Common\\Script\\vs%03d%s.kvs", spriteId, UsesAltArt(spriteId) ? "b" : "");
        spriteSets[spriteId] = new Surface(file, 1);  // a missing set draws nothing
        // Set even if the file was missing, so later actors of this id do not try the load again.
        gActorSpriteLoaded[spriteId] = 1;
    }
    actor->spriteSet = spriteSets[spriteId];
    ++spriteUsers_[spriteId];
    actors.PushFront(actor);
}

void ScriptActors::Remove(ACTORNODE* actor) {
    if (actor == nullptr || !actors.Contains(actor)) return;
    // Read before Erase, which frees the actor.
    const int32_t id = actor->spriteId;
    actors.Erase(actor, lastFound);
    // With two actors of one id, the first removal leaves the count at 1 and keeps the set; the
    // second frees it, and the next Add loads it again.
    if (--spriteUsers_[id] > 0) return;
    spriteUsers_[id] = 0;
    DeleteSurface(spriteSets[id]);
    gActorSpriteLoaded[id] = 0;
}

void ScriptActors::Walk(int32_t col, int32_t row, int32_t spriteId, int32_t targetCol, int32_t targetRow,
                        int32_t endFacing) {
    ACTORNODE* actor = Find(col, row, spriteId, true);
    if (actor == nullptr || gStageMap == nullptr) return;
    lastFound = actor;
    // Distance in tile steps: from (3, 4) to (6, 8) it is 3 + 4 = 7, which gives a search range of
    // 14.
    const int32_t d = std::abs(targetCol - actor->col) + std::abs(targetRow - actor->row);
    const int32_t range = ActorSearchRange(d);
    StageMap& map = *gStageMap;
    // The table must be emptied before the fill, or directions of an earlier search could mix into
    // this path.
    map.ClearDirectionTable();
    const CharacterRecord* kind = FindCharacter(spriteId);
    const bool flyer = kind != nullptr && kind->flyer != 0;
    if (flyer) {
        map.InitRangeTile(actor->col, actor->row, range);
    } else {
        map.InitMoveTile(actor->col, actor->row, range);
    }
    // GivePath receives just the actor, so the target has to be stored in it first.
    actor->targetCol = targetCol;
    actor->targetRow = targetRow;
    const int8_t first = map.GivePath(actor);
    if (first == DIR_NONE) return;  // out of reach: the actor stays where it is
    actor->facing = first;
    // Reads the facing set on the line above.
    SetActorVelocity(actor);
    actor->state = flyer ? ACTOR_RISING : ACTOR_WALKING;
    if (endFacing != 0) actor->endFacing = static_cast<int8_t>(endFacing);
}

void ScriptActors::SetAnim(int32_t col, int32_t row, int32_t spriteId, int32_t mode, int32_t parameter) {
    // With (0, 0), a special animation waits for an idle actor of the sprite, whereas a turn takes
    // the first one whatever it is doing.
    ACTORNODE* actor = Find(col, row, spriteId, mode >= 10);
    if (actor == nullptr) return;
    lastFound = actor;
    actor->animClock = 0;
    if (mode >= 1 && mode <= 4) {
        // Turning also ends a walk or special animation that was running.
        actor->state = ACTOR_IDLE;
        actor->facing = static_cast<int8_t>(mode);
        actor->emotion = static_cast<int8_t>(parameter);
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    // Modes 5 to 9 and empty pairs leave the state as it was, though the clock has already been
    // reset.
    if (mode < 10 || !ActorAnimPair(spriteId, mode, first, last)) return;
    actor->state = ACTOR_SPECIAL;
    actor->animClock = first;
    actor->animEnd = last;
    // The largest repeat code, 120, still fits the int8_t.
    actor->repeat = static_cast<int8_t>(parameter);
}

// An actor marked as leaving still counts as busy until it is removed; with an empty list the
// battle command alone decides.
bool ScriptActors::AllIdle() const {
    for (const ACTORNODE* actor : actors)
        if (actor->state != ACTOR_IDLE) return false;
    return gBattleCommand == BCMD_NONE;
}
