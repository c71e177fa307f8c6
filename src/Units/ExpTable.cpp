#include "Units/ExpTable.h"

#include <algorithm>

int ExpIndex(int enemyLevel, int memberLevel) {
    // In 64 bits so that levels read from a file cannot overflow the difference.
    const long long index = static_cast<long long>(enemyLevel) - memberLevel + 2;
    return static_cast<int>(std::clamp<long long>(index, 0, EXP_ROWS - 1));
}
