/*
 * Clears interface globals so that no leftover values carry into the next stage.
 */
#include "BattleUI/BattleUiReset.h"

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"

void ResetBattleUiStageState() {
    gSpellWaves = SpellWaves{0, 0, 0};
    gPopupGrowth = {};
    gInfoTimer = 0;
}
