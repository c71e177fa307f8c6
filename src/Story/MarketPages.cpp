// One frame of the market and the drawing of its five pages. Each page begins with the
// background, so every draw replaces the previous frame entirely.
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>

#include "Engine/BitmapText.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/Johab.h"
#include "Engine/Surface.h"
#include "Story/Market.h"
#include "Story/MarketStockTable.h"
#include "Units/ItemTable.h"

namespace {

// Keyed draws leave out the source's colour-key pixels, while plain ones copy the full rectangle,
// as the backgrounds need to cover the last frame.
constexpr uint32_t kKeyed = BLTFAST_SRCCOLORKEY | BLTFAST_WAIT;
constexpr uint32_t kPlain = BLTFAST_NOCOLORKEY | BLTFAST_WAIT;
constexpr int32_t kIconCell = 34;
constexpr int32_t kIconsPerRow = 18;
constexpr int32_t kNameWidth = 65;
constexpr int32_t kNameHeight = 13;

// Pressed and lit tab pictures by page 2..5, with where they are drawn.
struct TabPicture {
    // Both tables are indexed by page or tab counted from the status one, so their order must
    // follow the page and tab codes.
    PlatRect source;
    int32_t x, y;
};
constexpr TabPicture kPressedTabs[4] = {
    {{2, 1, 52, 48}, 433, 425}, {{61, 0, 108, 46}, 492, 424}, {{119, 3, 156, 46}, 550, 427}, {{169, 1, 198, 47}, 600, 425}};
constexpr TabPicture kLitTabs[4] = {{{1, 149, 49, 162}, 432, 457},
                                    {{61, 149, 104, 162}, 492, 457},
                                    {{118, 149, 152, 162}, 549, 457},
                                    {{168, 149, 194, 162}, 599, 457}};

// A null picture is skipped, so a missing sheet leaves a gap on the page rather than stopping the
// frame.
void Draw(Surface* picture, int32_t x, int32_t y, PlatRect source, uint32_t flags) {
    if (picture != nullptr) picture->DrawRect(x, y, source, flags);
}

void Stretch(Surface* picture, PlatRect source, PlatRect target) {
    if (picture != nullptr && picture->GetSurface() != nullptr)
        PlatBlt(lpBuffer, &target, picture->GetSurface(), &source, true);
}

// Items fill the sheet row by row. Item 40 is column 40 % 18 = 4 and row 40 / 18 = 2, so its cell
// starts at 136, 68. Right and bottom lie one past the last pixel.
PlatRect IconCell(int32_t item) {
    const int32_t left = kIconCell * (item % kIconsPerRow), top = kIconCell * (item / kIconsPerRow);
    return {left, top, left + kIconCell, top + kIconCell};
}

// The format must take exactly one int. Longer text is cut to fit the buffer.
void DrawFormatted(int32_t x, int32_t y, const char* format, int32_t value, int32_t style) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    DrawString(x, y, text, style);
}

// These two rectangles repeat the ones the input handlers test for a click. They must be changed
// together, or a button lights up where a click does nothing.
bool OnBuyButton(int32_t x, int32_t y) { return x >= 33 && x <= 93 && y >= 364 && y <= 380; }
bool OnSellButton(int32_t x, int32_t y) { return x >= 339 && x <= 399 && y >= 364 && y <= 380; }

}  // namespace

void Market::Run() {
    if (opened == 0) return;  // a closed market has nothing to show
    // A page that has not been shown yet takes no input. pageShown is tested again afterwards, so
    // if the input leaves it at 0, the drawing is skipped for this frame.
    if (pageShown != 0) HandleInput();
    if (pageShown == 0) {
        pageShown = 1;  // the page on the canvas was drawn by the constructor or the page change
    } else {
        DrawPage();
    }
    // The tabs and the cursor go on last so that they lie over the page.
    DrawTabsAndCursor();
}

void Market::DrawPage() {
    switch (page) {
    case MARKET_PAGE_STATUS: DrawStatusPage(); break;
    case MARKET_PAGE_OUTFIT: DrawOutfitPage(); break;
    case MARKET_PAGE_ITEM: DrawItemPage(); break;
    case MARKET_PAGE_EXIT: DrawExitPage(); break;
    // A page code outside the four named ones shows the welcome page, which has no pressed tab.
    default: DrawWelcomePage(); break;
    }
}

