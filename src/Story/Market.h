#pragma once
// The market between stages. Minimal for now: every market is closed.
#include <cstdint>

class Market {
public:
    // Sets MODE_MARKET, or MODE_LEAVE_MARKET when the stage's market is closed.
    explicit Market(int32_t stage);
    Market(const Market&) = delete;
    Market& operator=(const Market&) = delete;

    // Draws onto the canvas (the caller presents); the exit sets MODE_LEAVE_MARKET.
    void Run();

    int32_t stage;
};

extern Market* gMarket;
