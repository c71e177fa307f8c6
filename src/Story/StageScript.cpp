/*
 * Runs a stage from its script as a state machine. Frame decides by state whether Step may take a
 * token, and control codes change the state through EnterState. ReadCode checks a token before
 * anything reads its operands, so a handler has to consume exactly what ScriptOperandTable lists
 * or the next code is read from the wrong place. busy and gSequenceBusy hold the script back while
 * the stage is still drawn. For a loaded game, SeekTurn scans ahead during construction and starts
 * directly in a battle.
 */
#include "Story/StageScript.h"

#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Platform/Headless.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Stage/TurnPhase.h"
#include "Story/ScriptActors.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

ScriptHandler gScriptCommands[SCRIPT_COMMAND_SLOTS] = {};
int32_t gScriptWaitTimer = 0;
int32_t gDialogueSpaceLock = 0;
StageScript* gStageScript = nullptr;

namespace {

constexpr const char* kScriptFolder = ".\\Tavrenix\\Script\\script";

bool SpeedUpHeld() { return IsKeyDown(KEY_SPACE) != 0 || gMouseRight != 0; }

// Passes over the operands of a token already checked to fit.
void SkipOperands(ScriptBuffer* buffer, uint16_t code) {
    // Goes through the readers rather than adding fixed sizes, since a string's size is known only
    // from its length byte.
    for (const char* kind = ScriptOperandTable[code]; *kind != '\0'; ++kind) {
        if (*kind == 'b') buffer->ReadU8();
        if (*kind == 'w') buffer->ReadU16();
        if (*kind == 's') buffer->ReadString();
    }
}

}  // namespace

// Both stages share the route files from turn 6 on; ScriptFilePath and the constructor must use
// this same test, or the file and the turn sought in it would not match.
bool IsRouteScript(int32_t stage, int32_t turn) { return (stage == 25 || stage == 62) && turn >= 6; }

std::string ScriptFilePath(int32_t stage, int32_t turn, int32_t routeChoice) {
    if (IsRouteScript(stage, turn)) {
        // A route number from a save file that is no digit names the missing "-0" file, never
        // another path.
        const char digit = routeChoice >= 0 && routeChoice <= 9 ? static_cast<char>('0' + routeChoice) : '0';
        return std::string(kScriptFolder) + "025-" + digit + ".sct";
    }
    if (stage < 0 || stage > 999) return std::string();
    // Always three digits: 7 gives 007 and 125 gives 1, 12 % 10 = 2 and 5. The range test above
    // keeps each of them a digit.
    const char digits[4] = {static_cast<char>('0' + stage / 100), static_cast<char>('0' + stage / 10 % 10),
                            static_cast<char>('0' + stage % 10), '\0'};
    return std::string(kScriptFolder) + digits + ".sct";
}

StageScript::StageScript(int32_t stage, int32_t turn) : stage(stage), startTurn(turn) {
    CreateStageScene();
    state = SCRIPT_SETUP;
    tracedState_ = state;
    gScriptCommands[CMD_LOAD_MAP] = &StageScript::CmdLoadMap;
    gScriptCommands[CMD_ADD_PARTY_UNIT] = &StageScript::CmdAddPartyUnit;
    gScriptCommands[CMD_ADD_ENEMY_UNIT] = &StageScript::CmdAddEnemyUnit;
    gScriptCommands[CMD_ADD_ALLY_UNIT] = &StageScript::CmdAddAllyUnit;
    gScriptCommands[CMD_CAMERA] = &StageScript::CmdMoveCamera;
    gScriptCommands[CMD_SAY] = &StageScript::CmdSay;
    gScriptCommands[CMD_ADD_ACTOR] = &StageScript::CmdAddActor;
    gScriptCommands[CMD_WALK_ACTOR] = &StageScript::CmdWalkActor;
    gScriptCommands[CMD_ANIMATE_ACTOR] = &StageScript::CmdAnimateActor;
    gScriptCommands[CMD_SOUND] = &StageScript::CmdPlaySound;
    gScriptCommands[CMD_SNOW] = &StageScript::CmdStartSnow;
    gScriptCommands[CMD_CD_TRACK] = &StageScript::CmdPlayCdTrack;

    buffer = ScriptBuffer::Load(ScriptFilePath(stage, turn, gRouteChoice).c_str());
    busy = 0;
    battleReady = 0;
    checkpointTurn = 0;
    gScriptWaitTimer = 0;
    // Comes last because it reads the loaded buffer and, for a turn other than 0, replaces the
    // state and checkpointTurn set above. Turn 6 of a route script is sought as turn 1 of its
    // file.
    SeekTurn(stage, IsRouteScript(stage, turn) ? turn - 5 : turn);
}

