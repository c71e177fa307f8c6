#pragma once
// The token codes of a stage script file (".sct"): the twelve commands, the control codes that
// set the interpreter's state, and the operand layout of each code.
#include <cstdint>

// Codes 1 to 12, dispatched through gScriptCommands.
enum ScriptCommand : uint16_t {
    CMD_LOAD_MAP = 1,
    CMD_ADD_PARTY_UNIT = 2,
    CMD_ADD_ENEMY_UNIT = 3,
    CMD_ADD_ALLY_UNIT = 4,
    CMD_CAMERA = 5,
    CMD_SAY = 6,
    CMD_ADD_ACTOR = 7,
    CMD_WALK_ACTOR = 8,
    CMD_ANIMATE_ACTOR = 9,
    CMD_SOUND = 10,
    CMD_SNOW = 11,
    CMD_CD_TRACK = 12,
};

// Codes 20 to 33: each control code names the state it puts the interpreter in.
enum ScriptState : int8_t {
    SCRIPT_SETUP = 20,
    SCRIPT_WAIT = 21,
    SCRIPT_RUN = 22,
    SCRIPT_BATTLE = 23,
    SCRIPT_END = 24,
    SCRIPT_WAIT_ACTORS = 25,
    SCRIPT_PRE_BATTLE = 26,
    SCRIPT_BRANCH_A = 30,
    SCRIPT_BRANCH_B = 31,
    SCRIPT_NEXT_SCENE = 32,
    SCRIPT_SKIP_TO_BATTLE = 33,
};

inline constexpr int SCRIPT_COMMAND_SLOTS = 20;  // handler slots 0..19; 1..12 are filled
inline constexpr int SCRIPT_CODE_COUNT = 34;     // codes 0..33

inline constexpr bool IsScriptCommand(uint32_t code) { return code >= CMD_LOAD_MAP && code <= CMD_CD_TRACK; }
inline constexpr bool IsControlCode(uint32_t code) { return code >= SCRIPT_SETUP && code <= SCRIPT_SKIP_TO_BATTLE; }

// The operands of each code in file order: 'b' byte, 'w' little-endian word, 's' string (a length
// byte L, L bytes of Johab text and a NUL). Null for the codes without meaning (0, 13..19).
extern const char* const ScriptOperandTable[SCRIPT_CODE_COUNT];
