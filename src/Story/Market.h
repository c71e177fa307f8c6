#pragma once
// The market between two stages: the player buys and sells equipment and consumables, equips
// and unequips the party members and hands items from one member to another. Five pages: the
// welcome page, then through four tabs the status, outfit, item and exit pages; a click on the
// exit page leaves. It works directly on PartyInventory, ItemBag and gGold.
#include <cstdint>

#include "Units/PartyData.h"

class Surface;
struct MarketStock;

enum MarketPage : int32_t {
    MARKET_PAGE_WELCOME = 1,
    MARKET_PAGE_STATUS = 2,
    MARKET_PAGE_OUTFIT = 3,
    MARKET_PAGE_ITEM = 4,
    MARKET_PAGE_EXIT = 5,
};

enum MarketTab : int32_t {
    MARKET_TAB_NONE = 10,
    MARKET_TAB_STATUS = 11,
    MARKET_TAB_OUTFIT = 12,
    MARKET_TAB_ITEM = 13,
    MARKET_TAB_EXIT = 14,
};

// Hover codes: 1..10 visible stock rows, 11..27 visible bag rows, 60..63 equipped slots,
// 64..69 carried slots, and the buttons below.
enum MarketHover : int32_t {
    MARKET_HOVER_BAG = 10,   // bag row = code - 10 + bagScroll
    MARKET_HOVER_SLOT = 60,  // inventory slot = code - 60
    MARKET_BTN_EQUIP = 70,
    MARKET_BTN_UNEQUIP = 71,
    MARKET_BTN_HANDOVER = 72,
    MARKET_BTN_SELL = 73,
};

enum MarketSelectionKind : int32_t {
    MARKET_SEL_NONE = 0,
    MARKET_SEL_STOCK,  // a stock row, 1..list length
    MARKET_SEL_SLOT,   // an inventory slot code, 60..69
    MARKET_SEL_BAG,    // a bag row, 1..bagKinds
};

struct MarketSelection {
    int32_t kind = MARKET_SEL_NONE;
    int32_t value = 0;
};

// The stat lines a member would gain or lose by equipping an item; a code of 0 is no line.
struct EquipPreview {
    int32_t codeA, changeA, codeB, changeB;
};

class Market {
public:
    // Builds the market for the stage about to be played: MODE_MARKET and the welcome page
    // drawn, or MODE_LEAVE_MARKET at once when the stage has no market.
    explicit Market(int32_t stage);
    ~Market();
    Market(const Market&) = delete;
    Market& operator=(const Market&) = delete;

    // One frame in MODE_MARKET (MarketPages.cpp); the caller presents.
    void Run();

    void HandleInput();
    void HandleOutfitPage();
    void HandleItemPage();
    void HandleExitPage();
    // Signed-byte code of the cell under the cursor (first code + cell index + 1), 0 for none.
    int32_t HitTestRow(int32_t x, int32_t y, int32_t cellWidth, int32_t height, int32_t count, int32_t hotWidth,
                       int8_t firstCode) const;
    int32_t HitTestColumn(int32_t x, int32_t y, int32_t width, int32_t cellHeight, int32_t count, int32_t hotHeight,
                          int8_t firstCode) const;
    // 1 on the second click of a double click (at most 300 ms of frame time apart).
    int32_t IsDoubleClick();
    void SumEquipmentBonuses();
    // 1 and a filled preview entry when member index m (0-based) could equip the item.
    int32_t PreviewEquipSlot(int32_t m, int32_t item);
    void PreviewEquipDelta(int32_t m, int32_t item, int32_t slot);

    void DrawWelcomePage();
    void DrawStatusPage();
    void DrawOutfitPage();
    void DrawItemPage();
    void DrawExitPage();

    // The trade and equipment operations, on the current member unless said otherwise.
    void BuyEquipment(int32_t item);
    void SellSlot(int32_t slot);
    void EquipFromSlot(int32_t slot);
    void Unequip(int32_t slot);
    void HandOver(int32_t slot, int32_t receiver);
    void BuyConsumable(int32_t item);
    void SellBagRow(int32_t row);

    // The member's PartyInventory row (member index 1-based), null for a character without one.
    int32_t* InventoryRow(int32_t member) const;
    int32_t RosterSlot(int32_t member) const;
    // The id of the p-th non-empty bag kind (1-based), or -1.
    static int32_t BagKind(int32_t p);

    Surface* background = nullptr;
    Surface* uiSheet = nullptr;
    Surface* pagePicture = nullptr;
    Surface* portraitStrip = nullptr;
    Surface* nameSheet = nullptr;
    Surface* iconSheet = nullptr;
    Surface* elementSheet = nullptr;
    const MarketStock* stock = nullptr;  // null: the market is closed
    int32_t cursorX = 320;
    int32_t cursorY = 240;
    int32_t prevCursorX = 320;
    int32_t prevCursorY = 240;
    int32_t opened = 0;
    int32_t pageShown = 0;
    int32_t page = MARKET_PAGE_WELCOME;
    int32_t tabHover = MARKET_TAB_NONE;
    int32_t tabSoundLatch = 1;
    int32_t stage = 0;
    int32_t stockIndex = 0;
    int32_t bagKinds = 0;
    MarketSelection selection;
    int32_t hover = 0;
    int32_t prevHover = 0;
    int32_t member = 1;
    int32_t portraitHover = 0;
    int32_t handOver = 0;
    int32_t doubleClickArmed = 0;
    double doubleClickElapsed = 0.0;
    int32_t dimmed[ROSTER_SLOTS] = {};
    int32_t equipTotals[ROSTER_SLOTS][5] = {};
    EquipPreview preview[8] = {};
    int32_t showPreview = 0;
    int32_t stockThumb = 0;
    int32_t bagThumb = 0;
    int32_t stockScroll = 0;
    int32_t bagScroll = 0;
    int32_t draggingStock = 0;
    int32_t draggingBag = 0;
    int32_t traded = 0;
    int32_t zoomFrame = 0;
    int32_t zoomItem = 0;

private:
    void SwitchToPage(int32_t page);
    void HandleTabs();
    // Both return true while their bar is held.
    bool DragStockBar(int32_t count);
    bool DragBagBar();
    void DrawPage();
    void DrawTabsAndCursor();
    void DrawPanel();
    void DrawStockRows(const uint8_t* items, int32_t count);
    void DrawStockSelection();
    void DrawDetail(int32_t item, bool withSalePrice);
    void DrawItemName(int32_t item, int32_t x, int32_t y);
    void DrawItemIcon(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void DrawGold();
};

extern Market* gMarket;

// Packs the carried slots after slot s: slots s+1..9 move up by one and slot 9 is emptied.
void PackCarriedSlots(int32_t* row, int32_t s);
// The first empty carried slot (4..9) of the row, or -1.
int32_t FirstEmptyCarriedSlot(const int32_t* row);
