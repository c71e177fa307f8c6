/*
 * Holds the battle's shared command, initially none, and the scroll speed, initially slow.
 */
#include "Stage/BattleCommand.h"

int8_t gBattleCommand = BCMD_NONE;
int32_t gFastScroll = 0;
