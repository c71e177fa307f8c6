#pragma once
// The per-frame command byte of the battle, which the battle menu yields and the stage,
// the units and the sequences read, and the scrolling speed option.
#include <cstdint>

// The per-frame command of the battle. Writers that must not cut a stage sequence short
// write only while it is below BCMD_STAGE_SEQUENCE.
enum BattleCommand : int8_t {
    BCMD_NONE = 0,
    BCMD_SCROLL_RIGHT = 1,
    BCMD_SCROLL_LEFT = 2,
    BCMD_SCROLL_DOWN = 3,
    BCMD_SCROLL_UP = 4,
    BCMD_CAMERA_GLIDE = 5,
    BCMD_QUAKE = 6,
    BCMD_SPELL_FREEZE = 9,
    BCMD_HOLD = 10,
    BCMD_HOLD_THEN_GLIDE = 13,
    BCMD_CHAR_INFO = 20,
    BCMD_STAGE_SEQUENCE = 21,
};

extern int8_t gBattleCommand;
// 1 fast (1.5 px per ms), 0 slow (0.5) edge scrolling; kept across stages and in saves.
extern int32_t gFastScroll;
