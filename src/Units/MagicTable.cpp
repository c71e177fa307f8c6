/*
 * Finds magic rows by checked id and picks the learn level for the stage; unknown ids give 0.
 */
#include "Units/MagicTable.h"

const MagicRecord* FindMagic(int id) {
    if (id < 0 || id >= MAGIC_COUNT) return nullptr;
    return &MagicTable[id];
}

int LearnLevelOf(int id, int stage) {
    const MagicRecord* magic = FindMagic(id);
    if (magic == nullptr) return 0;
    return stage < 97 ? magic->learnLevel : magic->learnLevel2;
}
