#pragma once
// The script-driven characters of a stage's cut-scenes, apart from the battle units: sprites
// that the stage script places on tiles, walks along paths, turns, decorates with an emotion
// icon and plays special animations on. Actors of one sprite id share one sprite set, loaded
// with the first and freed with the last. ScriptActors.cpp: the list, finding, walks and
// animation orders; ScriptActorsUpdate.cpp: the per-frame motion and animation;
// ScriptActorsDraw.cpp: the drawing.
#include <cstdint>

#include "Engine/CircularList.h"

class Surface;

constexpr int ACTOR_SPRITE_IDS = 146;  // sprite ids 0 to 145
constexpr int ACTOR_PATH_STEPS = 32;

enum ActorState : int8_t {
    ACTOR_IDLE = 0,
    ACTOR_WALKING = 1,  // or flying at its height
    ACTOR_RISING = 2,   // a flyer lifting off, moving at the same time
    ACTOR_LANDING = 3,  // a flyer coming down after its walk
    ACTOR_LEAVING = 4,  // removed in the next update, not drawn
    ACTOR_SPECIAL = 10,
};

// What a special animation does at its end (ACTORNODE::repeat): 1 to 99 the last two frames
// that many times more; the others below; any other value ends it.
enum : int32_t {
    ACTOR_REPEAT_UNTIL_CLICK = 100,
    ACTOR_REPEAT_HOLD = 110,
    ACTOR_REPEAT_LEAVE = 120,
};

// One actor, a node of the actors' owning circular list.
struct ACTORNODE {
    ACTORNODE* next = nullptr;
    ACTORNODE* prev = nullptr;
    uint8_t spriteId = 0;   // 0 to 145
    double x = 0;           // the foot point in map pixels: column * 56 + 28
    double y = 0;           // row * 48 + 29
    double vx = 0;          // pixels per millisecond
    double vy = 0;
    double animClock = 0;   // frames
    double emoteClock = 0;  // 0 <= clock < 2
    int32_t animEnd = 0;    // the last frame of the running special animation
    double height = 0;      // pixels above the ground of a flyer, 0 to 40
    Surface* spriteSet = nullptr;  // shared; not owned
    double prevClock = 0;
    int32_t large = 0;      // the large sprites' walk cycle
    int32_t walkStep = 0;   // 0 to 3
    int8_t state = ACTOR_IDLE;
    int8_t emotion = 0;     // 0 none
    int8_t facing = 0;      // 1 up, 2 down, 3 left, 4 right
    int8_t endFacing = 0;   // 0 keep, 1 to 4 turn that way, 5 leave the stage
    int32_t col = 0;
    int32_t row = 0;
    int32_t targetCol = 0;  // (0, 0) when no walk runs
    int32_t targetRow = 0;
    int8_t path[ACTOR_PATH_STEPS] = {};  // the walk's steps, target end first
    int32_t pathIndex = 0;               // the current step
    int32_t idleTime = 0;   // milliseconds idle since the last blink
    double blink = 0;       // 0 <= phase < 2
    int32_t idleDelay = 0;  // milliseconds of idleness before the next blink
    int32_t repeat = 0;
};

// 1 while the sprite set of that id is loaded.
extern int32_t gActorSpriteLoaded[ACTOR_SPRITE_IDS];

// The animation pair (first, last frame) of a sprite id and mode under the stage's rows;
// false when the id or mode lies outside the table or the pair is none.
bool ActorAnimPair(int32_t spriteId, int32_t mode, int32_t& first, int32_t& last);
// The range a walk over a distance of d tiles searches: 3d below 7, 2d below 15, else d + 5.
int32_t ActorSearchRange(int32_t d);
// The walking velocity of the actor's facing: 0.15 pixels per millisecond.
void SetActorVelocity(ACTORNODE* actor);

class ScriptActors {
public:
    // An empty list; chooses the animation rows of the stage's costume.
    ScriptActors();
    ~ScriptActors();
    ScriptActors(const ScriptActors&) = delete;
    ScriptActors& operator=(const ScriptActors&) = delete;

    // Per frame: motion, tile crossings, animation, leaving. Nothing in SCRIPT_BATTLE.
    void Update();
    // Queues every actor not leaving, its shadow and its emotion. Nothing in SCRIPT_BATTLE.
    void Draw();

    // A new actor on the tile, first in the list; facing 0 or above 4 is random. Sprite ids
    // outside 0..145 add nothing.
    void Add(int32_t col, int32_t row, int32_t spriteId, int32_t facing);
    // Unlinks and frees the actor; its sprite set goes with the last actor of its id.
    void Remove(ACTORNODE* actor);
    // The actor of the sprite on the tile, or with (0, 0) the first idle one of the sprite,
    // walks to the target along a path of the stage's range fill; a target out of reach or
    // more than 32 steps away leaves it standing.
    void Walk(int32_t col, int32_t row, int32_t spriteId, int32_t targetCol, int32_t targetRow, int32_t endFacing);
    // Modes 1 to 4 turn the actor and set its emotion; modes 10 and up start a special
    // animation of its row.
    void SetAnim(int32_t col, int32_t row, int32_t spriteId, int32_t mode, int32_t parameter);
    // Every actor idle and no battle command running.
    bool AllIdle() const;

    Surface* spriteSets[ACTOR_SPRITE_IDS] = {};
    OwningList<ACTORNODE> actors;  // sentinel actors.head
    ACTORNODE* lastFound = nullptr;

private:
    ACTORNODE* Find(int32_t col, int32_t row, int32_t spriteId, bool idleOnly) const;
    // One actor's frame; false when it was removed.
    bool UpdateActor(ACTORNODE* actor);
    // Ends a walk on its target tile (or when its steps run out).
    void EndWalk(ACTORNODE* actor);

    int32_t spriteUsers_[ACTOR_SPRITE_IDS] = {};  // actors holding each shared set
};

extern ScriptActors* gScriptActors;
