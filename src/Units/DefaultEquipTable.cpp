/*
 * Linear search by type; the first matching row wins.
 */
#include "Units/DefaultEquipTable.h"

const DefaultEquipment* FindDefaultEquipment(int type) {
    for (const DefaultEquipment& row : DefaultEquipTable) {
        if (row.type == type) return &row;
    }
    return nullptr;
}
