#pragma once
// The script-driven characters of a stage. Minimal for now: the actor list that the stage
// script fills and clears; a walk arrives at once and nothing is drawn.
#include <cstdint>

#include "Engine/CircularList.h"

// One actor, a node of the actors' owning circular list.
struct ACTORNODE {
    ACTORNODE* next = nullptr;
    ACTORNODE* prev = nullptr;
    uint8_t spriteId = 0;  // 0 to 145
    double x = 0;          // the foot point in map pixels: column * 56 + 28
    double y = 0;          // row * 48 + 29
    int8_t state = 0;      // 0 idle, 1 walking, 4 leaving
    int8_t facing = 0;     // 1 up, 2 down, 3 left, 4 right
    int8_t endFacing = 0;  // 0 keep, 1 to 4 turn that way, 5 leave the stage
    int32_t col = 0;
    int32_t row = 0;
};

class ScriptActors {
public:
    ScriptActors() = default;
    ScriptActors(const ScriptActors&) = delete;
    ScriptActors& operator=(const ScriptActors&) = delete;

    void Update();
    void Draw();

    // A new actor on the tile, first in the list; facing 0 or above 4 is random.
    void Add(int32_t col, int32_t row, int32_t spriteId, int32_t facing);
    void Remove(ACTORNODE* actor);
    // The actor of the sprite on the tile, or with (0, 0) the first idle one of the sprite.
    void Walk(int32_t col, int32_t row, int32_t spriteId, int32_t targetCol, int32_t targetRow, int32_t endFacing);
    void SetAnim(int32_t col, int32_t row, int32_t spriteId, int32_t mode, int32_t parameter);
    // Every actor idle and no battle command running.
    bool AllIdle() const;

    OwningList<ACTORNODE> actors;  // sentinel actors.head
    ACTORNODE* lastFound = nullptr;
};

extern ScriptActors* gScriptActors;
