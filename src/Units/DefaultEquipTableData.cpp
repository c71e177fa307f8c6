/*
 * A row is found by its type, not its position.
 */
#include "Units/DefaultEquipTable.h"

const DefaultEquipment DefaultEquipTable[DEFAULT_EQUIPMENT_ROWS] = {
    {2, {61, 197, 21, 0}},
    {1, {175, 190, 30, 0}},
    {5, {167, 200, 38, 39}},
    {4, {138, 186, 36, 32}},
};
