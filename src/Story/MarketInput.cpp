// The market's page input: the hit tests, the double-click detector, the scroll bars and the
// outfit and item pages' clicks.
#include <algorithm>

#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Story/Market.h"
#include "Story/MarketStockTable.h"

namespace {

// DrawStockRows, DrawStockSelection and the page drawing repeat this row count as a plain 10, so a
// change here must be made there too.
constexpr int32_t kVisibleStockRows = 10;
constexpr int32_t kVisibleBagRows = 17;

void PlayEffect(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Rows scrolled past for a thumb position on a bar with `visible` rows over `count` entries.
int32_t ScrollOf(int32_t thumb, int32_t top, int32_t span, int32_t count, int32_t visible) {
    // A list has count - visible + 1 scroll positions, and count must be at least visible or the
    // divisor can reach zero; the callers ensure this by asking only while a thumb is shown. With
    // 14 entries and 10 rows the step is 208 / 5 = 41.
    const int32_t step = span / (count - visible + 1);
    if (step <= 0) return count - visible;
    const int32_t rows = (thumb - top) / step;
    // The division rounds down, so the bottom of the track can give one row too many: 208 / 41 = 5
    // is cut to the last position, 4.
    return rows >= count - visible + 1 ? count - visible : rows;
}

}  // namespace

// Returns 0 for a miss, otherwise the one-based cell plus firstCode. With y 151 and cells of 20, a
// cursor at 195 gives dy 44, so cell 3. A remainder above hotHeight falls in the gap between
// cells, and a count of 0 can never hit.
int32_t Market::HitTestColumn(int32_t x, int32_t y, int32_t width, int32_t cellHeight, int32_t count,
                              int32_t hotHeight, int8_t firstCode) const {
    const int32_t dx = cursorX - x, dy = cursorY - y;
    if (cellHeight <= 0 || dx < 0 || dy < 0 || dx > width || dy >= cellHeight * count || dy % cellHeight > hotHeight)
        return 0;
    return static_cast<int8_t>(dy / cellHeight + 1 + firstCode);
}

int32_t Market::HitTestRow(int32_t x, int32_t y, int32_t cellWidth, int32_t height, int32_t count, int32_t hotWidth,
                           int8_t firstCode) const {
    const int32_t dx = cursorX - x, dy = cursorY - y;
    if (cellWidth <= 0 || dx < 0 || dy < 0 || dy > height || dx >= cellWidth * count || dx % cellWidth > hotWidth)
        return 0;
    return static_cast<int8_t>(dx / cellWidth + 1 + firstCode);
}

// Returns 1 on the second click within the time limit. It adds one frame's time per call, so it
// must run at most once a frame, and its clock stands still in frames that don't call it.
int32_t Market::IsDoubleClick() {
    const bool click = LeftClicked();
    if (doubleClickArmed == 0) {
        if (click) {
            doubleClickArmed = 1;
            doubleClickElapsed = 0.0;
        }
        return 0;
    }
    doubleClickElapsed += gFrameDelta;
    // The limit is tested before the click, so a click that comes too late only disarms the
    // detector and the next one starts a new pair.
    if (doubleClickElapsed > 300.0) {
        doubleClickArmed = 0;
        return 0;
    }
    if (!click) return 0;
    doubleClickArmed = 0;
    return 1;
}

// The stock list's bar: the thumb runs 153..361 on the track x 250..294, y 148..366.
bool Market::DragStockBar(int32_t count) {
    if (gMouseLeft == 0) {
        draggingStock = draggingBag = 0;
        return false;
    }
    // The two dragging flags exclude each other, so a held button that crosses from one track to
    // the other doesn't move both lists.
    if (stockThumb != 0 && draggingBag == 0 && Inside(cursorX, cursorY, 250, 148, 294, 366)) {
        stockThumb = std::clamp(cursorY, 153, 361);
        stockScroll = ScrollOf(stockThumb, 153, 208, count, kVisibleStockRows);
        draggingStock = 1;
    }
    // The drag lasts until the button is released, even after the cursor leaves the track. The
    // page handlers return at once meanwhile, leaving hover and selection as they were.
    return draggingStock != 0;
}

// The bag list's bar: the thumb runs 21..361 on the track x 550..592, y 16..366.
bool Market::DragBagBar() {
    if (gMouseLeft == 0) {
        draggingStock = draggingBag = 0;
        return false;
    }
    if (bagThumb != 0 && draggingStock == 0 && Inside(cursorX, cursorY, 550, 16, 592, 366)) {
        bagThumb = std::clamp(cursorY, 21, 361);
        // With 20 kinds the step is 340 / 4 = 85, so a thumb at 200 scrolls 179 / 85 = 2 rows.
        bagScroll = ScrollOf(bagThumb, 21, 340, bagKinds, kVisibleBagRows);
        draggingBag = 1;
    }
    return draggingBag != 0;
}

void Market::HandleOutfitPage() {
    const int32_t count = std::min<int32_t>(stock->equipmentCount, MARKET_EQUIPMENT);
    if (DragStockBar(count)) return;

    const int32_t* row = InventoryRow(member);
    prevHover = hover;
    hover = HitTestColumn(33, 151, 190, 20, std::min(count, kVisibleStockRows), 17, 0);
    // The preview runs for stock rows and carried slots; the four worn slots below leave it off.
    showPreview = hover != 0 ? 1 : 0;
    if (hover == 0) {
        // The first codes follow on from each other: 59 yields 60..63 for the worn slots, 63
        // yields 64..69 for the carried ones and 69 yields 70..73 for the buttons. They must stay
        // in step with MARKET_HOVER_SLOT and MARKET_BTN_EQUIP.
        hover = HitTestColumn(460, 169, 154, 25, 4, 21, 59);
        if (hover == 0) {
            hover = HitTestColumn(460, 269, 154, 21, 6, 21, 63);
            if (hover != 0) showPreview = 1;
        }
        if (hover != 0 && (row == nullptr || row[hover - MARKET_HOVER_SLOT] < 1)) {
            hover = 0;
            showPreview = 0;
        }
    }
    // The buttons are tested only while a slot is selected. A worn item can't be equipped again
    // and a carried one can't be taken off, so those two hits are dropped.
    if (hover == 0 && selection.kind == MARKET_SEL_SLOT) {
        hover = HitTestColumn(326, 204, 43, 22, 4, 16, 69);
        const bool equippedSelected = selection.value < MARKET_HOVER_SLOT + INVENTORY_FIRST_CARRIED;
        if (hover == MARKET_BTN_EQUIP && equippedSelected) hover = 0;
        if (hover == MARKET_BTN_UNEQUIP && !equippedSelected) hover = 0;
    }
    if (hover != 0 && hover != prevHover) PlayEffect(S_POINT);
    portraitHover = HitTestRow(338, 15, 36, 65, std::min<int32_t>(stock->memberCount, MARKET_MEMBERS), 36, 0);

    const bool click = LeftClicked();
    if (click) {
        if (hover == MARKET_BTN_HANDOVER) {
            handOver = 1;
            PlayEffect(S_CLICK);
        } else if (hover == MARKET_BTN_SELL) {
            if (selection.kind == MARKET_SEL_SLOT) SellSlot(selection.value - MARKET_HOVER_SLOT);
        } else if (hover >= 1 && hover <= kVisibleStockRows) {
            // A selection holds the one-based place in the whole list, not on the screen: row 3
            // with 4 rows scrolled past is 7, which is equipment[6].
            selection = {MARKET_SEL_STOCK, hover + stockScroll};
            PlayEffect(S_CLICK);
        } else if (hover >= MARKET_HOVER_SLOT && hover < MARKET_BTN_EQUIP) {
            selection = {MARKET_SEL_SLOT, hover};
            PlayEffect(S_CLICK);
        } else if (portraitHover != 0) {
            // With a slot selected, a portrait click gives the item to that member; otherwise it
            // changes whose outfit is shown.
            if (selection.kind == MARKET_SEL_SLOT) {
                HandOver(selection.value - MARKET_HOVER_SLOT, portraitHover);
            } else {
                member = portraitHover;
            }
            selection = {};
            PlayEffect(S_CLICK);
        }
    }

    // This runs after the click has set the selection, so the click that selects a row also arms
    // the double-click detector in the same frame.
    if (selection.kind == MARKET_SEL_STOCK) {
        if (click && Inside(cursorX, cursorY, 33, 364, 93, 380)) {
            if (selection.value >= 1 && selection.value <= count) BuyEquipment(stock->equipment[selection.value - 1]);
        } else if (IsDoubleClick() == 1 && hover >= 1 && hover <= kVisibleStockRows &&
                   hover + stockScroll == selection.value) {
            if (selection.value >= 1 && selection.value <= count) BuyEquipment(stock->equipment[selection.value - 1]);
        }
    } else if (selection.kind == MARKET_SEL_SLOT) {
        const int32_t slot = selection.value - MARKET_HOVER_SLOT;
        if (slot >= INVENTORY_FIRST_CARRIED) {
            if (hover == MARKET_BTN_EQUIP && click && Inside(cursorX, cursorY, 326, 204, 368, 219)) {
                EquipFromSlot(slot);
            } else if (IsDoubleClick() == 1) {
                EquipFromSlot(slot);
            }
        } else {
            if (hover == MARKET_BTN_UNEQUIP && click && Inside(cursorX, cursorY, 326, 226, 368, 241)) {
                Unequip(slot);
            } else if (IsDoubleClick() == 1) {
                Unequip(slot);
            }
        }
    }

    if (RightClicked() || IsKeyDown(KEY_ESCAPE)) {
        selection = {};
        handOver = 0;
    }
}

void Market::HandleItemPage() {
    const int32_t count = std::min<int32_t>(stock->consumableCount, MARKET_CONSUMABLES);
    if (DragStockBar(count)) return;
    // While the bag bar is being dragged, DragStockBar returns false without touching either flag,
    // so control reaches this call.
    if (DragBagBar()) return;

    prevHover = hover;
    hover = HitTestColumn(33, 151, 190, 20, std::min(count, kVisibleStockRows), 17, 0);
    if (hover == 0) hover = HitTestColumn(339, 18, 190, 20, std::min(bagKinds, kVisibleBagRows), 17, MARKET_HOVER_BAG);
    if (hover != 0 && hover != prevHover) PlayEffect(S_POINT);

    const bool click = LeftClicked();
    const bool onStock = hover >= 1 && hover <= kVisibleStockRows;
    const bool onBag = hover > MARKET_HOVER_BAG && hover <= MARKET_HOVER_BAG + kVisibleBagRows;
    if (click && onStock) {
        selection = {MARKET_SEL_STOCK, hover + stockScroll};
        PlayEffect(S_CLICK);
    } else if (click && onBag) {
        selection = {MARKET_SEL_BAG, hover - MARKET_HOVER_BAG + bagScroll};
        PlayEffect(S_CLICK);
    }

    if (selection.kind == MARKET_SEL_STOCK) {
        const bool buy = (click && Inside(cursorX, cursorY, 33, 364, 93, 380)) ||
                         (IsDoubleClick() == 1 && onStock && hover + stockScroll == selection.value);
        if (buy && selection.value >= 1 && selection.value <= count) BuyConsumable(stock->consumables[selection.value - 1]);
    } else if (selection.kind == MARKET_SEL_BAG) {
        const bool sell = (click && Inside(cursorX, cursorY, 339, 364, 399, 380)) ||
                          (IsDoubleClick() == 1 && onBag && hover - MARKET_HOVER_BAG + bagScroll == selection.value);
        // No range check is needed here, since SellBagRow refuses a row for which BagKind finds no
        // item.
        if (sell) SellBagRow(selection.value);
    }

    if (RightClicked() || IsKeyDown(KEY_ESCAPE)) selection = {};
}
