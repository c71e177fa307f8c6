#include "Stage/TurnPhase.h"

uint8_t gTurnPhase = PHASE_PARTY_BANNER;
