// The market's pages as drawn: tabs, lights, the portrait row and its dimming, the equip
// preview, the detail icon's zoom, the bag rows and the farewell.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "Engine/Surface.h"
#include "MarketTestEnv.h"
#include "Story/Market.h"
#include "Story/MarketStockTable.h"
#include "Units/ItemTable.h"

namespace {

class MarketPagesTest : public markettest::MarketSceneTest {
protected:
    void FrameAt(int32_t x, int32_t y, bool left = false) {
        Input(x - gMarket->cursorX, y - gMarket->cursorY, left);
        gMarket->Run();
        EndFrame();
    }
    Market& OnPage(int32_t page, int32_t stage = 7) {
        Open(stage);
        FrameAt(320, 240);
        const int32_t tabX[] = {450, 510, 560, 610};
        FrameAt(tabX[page - MARKET_PAGE_STATUS], 440, true);
        FrameAt(300, 400);
        EXPECT_EQ(gMarket->page, page);
        return *gMarket;
    }
    const VideoSurface* Sheet() const { return gMarket->uiSheet->GetSurface(); }
    // The middle of roster slot r's portrait, lit or dimmed, shows at member position i.
    bool PortraitShown(int32_t i, int32_t r, bool dim) const {
        return CanvasShows(gMarket->portraitStrip->GetSurface(), 540 * (dim ? 1 : 0) + 36 * r + 16, 26, 4, 4,
                           302 + 36 * i + 16, 15 + 26);
    }
};

TEST_F(MarketPagesTest, PressedAndLitTabs) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    EXPECT_TRUE(CanvasShows(Sheet(), 82, 22, 4, 4, 492 + 21, 424 + 22));  // the outfit tab pressed
    FrameAt(565, 440);
    EXPECT_EQ(market.tabHover, MARKET_TAB_ITEM);
    EXPECT_TRUE(CanvasShows(Sheet(), 119, 150, 8, 3, 550, 458));  // the item tab lit
    FrameAt(510, 440);  // the current page's tab: nothing lights
    EXPECT_FALSE(CanvasShows(Sheet(), 62, 150, 8, 3, 493, 458));
}

TEST_F(MarketPagesTest, StockRowsLightsAndTheShortList) {
    Market& market = OnPage(MARKET_PAGE_ITEM);
    const VideoSurface* page = market.pagePicture->GetSurface();
    // Seven consumables: the eighth row shows the page itself.
    EXPECT_TRUE(CanvasShows(page, 45 - 4 + 1, 295 - 5, 5, 5, 45, 295));
    FrameAt(100, 160);
    EXPECT_EQ(market.hover, 1);
    EXPECT_EQ(Pixel(lpBuffer, 33, 151), Pixel(Sheet(), 394, 164));  // the row light
    FrameAt(100, 160, true);
    FrameAt(100, 400);
    EXPECT_EQ(Pixel(lpBuffer, 32, 151), Pixel(Sheet(), 199, 164));  // the selection light
    FrameAt(50, 370);  // on the buy button: lit
    EXPECT_TRUE(CanvasShows(Sheet(), 39 + 30, 166, 20, 17, 33 + 30, 364));
}

// With nothing hovered only the current member is lit; a hovered weapon lights exactly the
// members who may wield it; hand-over lights everyone else.
TEST_F(MarketPagesTest, PortraitDimmingFollowsTheHoveredItem) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    FrameAt(300, 400);
    const int32_t lit0[] = {0, 1, 1, 1};
    for (int32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(market.dimmed[r], lit0[r]) << r;
        EXPECT_TRUE(PortraitShown(r + 1, r, lit0[r] != 0)) << r;
    }
    FrameAt(100, 160);  // stock row 1: weapon 41, slots 0 (41..60) and 2 (41..77)
    const int32_t weapon[] = {0, 1, 0, 1};
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(market.dimmed[r], weapon[r]) << r;
    FrameAt(100, 151 + 20 * 8 + 5);  // row 9: 171, slot 1's weapon
    const int32_t other[] = {1, 0, 1, 1};
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(market.dimmed[r], other[r]) << r;
    PartyInventory[0][4] = 41;
    FrameAt(500, 275, true);
    FrameAt(500, 275);
    FrameAt(340, 250, true);  // the hand-over button
    EXPECT_EQ(market.handOver, 1);
    FrameAt(300, 400);
    const int32_t handOver[] = {1, 0, 0, 0};
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(market.dimmed[r], handOver[r]) << r;
    // An accessory fits anyone.
    for (int32_t m = 0; m < 4; ++m) EXPECT_EQ(market.PreviewEquipSlot(m, 21), 1) << m;
}

