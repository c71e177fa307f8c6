// The market's rules and input: closed and open rows, gold, equipping, hand-over, scroll bars,
// the double click and the bag rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "Engine/Surface.h"
#include "MarketTestEnv.h"
#include "Story/Market.h"
#include "Story/MarketStockTable.h"
#include "Units/ItemTable.h"

namespace {

class MarketTest : public markettest::MarketSceneTest {
protected:
    // One market frame with the mouse moved to (x, y) first.
    void FrameAt(int32_t x, int32_t y, bool left = false, bool right = false, uint32_t delta = 16) {
        gFrameDelta = delta;
        Input(x - gMarket->cursorX, y - gMarket->cursorY, left, right);
        gMarket->Run();
        EndFrame();
    }
    void Click(int32_t x, int32_t y) {
        FrameAt(x, y, true);
        FrameAt(x, y);
    }
    // The market past its first frame, on a page chosen through its tab.
    Market& OnPage(int32_t page, int32_t stage = 7) {
        Market& market = Open(stage);
        FrameAt(320, 240);
        const int32_t tabX[] = {450, 510, 560, 610};
        Click(tabX[page - MARKET_PAGE_STATUS], 440);
        EXPECT_EQ(market.page, page);
        return market;
    }
    static int32_t Price(int32_t item) { return ItemTable[item].price; }
};

TEST(MarketStockTableTest, OpenRowsAndTheirLists) {
    const int32_t openStages[] = {7, 10, 14, 20, 21, 24, 29, 32, 35, 40, 48, 51, 54, 56,
                                  64, 72, 74, 78, 80, 82, 86, 87, 98, 100, 111, 115, 119};
    int32_t longestEquipment = 0, longestConsumables = 0;
    for (int32_t stage = 1; stage <= MARKET_STOCK_ROWS; ++stage) {
        const MarketStock& row = MarketStockTable[stage - 1];
        const bool open = std::find(std::begin(openStages), std::end(openStages), stage) != std::end(openStages);
        EXPECT_EQ(row.open == 1, open) << stage;
        EXPECT_EQ(FindMarketStock(stage) != nullptr, open) << stage;
        if (!open) continue;
        EXPECT_GE(row.memberCount, 1);
        EXPECT_LE(row.memberCount, MARKET_MEMBERS);
        EXPECT_LE(row.equipmentCount, MARKET_EQUIPMENT);
        EXPECT_LE(row.consumableCount, MARKET_CONSUMABLES);
        for (int32_t i = 0; i < row.equipmentCount; ++i) {
            const ItemCategory c = CategoryOfItem(row.equipment[i]);
            EXPECT_TRUE(c == ITEM_WEAPON || c == ITEM_ARMOUR || c == ITEM_ACCESSORY) << stage << " " << i;
        }
        for (int32_t i = 0; i < row.consumableCount; ++i) EXPECT_LT(row.consumables[i], 20) << stage;
        longestEquipment = std::max<int32_t>(longestEquipment, row.equipmentCount);
        longestConsumables = std::max<int32_t>(longestConsumables, row.consumableCount);
        if (row.equipmentCount == 64) {
            EXPECT_TRUE(stage == 32 || stage == 35 || stage == 48) << stage;
        }
        if (row.consumableCount == 17) {
            EXPECT_EQ(stage, 119);
        }
    }
    EXPECT_EQ(longestEquipment, 64);
    EXPECT_EQ(longestConsumables, 17);
    const MarketStock& seven = MarketStockTable[6];
    const uint8_t members[] = {0, 1, 2, 3};
    const uint8_t equipment[] = {41, 42, 43, 44, 112, 113, 114, 115, 171, 176, 177, 178, 187, 191, 192, 193, 194};
    const uint8_t consumables[] = {0, 1, 3, 6, 7, 8, 9};
    EXPECT_EQ(seven.memberCount, 4);
    EXPECT_TRUE(std::equal(std::begin(members), std::end(members), seven.members));
    EXPECT_EQ(seven.equipmentCount, 17);
    EXPECT_TRUE(std::equal(std::begin(equipment), std::end(equipment), seven.equipment));
    EXPECT_EQ(seven.consumableCount, 7);
    EXPECT_TRUE(std::equal(std::begin(consumables), std::end(consumables), seven.consumables));
    for (int32_t stage : {0, -1, 128, 1000}) EXPECT_EQ(FindMarketStock(stage), nullptr) << stage;
}

TEST_F(MarketTest, ClosedMarketLoadsNothingAndLeavesTheMusic) {
    for (int32_t stage : {1, 2, 8, 0, 128}) {
        gCdTrack = 5;
        Market& market = Open(stage);
        EXPECT_EQ(gGameMode, MODE_LEAVE_MARKET) << stage;
        EXPECT_EQ(market.opened, 0);
        EXPECT_EQ(market.background, nullptr);
        EXPECT_EQ(gCdTrack, 5);
    }
}

TEST_F(MarketTest, OpenMarketPlaysItsTrackAndShowsTheWelcomePage) {
    SkipEvents();
    Market& market = Open(7);
    EXPECT_EQ(gGameMode, MODE_MARKET);
    EXPECT_EQ(gCdTrack, 3);
    EXPECT_EQ(Events("cd play 3"), 1);
    EXPECT_EQ(market.page, MARKET_PAGE_WELCOME);
    EXPECT_TRUE(CanvasShows(market.uiSheet->GetSurface(), 10, 58, 40, 8, 115, 83));  // the greeting
    // The first frame reads no input: a click on a tab does nothing.
    FrameAt(510, 440, true);
    EXPECT_EQ(market.page, MARKET_PAGE_WELCOME);
    FrameAt(510, 440);
    FrameAt(510, 440, true);
    EXPECT_EQ(market.page, MARKET_PAGE_OUTFIT);
}

TEST_F(MarketTest, BuyingAndSellingEquipmentCountsTheGoldExactly) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    gGold = Price(42) - 1;
    market.BuyEquipment(42);
    EXPECT_EQ(PartyInventory[0][4], 0);  // one short: refused
    EXPECT_EQ(market.traded, 0);
    gGold = Price(42);
    market.BuyEquipment(42);
    EXPECT_EQ(PartyInventory[0][4], 42);
    EXPECT_EQ(gGold, 0);
    EXPECT_EQ(market.traded, 1);
    PartyInventory[0][5] = 41;
    market.SellSlot(4);
    EXPECT_EQ(gGold, Price(42) / 2);
    EXPECT_EQ(PartyInventory[0][4], 41);  // the carried items stay packed
    EXPECT_EQ(PartyInventory[0][5], 0);
}

