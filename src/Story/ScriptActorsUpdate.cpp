// The script actors' frame: motion along the path with its tile crossings, the walk cycle and
// its step sounds, the flyers' rise and landing, blinking, special animations and leaving.
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Hardware/SoundManager.h"
#include "Stage/GridCodes.h"
#include "Story/ScriptActors.h"
#include "Story/StageScript.h"
#include "Units/CharacterTable.h"

namespace {

constexpr double kAnimRate = 0.007;   // frames per millisecond
constexpr double kBlinkRate = 0.008;
constexpr double kLiftRate = 0.1;     // pixels per millisecond
constexpr double kFlightHeight = 40;

// Indexed by walkStep. The ordinary row returns to frame 0 between frames 1 and 2, while the large
// row swings through frame 1 both ways.
constexpr int32_t kWalkCycle[2][4] = {{0, 1, 0, 2}, {0, 1, 2, 1}};  // ordinary, large sprites

// Triples the motion and the lift but not animClock, so a hurried actor covers more ground for
// each walk frame.
bool SpeedUpHeld() { return IsKeyDown(KEY_SPACE) != 0 || gMouseRight != 0; }
bool ButtonDown() { return gMouseLeft != 0 || gMouseRight != 0; }

// Moves the actor and crosses at most one tile border; true when it crossed one.
bool Move(ACTORNODE* actor, uint32_t dt) {
    if (actor->vx == 0 && actor->vy == 0) return false;
    const double factor = SpeedUpHeld() ? 3.0 : 1.0;
    actor->x += dt * actor->vx * factor;
    actor->y += dt * actor->vy * factor;
    // Position in tile units, compared with col and row, which still name the last tile reached.
    // Moving right from col 5, the crossing comes at tileX 6, a whole tile on.
    const double tileX = (actor->x - TILE_FOOT_X) / TILE_WIDTH;
    const double tileY = (actor->y - TILE_FOOT_Y) / TILE_HEIGHT;
    if (actor->vx < 0 && tileX <= actor->col - 1) {
        // Snapping to the new tile's centre drops the overshoot, so rounding and long frames do
        // not add up along a path. Even a step that took tileX from 5 to 3.9 ends at the centre of
        // col 4.
        actor->x = TileCentreX(--actor->col);
    } else if (actor->vx > 0 && tileX >= actor->col + 1) {
        actor->x = TileCentreX(++actor->col);
    } else if (actor->vy < 0 && tileY <= actor->row - 1) {
        actor->y = TileCentreY(--actor->row);
    } else if (actor->vy > 0 && tileY >= actor->row + 1) {
        actor->y = TileCentreY(++actor->row);
    } else {
        return false;
    }
    return true;
}

void UpdateIdle(ACTORNODE* actor, uint32_t dt) {
    actor->height = 0;
    if (actor->spriteId == 40 || actor->spriteId == 41 || actor->spriteId == 105) {
        // Sprite 105 loops over 8 frames, the other two over 6. ActorFrame uses the clock directly
        // as the frame here.
        const double loop = actor->spriteId == 105 ? 8 : 6;
        if (actor->animClock >= loop) actor->animClock = 0;
        return;
    }
    actor->animClock = 0;
    if (actor->facing == DIR_UP) return;  // the back of the head never blinks
    actor->idleTime += static_cast<int32_t>(dt);
    // The blink starts only after idleDelay milliseconds without one. It then runs from 0 to 2 in
    // about 250 ms, the second half on the blinking frame, and a new random delay below 2000 ms
    // keeps actors from blinking in step.
    if (actor->idleTime <= actor->idleDelay) return;
    actor->blink += dt * kBlinkRate;
    if (actor->blink >= 2) {
        actor->blink = 0;
        actor->idleTime = 0;
        actor->idleDelay = Rand() % 2000;
    }
}

void UpdateWalkCycle(ACTORNODE* actor) {
    // Acts only when the clock has passed a whole number in this frame, about every 143 ms. The
    // clock is then overwritten by the next table entry, so its whole part is the frame to draw.
    // From entry 2 it runs to 3 and is replaced before Draw could show a fourth frame.
    if (static_cast<int32_t>(actor->animClock) <= static_cast<int32_t>(actor->prevClock)) return;
    const CharacterRecord* kind = FindCharacter(actor->spriteId);
    if (kind != nullptr && gSoundManager != nullptr) gSoundManager->Play(kind->stepSound);
    if (actor->walkStep >= 4) actor->walkStep = 0;
    actor->animClock = kWalkCycle[actor->large != 0 ? 1 : 0][actor->walkStep];
    ++actor->walkStep;
}

// A sign of 1 lifts and -1 lowers. The 40 pixels take about 400 ms, or a third of that with
// speed-up, and the height is clamped at either end before the state changes.
void UpdateLift(ACTORNODE* actor, uint32_t dt, double sign) {
    actor->height += sign * dt * kLiftRate * (SpeedUpHeld() ? 3.0 : 1.0);
    if (actor->animClock >= 3) actor->animClock = 0;
    if (sign > 0 && actor->height > kFlightHeight) {
        actor->height = kFlightHeight;
        actor->state = ACTOR_WALKING;
    } else if (sign < 0 && actor->height < 0) {
        actor->height = 0;
        actor->state = ACTOR_IDLE;
    }
}

void UpdateSpecial(ACTORNODE* actor) {
    // The last frame, animEnd, stays for its full time before the ending is chosen. A button
    // pressed during playback turns the endless repeat into a plain ending, so the animation still
    // finishes before the actor goes idle.
    if (actor->animClock < actor->animEnd + 1) {
        if (actor->repeat == ACTOR_REPEAT_UNTIL_CLICK && ButtonDown()) actor->repeat = 0;
        return;
    }
    if (actor->repeat >= 1 && actor->repeat <= 99) {
        --actor->repeat;
        // With animEnd 4 the clock arrives here at 5 and goes back to 3, so frames 3 and 4 play
        // again. Subtracting keeps the fraction of the clock.
        actor->animClock -= 2;  // the last two frames again
    } else if (actor->repeat == ACTOR_REPEAT_UNTIL_CLICK) {
        actor->animClock -= 2;
    } else if (actor->repeat == ACTOR_REPEAT_HOLD) {
        actor->animClock = actor->animEnd;
    } else if (actor->repeat == ACTOR_REPEAT_LEAVE) {
        // Draw hides the actor at once, and the next UpdateActor removes it.
        actor->state = ACTOR_LEAVING;
        actor->animClock = 0;
    } else {
        actor->state = ACTOR_IDLE;
        actor->animClock = 0;
    }
}

}  // namespace

