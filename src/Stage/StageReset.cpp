#include "Stage/StageReset.h"

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Stage/StageEnd.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Stage/StageView.h"
#include "Units/UnitBusy.h"

void ResetStageGlobals() {
    gStageOverride = 0;
    gFrameDelta = 0;
    gEndCountdown = 0;
    gStageEndKind = 0;
    gSequenceBusy = 0;
    gPanelOffset[0] = gPanelOffset[1] = 0;
    gPanelSpeed[0] = gPanelSpeed[1] = 0;
    gSequenceLoadOpen = 0;
    gQuakeTimer = 0;
    gTranslucentRate = -0.1;
    gUnitBusy = 0;
    gSpellWaves = SpellWaves{0, 0, 0};
    gPopupGrowth = 0.0;
    gInfoBlinkTimer = 0;
    gScriptBranch = 30;
}
