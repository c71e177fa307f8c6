#pragma once
// The side that acts, with the banners between the phases. BattleMenu::AdvancePhase ends a
// side's phase (BattleMenuPhase.cpp); the battle menu's banner state, the stage-end check,
// the stage scene build and a resumed game write the phase too.
#include <cstdint>

enum TurnPhaseId : uint8_t {
    PHASE_PARTY = 0,
    PHASE_ALLY = 1,
    PHASE_ENEMY = 2,
    PHASE_ENEMY_BANNER = 3,  // the enemy-phase banner; nobody acts
    PHASE_PARTY_BANNER = 4,  // the new-turn banner; a battle starts in it
};

// One byte, read and written like one; every change of value is traced as "phase P TURN"
// whoever makes it, so the headless event log shows the whole phase cycle.
class TurnPhaseByte {
public:
    constexpr explicit TurnPhaseByte(uint8_t phase) : value_(phase) {}
    TurnPhaseByte(const TurnPhaseByte&) = delete;
    TurnPhaseByte& operator=(const TurnPhaseByte&) = delete;
    TurnPhaseByte& operator=(uint8_t phase);
    constexpr operator uint8_t() const { return value_; }

private:
    uint8_t value_;
};

extern TurnPhaseByte gTurnPhase;
// Milliseconds since the last phase change; the battle menu advances it while a banner shows.
extern int32_t gBannerTime;
