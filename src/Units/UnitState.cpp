/*
 * Range checks that keep the two numberings apart: 17 passes for enemies alone, 16 for party
 * records alone.
 */
#include "Units/UnitState.h"

bool IsPartyAction(int action) {
    // 13, 17, 23 and 24 fall between the ranges and are refused.
    return (action >= ACTION_IDLE && action <= ACTION_SKILL) || action == ACTION_SKILL_START ||
           action == ACTION_AI_ATTACK || action == ACTION_CAST_MOTION ||
           (action >= ACTION_ITEM_USED && action <= ACTION_CHOOSE_SPELL_TARGET) ||
           action == ACTION_FLOURISH || action == ACTION_LEAVE;
}

bool IsEnemyAction(int action) {
    return (action >= ACT_IDLE && action <= ACT_SKILL_HIT) || action == ACT_SKILL_START ||
           action == ACT_CONFUSED_ATTACK || (action >= ACT_BOSS_AREA && action <= ACT_BOSS_DYING);
}