void Market::DrawTabsAndCursor() {
    if (page >= MARKET_PAGE_STATUS && page <= MARKET_PAGE_EXIT) {
        const TabPicture& pressed = kPressedTabs[page - MARKET_PAGE_STATUS];
        Draw(uiSheet, pressed.x, pressed.y, pressed.source, kKeyed);
    }
    const int32_t litPage = tabHover - MARKET_TAB_STATUS + MARKET_PAGE_STATUS;
    // The current page's own tab isn't lit, because its pressed picture is already there. The
    // range test also keeps the table index within 0..3.
    if (tabHover >= MARKET_TAB_STATUS && tabHover <= MARKET_TAB_EXIT && litPage != page) {
        const TabPicture& lit = kLitTabs[tabHover - MARKET_TAB_STATUS];
        Draw(uiSheet, lit.x, lit.y, lit.source, kKeyed);
    }
    Draw(uiSheet, cursorX, cursorY, {37, 201, 57, 232}, kKeyed);
}

void Market::DrawPanel() {
    Draw(background, 0, 0, {0, 0, 640, 480}, kPlain);
    Draw(uiSheet, 14, 34, {198, 0, 636, 138}, kPlain);
}

void Market::DrawWelcomePage() {
    DrawPanel();
    Draw(uiSheet, 106, 74, {1, 49, 197, 106}, kKeyed);
}

void Market::DrawExitPage() {
    DrawPanel();
    // The farewell thanks the party for its trade after any purchase or sale.
    Draw(uiSheet, 106, 74, traded != 0 ? PlatRect{1, 110, 148, 122} : PlatRect{1, 124, 100, 136}, kKeyed);
}

void Market::DrawStatusPage() {
    Draw(background, 0, 0, {0, 0, 640, 480}, kPlain);
    Draw(pagePicture, 50, 22, {1, 0, 526, 367}, kPlain);
    const int32_t members = std::min<int32_t>(stock->memberCount, MARKET_MEMBERS);
    for (int32_t i = 1; i <= members; ++i) {
        // The roster slot picks the portrait and the figures, while the member number picks the
        // place on the page. A member without a roster slot leaves its line empty.
        const int32_t r = RosterSlot(i);
        if (r < 0) continue;
        // Odd members stand on the left and even ones on the right, a pair to a row: members 1 and
        // 2 at y 110, members 3 and 4 at 172.
        Draw(portraitStrip, i % 2 == 1 ? 127 : 494, 110 + 62 * ((i - 1) / 2), {36 * r, 0, 36 * r + 36, 61}, kKeyed);
        const RosterEntry& e = PartyRoster[r];
        const int32_t y = 90 + 31 * i;
        DrawFormatted(209, y, "%2d", e.level, 0);
        // The bonuses come from equipTotals as SumEquipmentBonuses last left them, so it must have
        // run since the last change of equipment. The indexes 0..4 follow the stat codes counted
        // from STAT_ATTACK. The first two values have no bonus.
        const int32_t values[] = {e.maxHp,
                                  e.maxMp,
                                  e.attack + equipTotals[r][0],
                                  e.defence + equipTotals[r][1],
                                  e.intelligence + equipTotals[r][2],
                                  e.magicResistance + equipTotals[r][3],
                                  e.agility + equipTotals[r][4]};
        for (int32_t k = 0; k < 7; ++k) DrawFormatted(235 + 32 * k, y, "%4d", values[k], 0);
    }
}

void Market::DrawItemName(int32_t item, int32_t x, int32_t y) {
    // The names stand in one column in item order, so item 10 is cut from y 130 to 143.
    Draw(nameSheet, x, y, {0, kNameHeight * item, kNameWidth, kNameHeight * item + kNameHeight}, kKeyed);
}

void Market::DrawItemIcon(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Stretch(iconSheet, IconCell(item), {left, top, right, bottom});
}

void Market::DrawGold() { DrawFormatted(127, 405, "%10d", gGold, 0); }

