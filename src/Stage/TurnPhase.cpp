/*
 * Holds the phase byte and traces a write only when it changes the value, after storing the new
 * one.
 */
#include "Stage/TurnPhase.h"

#include "BattleUI/BattleMenu.h"
#include "Platform/Headless.h"

TurnPhaseByte gTurnPhase(PHASE_PARTY_BANNER);
int32_t gBannerTime = 0;

TurnPhaseByte& TurnPhaseByte::operator=(uint8_t phase) {
    if (phase != value_) {
        value_ = phase;
        PlatTrace("phase %d %d", value_, gBattleMenu != nullptr ? gBattleMenu->turn : 0);
    }
    return *this;
}