StageScript::~StageScript() {
    ScriptBuffer::Free(buffer);
    buffer = nullptr;
    // Units and actors are removed while the stage scene still exists.
    ClearStageUnits();
    DestroyStageScene();
}

void StageScript::TraceState() {
    if (state == tracedState_) return;
    tracedState_ = state;
    PlatTrace("script %d", state);
}

void StageScript::Frame() {
    // Called at both ends of the frame: here it catches a state set from outside since the last
    // frame, below one set by this frame.
    TraceState();
    switch (state) {
    case SCRIPT_SETUP:
        Step();  // the loading picture stays on screen
        break;
    case SCRIPT_WAIT: {
        // Widened to 64 bits so that tripling a long frame cannot overflow. With 500 ms left and a
        // 16 ms frame, speed-up takes off 48 and leaves 452.
        const int64_t step = static_cast<int64_t>(gFrameDelta) * (SpeedUpHeld() ? 3 : 1);
        gScriptWaitTimer = static_cast<int32_t>(std::max<int64_t>(gScriptWaitTimer - step, INT32_MIN));
        busy = 1;
        if (gScriptWaitTimer <= 0) {
            busy = 0;
            state = SCRIPT_RUN;
        }
        RunStageFrame();
        break;
    }
    case SCRIPT_RUN:
        // A token waits for both the open dialogue line and the running sequence. The stage frame
        // runs either way, so the picture goes on moving.
        if (busy == 0 && gSequenceBusy == 0) Step();
        RunStageFrame();
        break;
    case SCRIPT_BATTLE: RunStageFrame(); break;
    case SCRIPT_END:
        // This state lasts for as many frames as the fade-out started by EnterState needs; the
        // game mode changes only once the sequence is over.
        if (gSequenceBusy == 0) gGameMode = MODE_NEXT_STAGE;
        if (gCdPlayer != nullptr) gCdPlayer->Stop();
        gCdTrack = 0;
        RunStageFrame();
        gStage = gNextStage;
        break;
    case SCRIPT_WAIT_ACTORS:
        if (gScriptActors != nullptr && gScriptActors->AllIdle()) state = SCRIPT_RUN;
        RunStageFrame();
        break;
    case SCRIPT_PRE_BATTLE:
        // Tokens are taken until code 23 arms the battle, then reading stops with pos at that
        // code's operand. A click before that is not remembered.
        if (gSequenceBusy == 0 && battleReady == 0) Step();
        if (LeftClicked() && battleReady != 0) {
            checkpointTurn = buffer->ReadU16();  // the operand of the code 23 that armed the battle
            battleReady = 0;                     // spent: a later code 26 waits for its own code 23
            StartStageSequence(SEQ_BATTLE_START);
            state = SCRIPT_BATTLE;
            if (gBattleMenu != nullptr) gBattleMenu->menuState = MENU_PHASE_BANNER;
            if (gStageMap != nullptr) gStageMap->speedOption = 3;
        }
        RunStageFrame();
        break;
    case SCRIPT_BRANCH_A:
    case SCRIPT_BRANCH_B:
    case SCRIPT_SKIP_TO_BATTLE:
        Step();
        RunStageFrame();
        break;
    case SCRIPT_NEXT_SCENE:
        // Holds the next token back until the fade-out has finished.
        if (gSequenceBusy == 0) Step();
        RunStageFrame();
        break;
    default:  // 27, 28, 29 and anything the stage wrote: no token, nothing drawn
        break;
    }
    TraceState();
}

bool StageScript::ReadCode(uint16_t& code) {
    tokenStart_ = buffer->pos;
    // The subtraction relies on pos never passing size, which the readers keep by stopping at the
    // end.
    if (buffer->size - buffer->pos < 2) {
        ScriptDiagnostic("%s: code at %u cut off by the end", buffer->name.c_str(), tokenStart_);
        buffer->pos = buffer->size;
        return false;
    }
    code = buffer->ReadU16();
    // A command with an empty handler slot is refused here, so Dispatch can call through the table
    // without a test of its own. On success pos is at the first operand.
    const TokenFault fault = IsScriptCommand(code) && gScriptCommands[code] == nullptr
                                 ? TokenFault::NO_MEANING
                                 : buffer->CheckOperands(code);
    if (fault == TokenFault::NONE) return true;
    const char* what = fault == TokenFault::NO_MEANING ? "has no meaning"
                       : fault == TokenFault::NO_NUL   ? "has a text without its NUL"
                                                       : "runs past the end";
    ScriptDiagnostic("%s: code %u at %u %s", buffer->name.c_str(), code, tokenStart_, what);
    // Treated as the end of the script: it waits in its state, the stage still drawn.
    buffer->pos = buffer->size;
    return false;
}

