#include "Story/TitleMenu.h"

// New game, load game, opening, quit: hot area x 27..226, strip drawn one pixel up and left.
const TitleHotArea TitleEntryTable[TITLE_ENTRIES] = {
    {27, 278, 226, 300, 26, 277},
    {27, 308, 226, 330, 26, 307},
    {27, 338, 226, 360, 26, 337},
    {27, 368, 226, 390, 26, 367},
};

// Difficulties 1..4 from left to right; their highlights come from SelStage's band y 80..160.
const TitleHotArea TitleDifficultyTable[TITLE_DIFFICULTIES] = {
    {247, 300, 294, 351, 231, 282},
    {305, 300, 353, 351, 291, 282},
    {363, 300, 393, 351, 351, 282},
    {403, 300, 451, 351, 411, 282},
};

// Difficulty 4 has no mark.
const TitleMark TitleMarkTable[TITLE_DIFFICULTIES - 1] = {
    {{0, 604, 72, 638}, 237, 326},
    {{72, 604, 144, 638}, 294, 326},
    {{0, 638, 72, 672}, 351, 326},
};