TEST_F(MarketPagesTest, PreviewLinesAgainstTheWornItem) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    struct Case {
        int32_t slot, worn, item;
        EquipPreview expected;
    };
    const Case cases[] = {
        {0, 0, 42, {14, 17, 0, 0}},      // nothing worn: the item's own line
        {0, 41, 42, {14, 5, 0, 0}},      // 17 against 12
        {0, 42, 41, {14, -5, 0, 0}},     // a loss
        {0, 41, 41, {14, 0, 0, 0}},      // no change
        {0, 41, 112, {14, -6, 16, 5}},   // its second line stands alone
        {0, 112, 41, {14, 6, 16, -5}},   // the worn item's second line, lost
        {1, 176, 191, {15, 0, 17, -4}},
        {2, 214, 23, {15, -10, 33, -15}},
        {0, 112, 24, {16, 0, 14, -6}},   // matched on the worn item's second pair
    };
    for (const Case& c : cases) {
        PartyInventory[0][c.slot] = c.worn;
        market.PreviewEquipDelta(0, c.item, c.slot);
        const EquipPreview& p = market.preview[0];
        EXPECT_EQ(p.codeA, c.expected.codeA) << c.item << " over " << c.worn;
        EXPECT_EQ(p.changeA, c.expected.changeA) << c.item << " over " << c.worn;
        EXPECT_EQ(p.codeB, c.expected.codeB) << c.item << " over " << c.worn;
        EXPECT_EQ(p.changeB, c.expected.changeB) << c.item << " over " << c.worn;
        PartyInventory[0][c.slot] = 0;
    }
    // Accessory slots: a free one first, then the one holding the same first stat.
    PartyInventory[0][2] = 21;
    PartyInventory[0][3] = 23;
    market.PreviewEquipSlot(0, 214);  // first stat 15, as in slot 3
    EXPECT_EQ(market.preview[0].changeA, 15 - 5);
}

TEST_F(MarketPagesTest, DetailIconZoomsInOverThreeFrames) {
    Market& market = OnPage(MARKET_PAGE_OUTFIT);
    const int32_t y = 151 + 20 * 9 + 5;  // row 10: armour 176
    FrameAt(100, y);
    EXPECT_EQ(market.zoomFrame, 1);
    FrameAt(100, y);
    EXPECT_EQ(market.zoomFrame, 2);
    FrameAt(100, y);
    EXPECT_EQ(market.zoomItem, 176);
    EXPECT_EQ(market.zoomFrame, 0);
    FrameAt(100, y);
    const VideoSurface* icons = market.iconSheet->GetSurface();
    EXPECT_TRUE(CanvasShows(icons, 34 * (176 % 18) + 12, 34 * (176 / 18) + 12, 6, 6, 29 + 12, 24 + 12));
    const int32_t element = ItemTable[176].element / 2;
    EXPECT_TRUE(CanvasShows(market.elementSheet->GetSurface(), 22 * element + 9, 13, 4, 4, 249, 108));
}

// Scrolled by one, the bag's first row is its second non-empty kind, lower ids being empty.
TEST_F(MarketPagesTest, ScrolledBagShowsTheSecondKind) {
    for (int32_t id = 2; id < BAG_ITEMS; ++id) ItemBag[id] = 1;  // 18 kinds
    Market& market = OnPage(MARKET_PAGE_ITEM);
    EXPECT_EQ(market.bagThumb, 21);
    FrameAt(570, 191, true);
    FrameAt(400, 400);
    EXPECT_EQ(market.bagScroll, 1);
    EXPECT_TRUE(CanvasShows(market.nameSheet->GetSurface(), 2, 13 * 3 + 3, 8, 7, 376, 25));
    FrameAt(400, 25);
    EXPECT_EQ(market.hover, 11);
    FrameAt(400, 25);
    FrameAt(400, 25);
    EXPECT_EQ(market.zoomItem, 3);
}

TEST_F(MarketPagesTest, StatusPagePortraitsAndTheFarewell) {
    Market& market = OnPage(MARKET_PAGE_STATUS);
    const VideoSurface* strip = market.portraitStrip->GetSurface();
    EXPECT_TRUE(CanvasShows(strip, 16, 26, 4, 4, 127 + 16, 110 + 26));        // member 1, left column
    EXPECT_TRUE(CanvasShows(strip, 36 + 16, 26, 4, 4, 494 + 16, 110 + 26));   // member 2, right column
    EXPECT_TRUE(CanvasShows(strip, 72 + 16, 26, 4, 4, 127 + 16, 172 + 26));   // member 3, next line
    FrameAt(610, 440, true);
    FrameAt(300, 300);
    EXPECT_TRUE(CanvasShows(Sheet(), 2, 125, 90, 10, 107, 75));  // nothing traded
    market.traded = 1;
    FrameAt(300, 301);
    EXPECT_TRUE(CanvasShows(Sheet(), 2, 111, 140, 10, 107, 75));
}

}  // namespace
