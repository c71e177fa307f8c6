#include "Story/ScriptCodes.h"

const char* const ScriptOperandTable[SCRIPT_CODE_COUNT] = {
    nullptr,                            // 0
    "w",                                // 1 load map: map number
    "wwbb",                             // 2 party unit: column, row, type, facing
    "wwbbwwwwwwwwwwwwwww",              // 3 enemy unit: column, row, type, facing, 15 words
    "wwbbwwwwwwwwwwwwwww",              // 4 allied unit: the same
    "wwb",                              // 5 camera: x, y, speed option
    "wbbbs",                            // 6 say: voice, layout, speaker, expression, text
    "wwbb",                             // 7 add actor: column, row, sprite, facing
    "wwbwwb",                           // 8 walk actor: column, row, sprite, target column, row, end facing
    "wwbbb",                            // 9 animate actor: column, row, sprite, mode, parameter
    "b",                                // 10 sound: effect
    "w",                                // 11 snow: flake count
    "w",                                // 12 CD track
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 13..19
    "",                                 // 20 setup
    "w",                                // 21 wait: milliseconds
    "",                                 // 22 run
    "w",                                // 23 battle: checkpoint turn
    "",                                 // 24 end
    "",                                 // 25 wait for the actors
    "",                                 // 26 pre-battle
    "", "", "",                         // 27..29
    "",                                 // 30 branch A
    "",                                 // 31 branch B
    "",                                 // 32 next scene
    "",                                 // 33 skip to the battle
};
