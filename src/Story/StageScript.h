#pragma once
// The stage script interpreter: it owns the stage scene, reads the stage's ".sct" token stream
// one token per frame (a block within one frame), and hands the stage to the battle and back.
#include <cstdint>
#include <string>

#include "Engine/GameState.h"
#include "Story/ScriptBuffer.h"
#include "Story/ScriptCodes.h"

class StageScript;

// A command handler: reads its own operands from the buffer, then acts.
using ScriptHandler = void (StageScript::*)(ScriptBuffer* buffer);

// Slots 1 to 12 hold the command handlers; 0 and 13 to 19 stay empty.
extern ScriptHandler gScriptCommands[SCRIPT_COMMAND_SLOTS];
// Milliseconds left of a control-code-21 wait.
extern int32_t gScriptWaitTimer;
// 1: the Space key may not close the next dialogue line (codes 22 and 23 set it).
extern int32_t gDialogueSpaceLock;

class StageScript {
public:
    // Builds the stage scene and loads the stage's script; turn 0 starts it from its first
    // token, a loaded game's turn seeks to the battle of that turn.
    StageScript(int32_t stage, int32_t turn);
    // Frees the script, removes every unit and actor, destroys the stage scene.
    ~StageScript();
    StageScript(const StageScript&) = delete;
    StageScript& operator=(const StageScript&) = delete;

    // One frame of the stage by state; the stage frame draws and presents.
    void Frame();
    // Reads and executes one token.
    void Step();
    void SeekTurn(int32_t stage, int32_t turn);
    // Replaces the script by a route file of stage 25.
    void TakeRoute(int32_t choice);

    void CmdLoadMap(ScriptBuffer* buffer);
    void CmdAddPartyUnit(ScriptBuffer* buffer);
    void CmdAddEnemyUnit(ScriptBuffer* buffer);
    void CmdAddAllyUnit(ScriptBuffer* buffer);
    void CmdMoveCamera(ScriptBuffer* buffer);
    void CmdSay(ScriptBuffer* buffer);
    void CmdAddActor(ScriptBuffer* buffer);
    void CmdWalkActor(ScriptBuffer* buffer);
    void CmdAnimateActor(ScriptBuffer* buffer);
    void CmdPlaySound(ScriptBuffer* buffer);
    void CmdStartSnow(ScriptBuffer* buffer);
    void CmdPlayCdTrack(ScriptBuffer* buffer);

    ScriptBuffer* buffer = nullptr;
    int8_t state = SCRIPT_SETUP;
    int32_t checkpointTurn = 0;  // 0: the battle runs until the stage ends
    int32_t battleReady = 0;     // code 23 met in SCRIPT_PRE_BATTLE: a click starts the battle
    int32_t busy = 0;            // a dialogue line is open or a wait runs

    // The stage and turn the script was built for.
    int32_t stage = 0;
    int32_t startTurn = 0;

private:
    // Reads the next code and checks its operands; false (and the script's end) when it has
    // no meaning or would pass the end of the stream.
    bool ReadCode(uint16_t& code);
    // Runs the commands of a block up to its closing 22, within one frame.
    void RunBlock();
    // Calls the handler of a command whose operands were checked.
    void Dispatch(uint16_t code);
    // The end of a block: the fade-in, and nothing busy.
    void FinishBlock();
    void EnterState(uint16_t code);
    // A command's tile on the loaded grids, an index inside its table; else a diagnostic.
    bool AcceptTile(uint16_t code, int32_t col, int32_t row);
    bool AcceptIndex(uint16_t code, const char* what, int32_t value, int32_t limit);
    // "script S" in the trace when the state differs from the one last traced.
    void TraceState();

    int8_t tracedState_ = SCRIPT_SETUP;
    uint32_t tokenStart_ = 0;  // where the token being executed begins, for diagnostics
};

extern StageScript* gStageScript;

// ".\Tavrenix\Script\scriptNNN.sct", or a route file of stage 25 for stages 25 and 62 from
// turn 6 on; empty for a stage number without a three-digit name.
std::string ScriptFilePath(int32_t stage, int32_t turn, int32_t routeChoice);
// True when the stage and turn read a stage-25 route file (its turns count from 5 less).
bool IsRouteScript(int32_t stage, int32_t turn);

// Removes every script actor.
void ClearActors();
// Removes every script actor, then every party, allied and enemy unit.
void ClearStageUnits();