void StageScript::Dispatch(uint16_t code) {
    const ScriptHandler handler = gScriptCommands[code];
    (this->*handler)(buffer);
}

void StageScript::Step() {
    if (buffer == nullptr || buffer->AtEnd()) return;
    uint16_t code = 0;
    if (!ReadCode(code)) return;
    if (IsScriptCommand(code)) {
        // Only a line actually shown holds the script, so a skipped one cannot lock the stage.
        busy = code == CMD_SAY && state < SCRIPT_BRANCH_A ? 1 : 0;
        Dispatch(code);
        return;
    }
    // While the script looks for a branch or the battle, control codes other than the sought ones
    // are dropped: in state 30, code 31 passes without effect. State 32 drops them all. Commands
    // never get this far, as they were dispatched above in every state.
    const bool filtered = (state == SCRIPT_BRANCH_A && code != SCRIPT_BRANCH_A) ||
                          (state == SCRIPT_BRANCH_B && code != SCRIPT_BRANCH_B) || state == SCRIPT_NEXT_SCENE ||
                          (state == SCRIPT_SKIP_TO_BATTLE && code != SCRIPT_PRE_BATTLE && code != SCRIPT_END);
    if (filtered) {
        // Of the control codes, only these two carry an operand. Left unread, a wait of 500 would
        // be taken for code 500 and end the script.
        if (code == SCRIPT_WAIT || code == SCRIPT_BATTLE) buffer->ReadU16();
        return;
    }
    if (state == SCRIPT_PRE_BATTLE && code == SCRIPT_BATTLE) {
        battleReady = 1;  // its operand is read on the click that starts the battle
        return;
    }
    EnterState(code);
}

void StageScript::EnterState(uint16_t code) {
    switch (code) {
    case SCRIPT_WAIT:
        state = SCRIPT_WAIT;
        // The operand is a 16-bit word, so one wait lasts at most 65535 ms at normal speed.
        gScriptWaitTimer = buffer->ReadU16();
        break;
    case SCRIPT_RUN:
        state = SCRIPT_RUN;
        gDialogueSpaceLock = 1;
        busy = 0;
        break;
    case SCRIPT_BATTLE:
        state = SCRIPT_BATTLE;
        gDialogueSpaceLock = 1;
        // Outside the pre-battle state the battle starts at once, without a click, so the operand
        // is read here.
        checkpointTurn = buffer->ReadU16();
        if (gBattleMenu != nullptr) gBattleMenu->menuState = MENU_PHASE_BANNER;
        if (gStageMap != nullptr) gStageMap->speedOption = 3;
        break;
    case SCRIPT_END:
        state = SCRIPT_END;
        StartStageSequence(SEQ_FADE_OUT);
        break;
    case SCRIPT_PRE_BATTLE:
        state = SCRIPT_PRE_BATTLE;
        BackupPartyRoster();  // the party as it enters the battle, for a retry
        StartStageSequence(SEQ_OPENING);
        ClearActors();
        break;
    case SCRIPT_BRANCH_A:
    case SCRIPT_BRANCH_B:
        // The search state is left before the block runs, so its commands are executed under
        // SCRIPT_RUN.
        state = SCRIPT_RUN;
        busy = 0;
        RunBlock();
        // Follows however the block ended, so a block cut short by a fault still gets its fade-in.
        FinishBlock();
        break;
    case SCRIPT_NEXT_SCENE:
        state = SCRIPT_NEXT_SCENE;
        ClearActors();
        StartStageSequence(SEQ_FADE_OUT);
        if (gNextStage == 35) gAltCostume = 1;
        break;
    default:  // 20, 25, 27, 28, 29, 33: the state alone
        // The cast cannot lose anything: ReadCode lets no code above 33 through.
        state = static_cast<int8_t>(code);
        break;
    }
}

