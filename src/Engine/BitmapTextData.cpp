// The Johab field tables of the bitmap text engine: sheet columns and shape rows.
#include "Engine/BitmapText.h"

// Field value 0..31 of a Johab code to sheet column; 0 is "none" (or the fill code).
const int8_t gJohabInitialIndex[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                       15, 16, 17, 18, 19, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
const int8_t gJohabMedialIndex[32] = {0,  0,  0,  1,  2,  3,  4,  5,  0,  0,  6,  7,  8,  9,  10, 11,
                                      0,  0,  12, 13, 14, 15, 16, 17, 0,  0,  18, 19, 20, 21, 0,  0};
const int8_t gJohabFinalIndex[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                     15, 16, 0,  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0,  0};

// Row of the vowel cell by initial index: ㄱ (1) and ㅋ (16) use the first row of each pair.
const int8_t gMedialRowByInitial[2][20] = {
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1},
    {2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3},
};

// Row of the initial cell by medial index.
const int8_t gInitialRowByMedial[2][22] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0},
    {1, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5},
};

// Row of the final cell by medial index.
const int8_t gFinalRowByMedial[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