void Market::DrawStockRows(const uint8_t* items, int32_t count) {
    // The picture is 11 pixels high, so taking off 5 centres it on the thumb: a thumb at 153 puts
    // its top at 148, the top of the track.
    if (stockThumb != 0) Draw(uiSheet, 262, stockThumb - 5, {181, 167, 194, 178}, kKeyed);
    for (int32_t j = 1; j <= std::min(count, 10); ++j) {
        const int32_t index = j - 1 + stockScroll;
        if (index < 0 || index >= count) break;
        const int32_t item = items[index];
        const ItemRecord* record = FindItem(item);
        DrawItemName(item, 67, 134 + 20 * j);
        DrawItemIcon(item, 40, 129 + 20 * j, 60, 152 + 20 * j);
        // An unknown item shows 0, which is also what PriceOf charges for it.
        const int32_t price = record != nullptr ? record->price : 0;
        // The style changes on the same test that makes the purchase refuse, so a price equal to
        // the gold still counts as affordable.
        DrawFormatted(157, 134 + 20 * j, "%5d", price, price > gGold ? 1 : 0);
    }
}

void Market::DrawStockSelection() {
    if (selection.kind != MARKET_SEL_STOCK) return;
    const int32_t visible = selection.value - stockScroll;
    // A selected row that has been scrolled out of view stays selected but isn't marked. With
    // value 7 and 4 rows scrolled past, it is visible row 3, marked at y 191, the top of that
    // row's hit area.
    if (visible >= 1 && visible <= 10) Draw(uiSheet, 32, 131 + 20 * visible, {199, 164, 391, 183}, kKeyed);
}

void Market::DrawDetail(int32_t item, bool withSalePrice) {
    const ItemRecord* record = FindItem(item);
    if (record == nullptr) return;
    // zoomItem is the item whose icon has settled. From then on the icon is drawn at its full 34
    // pixels, with the shadow first so that the icon covers it.
    if (zoomItem == item) {
        if (iconSheet != nullptr && iconSheet->GetSurface() != nullptr)
            FlatShadowBlt(lpBuffer, 29, 22, iconSheet->GetSurface(), IconCell(item));
        Draw(iconSheet, 29, 24, IconCell(item), kKeyed);
    } else {
        // The icon shrinks onto its place over three frames.
        if (zoomFrame == 0) {
            DrawItemIcon(item, 20, 15, 72, 66);
        } else if (zoomFrame == 1) {
            DrawItemIcon(item, 23, 18, 69, 63);
        } else if (zoomFrame == 2) {
            DrawItemIcon(item, 26, 21, 66, 60);
            zoomItem = item;
            zoomFrame = 0;
        }
        // The third step has just set zoomItem and put the counter back to 0, so it must not be
        // counted up here.
        if (zoomItem != item) zoomFrame += 1;
    }
    DrawItemName(item, 85, 30);
    if (withSalePrice) {
        DrawString(174, 30, JOHAB("판매가 :"), 1);
        // This is the same rounded-down half that SellSlot and SellBagRow pay: a price of 125
        // sells for 62.
        DrawFormatted(229, 30, "%5d", record->price / 2, 1);
    }
    if (record->text[0] != nullptr) DrawString(85, 46, record->text[0], 2);
    const int32_t x = withSalePrice ? 28 : 29;
    if (record->text[1] != nullptr) DrawString(x, 77, record->text[1], 0);
    if (record->text[2] != nullptr) DrawString(x, 95, record->text[2], 0);
    // Two neighbouring element values share one picture: 4 and 5 both give cell 2, cut from x 44
    // to 66.
    const int32_t cell = 22 * (record->element / 2);
    Stretch(elementSheet, {cell, 0, cell + 22, 30}, {240, 95, 262, 125});
}