void ScriptActors::Update() {
    if (gStageScript != nullptr && gStageScript->state == SCRIPT_BATTLE) return;
    // UpdateActor may remove the actor it is given, so this loop has to go on working when the
    // current element leaves the list.
    for (ACTORNODE* actor : actors) UpdateActor(actor);
}

bool ScriptActors::UpdateActor(ACTORNODE* actor) {
    const uint32_t dt = gFrameDelta;
    // UpdateWalkCycle compares this with the advanced clock, so it must be saved before the clock
    // moves.
    actor->prevClock = actor->animClock;
    actor->animClock += dt * kAnimRate;
    const bool crossed = Move(actor, dt);
    switch (actor->state) {
    case ACTOR_IDLE: UpdateIdle(actor, dt); break;
    case ACTOR_WALKING: UpdateWalkCycle(actor); break;
    case ACTOR_RISING: UpdateLift(actor, dt, 1); break;
    case ACTOR_LANDING: UpdateLift(actor, dt, -1); break;
    // The actor is gone after Remove, so nothing below may touch it; false tells the caller so.
    case ACTOR_LEAVING: Remove(actor); return false;
    case ACTOR_SPECIAL: UpdateSpecial(actor); break;
    default: break;
    }
    if (actor->emotion != 0) {
        actor->emoteClock += dt * kAnimRate;
        if (actor->emoteClock >= 2) actor->emoteClock = 0;
    }
    // The path is consulted only on reaching a new tile, so an actor never turns between tiles.
    if (!crossed) return true;
    if (actor->col == actor->targetCol && actor->row == actor->targetRow) {
        EndWalk(actor);
        return true;
    }
    // A path index that would go below 0 ends the walk where it stands.
    if (actor->pathIndex <= 0 || actor->pathIndex > ACTOR_PATH_STEPS) {
        EndWalk(actor);
        return true;
    }
    // The path is stored last step first. With pathIndex 3 the next direction is path[2], and
    // index 0 has been used when no steps remain.
    --actor->pathIndex;
    actor->facing = actor->path[actor->pathIndex];
    SetActorVelocity(actor);
    actor->state = ACTOR_WALKING;
    return true;
}

void ScriptActors::EndWalk(ACTORNODE* actor) {
    actor->targetCol = 0;
    actor->targetRow = 0;
    // Zero velocity makes Move return early, so no further crossing can start another step.
    actor->vx = 0;
    actor->vy = 0;
    const CharacterRecord* kind = FindCharacter(actor->spriteId);
    actor->state = kind != nullptr && kind->flyer != 0 ? ACTOR_LANDING : ACTOR_IDLE;
    if (actor->endFacing >= 1 && actor->endFacing <= 4) actor->facing = actor->endFacing;
    // Comes last because it overrides the landing or idle state chosen above. An endFacing outside
    // 1 to 5 keeps both that state and the walking direction.
    if (actor->endFacing == 5) actor->state = ACTOR_LEAVING;
}
