#pragma once
// The side that acts, with the banners between the phases.
#include <cstdint>

enum TurnPhaseId : uint8_t {
    PHASE_PARTY = 0,
    PHASE_ALLY = 1,
    PHASE_ENEMY = 2,
    PHASE_ENEMY_BANNER = 3,  // the enemy-phase banner
    PHASE_PARTY_BANNER = 4,  // the new-turn banner
};

extern uint8_t gTurnPhase;