void Market::DrawOutfitPage() {
    Draw(background, 0, 0, {0, 0, 640, 480}, kPlain);
    Draw(pagePicture, 4, 5, {1, 0, 632, 424}, kPlain);
    const int32_t count = std::min<int32_t>(stock->equipmentCount, MARKET_EQUIPMENT);
    DrawStockRows(stock->equipment, count);

    const int32_t* row = InventoryRow(member);
    // Worn and carried slots have different spacing. Slot 0 gives 169 and slot 4 gives 269, the
    // tops of the two hit-test columns in HandleOutfitPage, so the marks fall on the areas that
    // react.
    const auto slotTop = [](int32_t k) { return k < INVENTORY_FIRST_CARRIED ? 169 + 25 * k : 185 + 21 * k; };
    if (row != nullptr) {
        for (int32_t k = 0; k < INVENTORY_SLOTS; ++k) {
            if (row[k] <= 20) continue;  // ids 1..20 are never shown in a slot
            if (k < INVENTORY_FIRST_CARRIED) {
                DrawItemName(row[k], 500, 174 + 25 * k);
                DrawItemIcon(row[k], 465, 166 + 25 * k, 490, 191 + 25 * k);
            } else {
                DrawItemName(row[k], 500, 189 + 21 * k);
                DrawItemIcon(row[k], 465, 184 + 21 * k, 490, 205 + 21 * k);
            }
        }
    }

    // This stays at -1 when no item lies under the cursor, which keeps the preview below from
    // running.
    int32_t hoveredItem = -1;
    if (hover >= 1 && hover <= 10) {
        Draw(uiSheet, 33, 131 + 20 * hover, {394, 164, 584, 183}, kKeyed);
        const int32_t index = hover - 1 + stockScroll;
        if (index < count) {
            hoveredItem = stock->equipment[index];
            DrawDetail(hoveredItem, false);
        }
    } else if (hover >= MARKET_HOVER_SLOT && hover < MARKET_BTN_EQUIP && row != nullptr) {
        const int32_t k = hover - MARKET_HOVER_SLOT;
        Draw(uiSheet, 460, slotTop(k), {354, 141, 508, 162}, kKeyed);
        hoveredItem = row[k];
        DrawDetail(hoveredItem, true);
    } else if (hover >= MARKET_BTN_EQUIP && hover <= MARKET_BTN_SELL) {
        Draw(uiSheet, 326, 204 + 22 * (hover - MARKET_BTN_EQUIP), {102, 166, 145, 182}, kKeyed);
    }

    const int32_t members = std::min<int32_t>(stock->memberCount, MARKET_MEMBERS);
    // All portraits start dimmed. Without a preview the shown member is lit; with one, those who
    // can wear the hovered item are.
    std::fill(std::begin(dimmed), std::end(dimmed), 1);
    const int32_t current = RosterSlot(member);
    if (showPreview == 0) {
        if (current >= 0) dimmed[current] = 0;
    } else if (hoveredItem >= 0) {
        for (int32_t m = 0; m < members; ++m) {
            // The call fills preview[m] only when it returns 1, so the entry must not be read for
            // a member it refuses.
            if (PreviewEquipSlot(m, hoveredItem) != 1) continue;
            const EquipPreview& p = preview[m];
            const auto line = [m](int32_t code, int32_t change, int32_t y) {
                if (code == 0) return;
                // The number is drawn without its sign, and the style tells the direction: 2 for a
                // gain, 1 for a loss, 0 for no change. The columns keep the 36-pixel pitch of the
                // portraits above.
                DrawFormatted(346 + 36 * m, y, "%3d", std::abs(change), change > 0 ? 2 : change < 0 ? 1 : 0);
            };
            line(p.codeA, p.changeA, 88);
            line(p.codeB, p.changeB, 113);
            // Each member's icons fall on the same place; the last one drawn shows.
            if (p.codeA != 0)
                Draw(uiSheet, 310, 89, {60 + 25 * (p.codeA - 14), 204, 85 + 25 * (p.codeA - 14), 217}, kKeyed);
            if (p.codeB != 0)
                Draw(uiSheet, 310, 114, {60 + 25 * (p.codeB - 14), 204, 85 + 25 * (p.codeB - 14), 217}, kKeyed);
            const int32_t r = RosterSlot(m + 1);
            if (r >= 0) dimmed[r] = 0;
        }
    }

    if (selection.kind == MARKET_SEL_STOCK) {
        DrawStockSelection();
        if (handOver != 0 || OnBuyButton(cursorX, cursorY)) Draw(uiSheet, 33, 364, {39, 166, 100, 183}, kPlain);
    } else if (selection.kind == MARKET_SEL_SLOT) {
        const int32_t k = selection.value - MARKET_HOVER_SLOT;
        Draw(uiSheet, 460, slotTop(k), {199, 141, 353, 162}, kKeyed);
    }

    // Handing over reverses the picture: the giver is dimmed and the others are lit. It must
    // follow the preview, whose result it overwrites.
    if (handOver != 0) {
        std::fill(std::begin(dimmed), std::end(dimmed), 0);
        if (current >= 0) dimmed[current] = 1;
    }
    for (int32_t i = 1; i <= members; ++i) {
        const int32_t r = RosterSlot(i);
        if (r < 0) continue;
        // The dimmed portraits repeat the row 540 pixels further right, so roster slot 2 is cut at
        // 72 when lit and at 612 when dimmed.
        const int32_t left = 540 * dimmed[r] + 36 * r;
        Draw(portraitStrip, 302 + 36 * i, 15, {left, 0, left + 36, 61}, kKeyed);
    }
    Draw(uiSheet, 302 + 36 * member, 15, {1, 165, 37, 231}, kKeyed);
    // The mark appears under another member's portrait while a slot is selected, when a click
    // there would hand the item over.
    if (selection.kind == MARKET_SEL_SLOT && portraitHover != 0 && portraitHover != member)
        Draw(uiSheet, 316 + 36 * portraitHover, 82, {148, 166, 162, 190}, kKeyed);
    DrawGold();
}