void StageScript::RunBlock() {
    for (;;) {
        if (buffer->AtEnd()) {
            ScriptDiagnostic("%s: block runs to the end without its 22", buffer->name.c_str());
            return;
        }
        const uint32_t at = buffer->pos;
        uint16_t code = 0;
        if (buffer->size - at < 2) {
            ReadCode(code);  // reports the cut code and ends the script
            return;
        }
        // Looks at the code without moving pos, so one that does not belong to the block can be
        // left for the next Step.
        const uint16_t next = static_cast<uint16_t>(buffer->data[at] | buffer->data[at + 1] << 8);
        if (next == SCRIPT_RUN) {
            // Because EnterState is not called for it, this 22 does not set gDialogueSpaceLock as
            // an ordinary one does.
            buffer->pos += 2;  // the closing 22 is consumed, not executed
            return;
        }
        if (!IsScriptCommand(next)) {
            // Left for the next step, which acts on a control code and reports any other.
            if (IsControlCode(next))
                ScriptDiagnostic("%s: block stops at code %u at %u without its 22", buffer->name.c_str(), next, at);
            return;
        }
        if (!ReadCode(code)) return;
        // Unlike Step, this leaves busy alone, so a dialogue command does not stop the block;
        // FinishBlock clears busy afterwards.
        Dispatch(code);
    }
}

void StageScript::FinishBlock() {
    StartStageSequence(SEQ_FADE_IN);
    busy = 0;
}

void StageScript::SeekTurn(int32_t stage, int32_t turn) {
    // Turn 0 is a fresh start: the script stays at its first token in SCRIPT_SETUP.
    if (turn == 0) return;
    if (gStageMap != nullptr) {
        gStageMap->LoadStage(stage);
        // As SEQ_BATTLE_START leaves an unbroken stage: the selection circles in the name slot.
        DeleteSurface(gStageMap->conditionPicture);
        DeleteSurface(gStageMap->stageName);
        gStageMap->stageName = new Surface(".\\Common\\Spr\\circle.kvs", 1);
    }
    state = SCRIPT_SETUP;
    int32_t checkpoint = 0;
    bool found = false;
    while (!buffer->AtEnd()) {
        uint16_t code = 0;
        if (!ReadCode(code)) break;
        // Of the commands passed on the way, only snow and the CD track are carried out, so the
        // battle has the weather and music the script had set by then. The others are read over
        // without effect.
        if (code == CMD_SNOW) {
            CmdStartSnow(buffer);
        } else if (code == CMD_CD_TRACK) {
            CmdPlayCdTrack(buffer);
        } else if (code == SCRIPT_BATTLE) {
            checkpoint = buffer->ReadU16();
            // The battle sought is the first one still running at this turn. With checkpoints 5, 9
            // and 0, turn 5 passes the first and stops at 9, while turn 9 stops at the open-ended
            // 0. pos is left just after the operand, where the script goes on after the battle.
            if (checkpoint == 0 || checkpoint > turn) {
                found = true;
                break;
            }
        } else {
            SkipOperands(buffer, code);
        }
    }
    if (!found) {
        FatalError("script Reading ERROR!!!");
        return;
    }
    // The same settings as a battle begun by code 23, but with the turn phase set as well and no
    // start sequence.
    state = SCRIPT_BATTLE;
    checkpointTurn = checkpoint;
    gTurnPhase = PHASE_PARTY_BANNER;
    if (gBattleMenu != nullptr) gBattleMenu->menuState = MENU_PHASE_BANNER;
    if (gStageMap != nullptr) gStageMap->speedOption = 3;
}

void ClearActors() {
    // Also called from ClearStageUnits in the destructor, so a missing actor list is simply passed
    // over.
    if (gScriptActors == nullptr) return;
    for (ACTORNODE* actor : gScriptActors->actors) gScriptActors->Remove(actor);
}

void ClearStageUnits() {
    ClearActors();
    // Each group is tested separately, so one that does not exist does not keep the others from
    // being emptied. The loops remove units from the very lists they walk, which those lists have
    // to allow.
    if (gPartyUnitGroup != nullptr)
        for (LPPLNODE unit : gPartyUnitGroup->units) gPartyUnitGroup->RemoveUnit(unit);
    if (gAllyUnitGroup != nullptr)
        for (LPPLNODE unit : gAllyUnitGroup->units) gAllyUnitGroup->RemoveUnit(unit);
    if (gEnemyUnitGroup != nullptr)
        for (LPENNODE unit : gEnemyUnitGroup->units) gEnemyUnitGroup->DismissUnit(unit);
}