TEST_F(MarketTest, SixCarriedItemsRefusePurchaseUnequipAndHandOver) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    for (int32_t s = 4; s < 10; ++s) PartyInventory[0][s] = 191;
    PartyInventory[0][0] = 41;
    PartyInventory[1][4] = 171;
    gGold = 100000;
    market.BuyEquipment(42);
    market.Unequip(0);
    EXPECT_EQ(PartyInventory[0][0], 41);
    EXPECT_EQ(gGold, 100000);
    market.member = 2;
    market.HandOver(4, 1);
    EXPECT_EQ(PartyInventory[1][4], 171);
    EXPECT_EQ(std::count(std::begin(PartyInventory[0]) + 4, std::end(PartyInventory[0]), 191), 6);
}

TEST_F(MarketTest, EquippingNeverSwapsAndFollowsTheEquipRules) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    int32_t* row = PartyInventory[0];  // roster slot 0: weapons 41..60 and 220..224, armour 191..201
    row[4] = 41;
    row[5] = 42;
    row[6] = 112;
    row[7] = 176;
    row[8] = 191;
    market.EquipFromSlot(4);
    EXPECT_EQ(row[0], 41);
    EXPECT_EQ(row[4], 42);            // packed
    market.EquipFromSlot(4);          // a second weapon: slot 0 is taken
    EXPECT_EQ(row[0], 41);
    EXPECT_EQ(row[4], 42);
    market.EquipFromSlot(5);          // 112 lies outside both weapon ranges
    EXPECT_EQ(row[5], 112);
    market.EquipFromSlot(6);          // 176 outside the armour range
    EXPECT_EQ(row[1], 0);
    market.EquipFromSlot(7);
    EXPECT_EQ(row[1], 191);
    market.Unequip(0);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[7], 41);
    market.EquipFromSlot(4);
    EXPECT_EQ(row[0], 42);
    // Accessories: slot 2, then 3, then refused.
    row[7] = 0;
    row[4] = 21;
    row[5] = 23;
    row[6] = 24;
    market.EquipFromSlot(4);
    market.EquipFromSlot(4);
    market.EquipFromSlot(4);
    EXPECT_EQ(row[2], 21);
    EXPECT_EQ(row[3], 23);
    EXPECT_EQ(row[4], 24);
}

