/*
 * Only the attack code is halved: codes 4 and 6 read ElementTable[2][6].
 */
#include "Units/ElementTable.h"

bool IsElementCode(int code) { return code >= 0 && code <= 30 && code % 2 == 0; }

double ElementFactor(int attackCode, int defenceCode) {
    if (!IsElementCode(attackCode) || !IsElementCode(defenceCode)) return 1.0;
    return ElementTable[attackCode / 2][defenceCode];
}
