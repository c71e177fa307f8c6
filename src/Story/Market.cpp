/*
 * Sets up the market for a stage and handles its cursor, tabs and page changes. The constructor
 * either finds no stock and asks to leave at once, or loads the pictures, composes the portrait
 * strip and draws the welcome page. HandleInput then moves the cursor, lets the open page react
 * and tries the tabs unless a scroll bar is held. SwitchToPage resets selection, hover and
 * scrolling before it draws the new page, so nothing chosen on one page carries over to the next.
 */
#include "Story/Market.h"

#include <algorithm>

#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Story/MarketStockTable.h"
#include "Units/CharacterTable.h"

Market* gMarket = nullptr;

namespace {

constexpr int32_t kStripWidth = 1080;
constexpr int32_t kStripHeight = 61;
constexpr int32_t kDimmedOffset = 540;

// The tabs' hot rectangles (inclusive), by tab code - MARKET_TAB_STATUS.
struct TabArea {
    int32_t left, top, right, bottom;
};
// The rectangles do not overlap, so at most one tab matches a cursor position.
constexpr TabArea kTabs[4] = {{431, 425, 480, 470}, {490, 424, 536, 469}, {547, 427, 584, 469}, {597, 425, 628, 470}};

void CheckLoaded(const Surface* picture) {
    if (picture->GetSurface() == nullptr) FatalError("Fail to load market file.");
}

Surface* LoadMarketPicture(const char* name, uint32_t key) {
    Surface* picture = new Surface(name, key);
    CheckLoaded(picture);
    return picture;
}

void PlayEffect(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

}  // namespace

Market::Market(int32_t stageNumber) : stage(stageNumber), stockIndex(stageNumber - 1) {
    stock = FindMarketStock(stageNumber);
    if (stock == nullptr) {
        // No market before this stage: nothing is loaded and the music is left alone.
        opened = 0;
        gGameMode = MODE_LEAVE_MARKET;
        return;
    }
    background = LoadMarketPicture(".\\Common\\Market\\Back.kvb", 0);
    uiSheet = LoadMarketPicture(".\\Common\\Market\\Res.kvb", 1);
    portraitStrip = new Surface(kStripWidth, kStripHeight);
    CheckLoaded(portraitStrip);
    nameSheet = LoadMarketPicture(".\\Common\\Market\\Text.kvb", 1);
    iconSheet = LoadMarketPicture(".\\Common\\Hinfo\\itm.kvb", 1);
    // Only a source for the strip, so it is a local and is deleted once the copies are made.
    Surface* portraits = LoadMarketPicture(".\\Common\\Market\\Player.kvb", 1);
    elementSheet = LoadMarketPicture(".\\Common\\Hinfo\\element.kvb", 1);

    // Player.kvb holds the normal portraits in its first row and the alternate costumes in
    // its second; from stage 63 on roster slot 2 wears its other costume.
    if (gAltCostume != 0) {
        portraitStrip->BltFrom(0, 0, portraits, {0, kStripHeight, kStripWidth, 2 * kStripHeight});
    } else {
        portraitStrip->BltFrom(0, 0, portraits, {0, 0, kStripWidth, kStripHeight});
        if (stageNumber > 62) {
            // Slot 2 fills x 72 to 108 of the strip and appears again 540 pixels further right, at
            // 612 to 648. Both places are replaced, or the two halves would show different
            // costumes.
            portraitStrip->BltFrom(72, 0, portraits, {72, kStripHeight, 108, 2 * kStripHeight});
            portraitStrip->BltFrom(kDimmedOffset + 72, 0, portraits,
                                   {kDimmedOffset + 72, kStripHeight, kDimmedOffset + 108, 2 * kStripHeight});
        }
    }
    portraitStrip->SetColorKey();
    DeleteSurface(portraits);

    page = MARKET_PAGE_WELCOME;
    cursorX = prevCursorX = 320;
    cursorY = prevCursorY = 240;
    tabSoundLatch = 1;
    pageShown = traded = draggingStock = draggingBag = zoomFrame = zoomItem = 0;
    // Counts the kinds held, not the pieces: amounts of 3, 0 and 5 make two kinds.
    bagKinds = static_cast<int32_t>(std::count_if(ItemBag, ItemBag + BAG_ITEMS, [](int32_t n) { return n != 0; }));

    gGameMode = MODE_MARKET;
    gCdTrack = TRACK_MARKET;
    if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(TRACK_MARKET);
    gCdElapsed = 0;
    opened = 1;
    DrawWelcomePage();
}

Market::~Market() {
    if (opened == 0) return;
    DeleteSurface(background);
    DeleteSurface(uiSheet);
    DeleteSurface(pagePicture);
    DeleteSurface(portraitStrip);
    DeleteSurface(nameSheet);
    DeleteSurface(iconSheet);
    DeleteSurface(elementSheet);
}

// Index 1 reads members[0]. An index of 0 or past the list, an unknown character and a slot
// outside the roster all give -1, which InventoryRow turns into null, so callers must test the
// result.
int32_t Market::RosterSlot(int32_t index) const {
    if (stock == nullptr || index < 1 || index > std::min<int32_t>(stock->memberCount, MARKET_MEMBERS)) return -1;
    const CharacterRecord* character = FindCharacter(stock->members[index - 1]);
    if (character == nullptr || character->rosterSlot < 0 || character->rosterSlot >= ROSTER_SLOTS) return -1;
    return character->rosterSlot;
}

int32_t* Market::InventoryRow(int32_t index) const {
    const int32_t slot = RosterSlot(index);
    return slot < 0 ? nullptr : PartyInventory[slot];
}

void Market::HandleInput() {
    prevCursorX = cursorX;
    prevCursorY = cursorY;
    // Added in 64 bits so that a huge mouse step cannot overflow before the clamp to 0..620 and
    // 0..449.
    const int64_t x = static_cast<int64_t>(cursorX) + gMouseDX;
    const int64_t y = static_cast<int64_t>(cursorY) + gMouseDY;
    cursorX = static_cast<int32_t>(x > 619 ? 620 : x < 1 ? 0 : x);
    cursorY = static_cast<int32_t>(y > 448 ? 449 : y < 1 ? 0 : y);
    // The second click of a double click must land on the same pixel as the first. This runs
    // before the page handlers, so they see the disarmed state.
    if (cursorX != prevCursorX || cursorY != prevCursorY) doubleClickArmed = 0;

    switch (page) {
    case MARKET_PAGE_OUTFIT: HandleOutfitPage(); break;
    case MARKET_PAGE_ITEM: HandleItemPage(); break;
    // Returns before the tabs are tried: on this page a click anywhere leaves, even one on a tab.
    case MARKET_PAGE_EXIT: HandleExitPage(); return;
    default: break;
    }
    // Tested after the page handler, so a bar grabbed in this very frame already keeps the tabs
    // quiet while the cursor passes over them.
    if (draggingStock != 0 || draggingBag != 0) return;
    HandleTabs();
}

void Market::HandleTabs() {
    int32_t tab = MARKET_TAB_NONE;
    for (int32_t i = 0; i < 4; ++i) {
        const TabArea& a = kTabs[i];
        if (cursorX >= a.left && cursorX <= a.right && cursorY >= a.top && cursorY <= a.bottom) tab = MARKET_TAB_STATUS + i;
    }
    if (tab == MARKET_TAB_NONE) {
        // Forgetting the tab lets its sound play again when the cursor comes back to it.
        tabHover = MARKET_TAB_NONE;
        return;
    }
    // Tabs and pages run in the same order: the cursor at 500, 450 hits tab 12, which leads to
    // page 3.
    const int32_t target = tab - MARKET_TAB_STATUS + MARKET_PAGE_STATUS;
    if (target == page) return;
    // A newly entered tab arms the sound, and playing it disarms it, so resting on the tab stays
    // silent.
    if (tabHover != tab) tabSoundLatch = 1;
    tabHover = tab;
    if (tabSoundLatch != 0) {
        PlayEffect(S_POINT);
        tabSoundLatch = 0;
    }
    if (LeftClicked()) SwitchToPage(target);
}

// Reads stock without a test, so it may run only in a market that opened.
void Market::SwitchToPage(int32_t target) {
    selection = {};
    hover = prevHover = 0;
    draggingStock = draggingBag = 0;
    const auto loadPage = [this](const char* name) {
        DeleteSurface(pagePicture);
        pagePicture = LoadMarketPicture(name, 0);
    };
    switch (target) {
    case MARKET_PAGE_STATUS:
        loadPage(".\\Common\\Market\\status.kvb");
        SumEquipmentBonuses();
        break;
    case MARKET_PAGE_OUTFIT:
        // Ten stock rows are visible at once, so the thumb leaves 0 only from the eleventh entry
        // on.
        stockThumb = stock->equipmentCount > 10 ? 153 : 0;
        stockScroll = bagScroll = 0;
        doubleClickArmed = 0;
        member = 1;
        handOver = 0;
        portraitHover = 0;
        showPreview = 0;
        loadPage(".\\Common\\Market\\outfit.kvb");
        SumEquipmentBonuses();
        break;
    case MARKET_PAGE_ITEM:
        stockThumb = stock->consumableCount > 10 ? 153 : 0;
        // The bag shows 17 rows, so 18 kinds are the first that need scrolling.
        bagThumb = bagKinds >= 18 ? 21 : 0;
        stockScroll = bagScroll = 0;
        doubleClickArmed = 0;
        loadPage(".\\Common\\Market\\item.kvb");
        break;
    default: break;  // the exit page keeps the page picture
    }
    // DrawPage takes no argument, so page has to be set before the call.
    page = target;
    pageShown = 0;
    DrawPage();
    PlayEffect(S_CLICK);
}

void Market::HandleExitPage() {
    if (!LeftClicked()) return;
    PlayEffect(S_CLICK);
    // Only asks to leave; the market and its pictures live on until the object is deleted.
    gGameMode = MODE_LEAVE_MARKET;
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gCdTrack = 0;
    gCdElapsed = 0;
}