TEST_F(MarketTest, HandOverToAnotherMemberAndToTheSameOne) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    for (int32_t s = 4; s < 10; ++s) PartyInventory[0][s] = 180 + s;
    market.HandOver(9, 2);  // the last carried slot
    EXPECT_EQ(PartyInventory[1][4], 189);
    EXPECT_EQ(PartyInventory[0][9], 0);
    market.HandOver(4, 1);  // to the current member: to the end of the carried list
    EXPECT_EQ(PartyInventory[0][4], 185);
    EXPECT_EQ(PartyInventory[0][8], 184);
    PartyInventory[0][0] = 41;
    market.HandOver(0, 1);  // an equipped item is unequipped
    EXPECT_EQ(PartyInventory[0][0], 0);
    EXPECT_EQ(PartyInventory[0][9], 41);
}

// Clicks on the page: a slot, the hand-over button, a portrait; a right click cancels.
TEST_F(MarketTest, OutfitPageClicks) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    PartyInventory[0][4] = 41;
    FrameAt(500, 300);  // an empty carried slot: no hover
    EXPECT_EQ(market.hover, 0);
    Click(500, 275);
    EXPECT_EQ(market.selection.kind, MARKET_SEL_SLOT);
    EXPECT_EQ(market.selection.value, 64);
    Click(340, 250);  // the hand-over button
    EXPECT_EQ(market.handOver, 1);
    Click(338 + 36 + 10, 40);  // the second portrait
    EXPECT_EQ(PartyInventory[1][4], 41);
    EXPECT_EQ(market.handOver, 0);
    EXPECT_EQ(market.selection.kind, MARKET_SEL_NONE);
    EXPECT_EQ(market.member, 1);
    Click(338 + 72 + 10, 40);  // nothing selected: the clicked member becomes current
    EXPECT_EQ(market.member, 3);
    Click(100, 160);  // stock row 1
    EXPECT_EQ(market.selection.kind, MARKET_SEL_STOCK);
    FrameAt(100, 160, false, true);
    EXPECT_EQ(market.selection.kind, MARKET_SEL_NONE);
    // The buy button buys the selected row for the current member.
    gGold = Price(41);
    Click(100, 160);
    Click(50, 370);
    EXPECT_EQ(PartyInventory[2][4], 41);
    EXPECT_EQ(gGold, 0);
}

TEST_F(MarketTest, DoubleClickTiming) {
    struct Case {
        uint32_t gap;  // summed frame time between the clicks
        int32_t result;
    };
    for (const Case c : {Case{16, 1}, Case{300, 1}, Case{301, 0}}) {
        Market& market = Open(7);
        Input(0, 0, true);
        EXPECT_EQ(market.IsDoubleClick(), 0);
        EndFrame();
        gFrameDelta = c.gap - 1;
        Input();
        EXPECT_EQ(market.IsDoubleClick(), 0);
        EndFrame();
        gFrameDelta = 1;
        Input(0, 0, true);
        EXPECT_EQ(market.IsDoubleClick(), c.result) << c.gap;
        EndFrame();
        EXPECT_EQ(market.doubleClickArmed, 0) << c.gap;  // a late click does not start a new one
        gMouseLeft = 0;
    }
    // Any cursor motion between the clicks disarms it.
    Market& market = OnPage(MARKET_PAGE_ITEM);
    gGold = 100000;
    Click(100, 160);
    Input(1, 0, true);
    market.Run();
    EndFrame();
    EXPECT_EQ(ItemBag[0], 0);
    // Two clicks on the selected row within the time buy it.
    FrameAt(100, 160);
    FrameAt(100, 160, true);
    FrameAt(100, 160);
    FrameAt(100, 160, true);
    EXPECT_EQ(ItemBag[0], 1);
}

