/*
 * Supplies the experience rows; equal levels pick row 2, {12, 35}.
 */
#include "Units/ExpTable.h"

const ExpRow ExpTable[EXP_ROWS] = {
    {5, 12}, {8, 21}, {12, 35}, {18, 47}, {24, 61}, {30, 76}, {34, 91}, {42, 100},
};
