#pragma once
// What the market sells before each stage: the party members shown, the equipment of the
// outfit page and the consumables of the item page. Row n - 1 for stage n.
#include <cstdint>

inline constexpr int32_t MARKET_STOCK_ROWS = 127;
inline constexpr int32_t MARKET_MEMBERS = 8;
inline constexpr int32_t MARKET_EQUIPMENT = 69;
inline constexpr int32_t MARKET_CONSUMABLES = 19;

struct MarketStock {
    uint8_t open;  // 1: the market opens before this stage; anything else: no market
    uint8_t memberCount;
    uint8_t members[MARKET_MEMBERS];  // CharacterTable rows, in display order
    uint8_t equipmentCount;
    uint8_t equipment[MARKET_EQUIPMENT];  // item ids, in list order
    uint8_t consumableCount;
    uint8_t consumables[MARKET_CONSUMABLES];  // consumable ids 0..19
};
static_assert(sizeof(MarketStock) == 100);

extern const MarketStock MarketStockTable[MARKET_STOCK_ROWS];

// The open row of the stage, or null: a closed row and a stage outside the table have no market.
const MarketStock* FindMarketStock(int32_t stage);