TEST_F(MarketTest, ScrollBarsOfTwentyAndSixtyFourEntries) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT, 14);  // 20 entries: a step of 208 div 11 = 18
    ASSERT_EQ(MarketStockTable[13].equipmentCount, 20);
    EXPECT_EQ(market.stockThumb, 153);
    struct Case {
        int32_t y, thumb, scroll;
    };
    for (const Case& c : {Case{148, 153, 0}, Case{171, 171, 1}, Case{188, 188, 1}, Case{350, 350, 10},
                          Case{366, 361, 10}}) {
        FrameAt(270, c.y, true);
        EXPECT_EQ(market.stockThumb, c.thumb) << c.y;
        EXPECT_EQ(market.stockScroll, c.scroll) << c.y;
        EXPECT_EQ(market.draggingStock, 1);
    }
    FrameAt(100, 100);
    EXPECT_EQ(market.draggingStock, 0);

    Market& big = OnPage(MARKET_PAGE_OUTFIT, 32);  // 64 entries: every row can be reached and bought
    FrameAt(270, 366, true);
    FrameAt(270, 366);
    EXPECT_EQ(big.stockScroll, 54);
    gGold = 1000000;
    Click(100, 151 + 20 * 9 + 5);
    EXPECT_EQ(big.selection.value, 64);
    Click(50, 370);
    EXPECT_EQ(PartyInventory[0][4], MarketStockTable[31].equipment[63]);
}

TEST_F(MarketTest, BagRowsGrowAndShrinkWithTheKinds) {
    Market& market = OnPage(MARKET_PAGE_ITEM);
    ItemBag[2] = 1;
    ItemBag[5] = 3;
    market.bagKinds = 2;
    gGold = Price(0);
    market.BuyConsumable(0);
    EXPECT_EQ(ItemBag[0], 1);
    EXPECT_EQ(market.bagKinds, 3);
    EXPECT_EQ(gGold, 0);
    EXPECT_EQ(Market::BagKind(1), 0);
    EXPECT_EQ(Market::BagKind(3), 5);
    market.SellBagRow(2);  // kind 2, its last unit
    EXPECT_EQ(ItemBag[2], 0);
    EXPECT_EQ(market.bagKinds, 2);
    EXPECT_EQ(gGold, Price(2) / 2);
    // At most 99 of a kind: a purchase beyond it is refused.
    ItemBag[0] = 99;
    gGold = 100000;
    market.BuyConsumable(0);
    EXPECT_EQ(ItemBag[0], 99);
    EXPECT_EQ(gGold, 100000);
}

TEST_F(MarketTest, FullBagScrollsAndItsLastKindSells) {
    for (int32_t id = 0; id < BAG_ITEMS; ++id) ItemBag[id] = 1;
    Market& market = OnPage(MARKET_PAGE_ITEM, 119);
    EXPECT_EQ(market.bagKinds, 20);
    EXPECT_EQ(market.bagThumb, 21);
    FrameAt(570, 366, true);
    EXPECT_EQ(market.bagScroll, 3);
    FrameAt(570, 366);
    // Row 17 on screen is kind 20 (id 19); sold, the list scrolls back by one.
    Click(400, 18 + 20 * 16 + 5);
    EXPECT_EQ(market.selection.kind, MARKET_SEL_BAG);
    EXPECT_EQ(market.selection.value, 20);
    Click(350, 370);
    EXPECT_EQ(ItemBag[19], 0);
    EXPECT_EQ(market.bagKinds, 19);
    EXPECT_EQ(market.bagScroll, 2);
    // The 17th consumable of the longest list can be bought.
    gGold = 1000000;
    FrameAt(270, 366, true);
    FrameAt(270, 366);
    Click(100, 151 + 20 * 9 + 5);
    EXPECT_EQ(market.selection.value, 17);
    const int32_t item = MarketStockTable[118].consumables[16];
    const int32_t before = ItemBag[item];
    Click(50, 370);
    EXPECT_EQ(ItemBag[item], before + 1);
}

TEST_F(MarketTest, ExitPageLeavesOnAnyClickAndIgnoresTheTabs) {
    Market& market = OnPage(MARKET_PAGE_EXIT);
    gCdTrack = 3;
    FrameAt(450, 440);
    EXPECT_EQ(market.tabHover, MARKET_TAB_EXIT);  // kept from the click that chose the page
    EXPECT_EQ(gGameMode, MODE_MARKET);
    FrameAt(200, 200, true);
    EXPECT_EQ(gGameMode, MODE_LEAVE_MARKET);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_EQ(market.page, MARKET_PAGE_EXIT);
}

}  // namespace