void Market::DrawItemPage() {
    Draw(background, 0, 0, {0, 0, 640, 480}, kPlain);
    Draw(pagePicture, 4, 5, {1, 0, 588, 424}, kPlain);
    if (bagThumb != 0) Draw(uiSheet, 566, bagThumb - 5, {181, 167, 194, 178}, kKeyed);
    const int32_t count = std::min<int32_t>(stock->consumableCount, MARKET_CONSUMABLES);
    DrawStockRows(stock->consumables, count);

    for (int32_t j = 0; j < 17; ++j) {
        // BagKind counts the kinds held from 1, so with 2 rows scrolled past the first line shows
        // the third kind. Once it returns -1, later rows have nothing either and the loop can
        // stop.
        const int32_t item = BagKind(bagScroll + j + 1);
        if (item < 0) break;
        DrawItemName(item, 374, 22 + 20 * j);
        Draw(uiSheet, 470, 26 + 20 * j, {102, 183, 105, 187}, kKeyed);
        DrawFormatted(485, 22 + 20 * j, "%2d", ItemBag[item], 0);
        DrawItemIcon(item, 340, 16 + 20 * j, 365, 41 + 20 * j);
    }

    if (hover >= 1 && hover <= 10) {
        Draw(uiSheet, 33, 131 + 20 * hover, {394, 164, 584, 183}, kKeyed);
        const int32_t index = hover - 1 + stockScroll;
        if (index < count) DrawDetail(stock->consumables[index], false);
    } else if (hover > MARKET_HOVER_BAG && hover <= MARKET_HOVER_BAG + 17) {
        // Hover 11 gives y 18, the top of the bag's hit-test column. The formula thus has
        // MARKET_HOVER_BAG worked in as 10 and must change along with it.
        Draw(uiSheet, 339, 20 * hover - 202, {394, 164, 584, 183}, kKeyed);
        const int32_t item = BagKind(hover - MARKET_HOVER_BAG + bagScroll);
        // A sale earlier in this frame may have removed the last kind, leaving hover on a row that
        // no longer holds an item.
        if (item >= 0) DrawDetail(item, true);
    }

    if (selection.kind == MARKET_SEL_STOCK) {
        DrawStockSelection();
        if (OnBuyButton(cursorX, cursorY)) Draw(uiSheet, 33, 364, {39, 166, 100, 183}, kPlain);
    } else if (selection.kind == MARKET_SEL_BAG) {
        const int32_t visible = selection.value - bagScroll;
        if (visible >= 1 && visible <= 17) Draw(uiSheet, 338, 20 * visible - 2, {199, 164, 391, 183}, kKeyed);
        if (OnSellButton(cursorX, cursorY)) Draw(uiSheet, 339, 364, {39, 183, 100, 200}, kPlain);
    }
    DrawGold();
}
