#pragma once
// The stage script, which owns the stage scene and drives a stage. Minimal for now: it shows
// a black stage that a left click ends.
#include <cstdint>

enum ScriptState : uint8_t {
    SCRIPT_RUN = 22,
    SCRIPT_BATTLE = 23,
    SCRIPT_END = 24,
    SCRIPT_BRANCH_A = 30,
    SCRIPT_BRANCH_B = 31,
};

// The story route chosen in stage 25: 0 none, 1 or 2.
extern int32_t gRouteChoice;

class StageScript {
public:
    // turn 0 starts the stage from the beginning; a loaded game resumes at its saved turn.
    StageScript(int32_t stage, int32_t turn);
    StageScript(const StageScript&) = delete;
    StageScript& operator=(const StageScript&) = delete;

    // One frame of the stage; draws and presents it.
    void Frame();
    void TakeRoute(uint8_t choice);

    int32_t stage;
    int32_t startTurn;  // the turn the script was sought to (0 = from the start)
    uint8_t state = SCRIPT_RUN;
    int32_t checkpointTurn = 0;
};

extern StageScript* gStageScript;
