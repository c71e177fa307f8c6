// The character information screen's drawing: the back picture, the tabs, the current page
// and the cursor, and the screen's own digits.
#include <cstdlib>

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "Engine/BitmapText.h"
#include "Engine/Surface.h"
#include "Units/CharacterTable.h"
#include "Units/ItemTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"

namespace {

// Paints one frame, back to front, from the state the input handlers leave behind: Draw picks the
// page by currentPage, and the page methods read hoverCode, selectedItem, outfitMode and the value
// copies in slotCopies. No screen member is changed here. Graphics are mostly cells cut from
// shared pictures through Cell and Blit, and later draws cover earlier ones, so the order of calls
// matters. hoverCode has a separate numbering on each page and screen positions are literal
// numbers, so a layout change must be made in the hit tests of the input code as well.
constexpr uint32_t kKeyed = BLTFAST_SRCCOLORKEY | BLTFAST_WAIT;
constexpr uint32_t kPlain = BLTFAST_WAIT;

constexpr int32_t kPortraitWidth = 197;
constexpr int32_t kPortraitHeight = 402;
constexpr int32_t kFaceCell = 56;
constexpr int32_t kElementWidth = 22;
constexpr int32_t kElementHeight = 30;

// A cell of a picture given by its top-left corner and size.
PlatRect Cell(int32_t left, int32_t top, int32_t width, int32_t height) {
    // The right and bottom edges are exclusive: Cell(86, 28, 86, 28) covers x 86 to 171 and y 28
    // to 55.
    return {left, top, left + width, top + height};
}

// Draws with the picture's own colour key; nothing while the picture is missing.
void Blit(Surface* picture, int32_t x, int32_t y, const PlatRect& source) {
    // A colorKey of 0 counts as having no key, and the picture is then copied opaque.
    if (picture != nullptr) picture->DrawRect(x, y, source, picture->colorKey != 0 ? kKeyed : kPlain);
}

// Faces lie ten to a row: type 23 is column 3 of row 2, so its cell starts at (168, 112). A
// negative type would give a cell outside the sheet, so callers test for it first.
PlatRect FaceCell(int32_t type) { return Cell((type % 10) * kFaceCell, (type / 10) * kFaceCell, kFaceCell, kFaceCell); }

}  // namespace

void CharInfoScreen::Draw() {
    if (backPicture->GetSurface() != nullptr)
        Blit(backPicture, 0, 0,
             {0, 0, static_cast<int32_t>(backPicture->GetWidth()), static_cast<int32_t>(backPicture->GetHeight())});

    // The button picture holds the hover cells at x 0 and the active ones at x 86, one row of 28
    // per tab, while the tabs on screen are 39 apart as in Update's hit test. The current tab is
    // left out because its active cell is drawn below.
    if (tabHover >= INFO_PAGE_PARTY && tabHover <= INFO_PAGE_TOOL && tabHover != currentPage)
        Blit(buttonPicture, 0, 276 + 39 * (tabHover - 1), Cell(0, 28 * (tabHover - 1), 86, 28));
    if (tabHover == INFO_PAGE_EXIT) Blit(exitPicture, 296, 418, Cell(0, 0, 342, 62));
    if (currentPage >= INFO_PAGE_PARTY && currentPage <= INFO_PAGE_TOOL)
        Blit(buttonPicture, 0, 276 + 39 * (currentPage - 1), Cell(86, 28 * (currentPage - 1), 86, 28));

    switch (currentPage) {
    case INFO_PAGE_PARTY: DrawPartyPage(); break;
    case INFO_PAGE_PERSON: DrawPersonPage(); break;
    case INFO_PAGE_OUTFIT: DrawOutfitPage(); break;
    case INFO_PAGE_SKILL: DrawSkillPage(); break;
    case INFO_PAGE_TOOL: DrawToolPage(); break;
    default: break;
    }

    // The pointer comes last so that it lies above the page; its picture belongs to the battle
    // menu, so without a menu there is none.
    if (gBattleMenu == nullptr) return;
    // Cut at the screen's right and bottom edges, which the fast copy does not clip.
    const int32_t width = cursorX + 32 > 640 ? 640 - cursorX : 32;
    // Update lets the cursor reach (635, 475), where 5 by 5 pixels remain visible.
    const int32_t height = cursorY + 30 > 480 ? 480 - cursorY : 30;
    gBattleMenu->cursorPicture->DrawRect(cursorX, cursorY, {0, 0, width, height}, kKeyed);
}

void CharInfoScreen::DrawDigits(int x, int y, int value, int style) {
    // Widened before the sign is dropped, since the lowest 32-bit value has no positive
    // counterpart in 32 bits. A negative value replaces the caller's style with the negative
    // glyph.
    int64_t v = value;
    if (v < 0) {
        v = -v;
        style = 4;
    }
    // Zero still gets one digit. Four is the limit: from 10000 up only the last four digits
    // appear.
    const int n = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
    if (style > 0) {
        Blit(buttonPicture, x, y, Cell(100 + 10 * (style - 1), 212, 10, 12));
        x += 14;
    }
    // Shifts the start so that the last digit falls on the same spot for one to four digits. With
    // x 394, style 0 and value 57, n is 2 and x becomes 402, so the 5 is drawn at 402 and the 7 at
    // 410; a four-digit number starts 8 pixels left of x.
    x -= 8 * n - 24;
    int64_t divisor = 1;
    for (int i = 1; i < n; ++i) divisor *= 10;
    for (; divisor > 0; divisor /= 10, x += 8) {
        const int32_t d = static_cast<int32_t>(v / divisor % 10);
        Blit(buttonPicture, x, y, Cell(10 * d, 212, 10, 12));
    }
}

void CharInfoScreen::DrawPortrait() {
    // The sheet has one full-height column per roster slot, so slot 2 starts at x 394.
    Blit(portraitSheet, 87, 71, Cell(kPortraitWidth * currentSlot, 0, kPortraitWidth, kPortraitHeight));
}

void CharInfoScreen::DrawMemberCard(int32_t slot, int32_t x, int32_t y, bool hovered) {
    const CharInfoSlot& c = slotCopies[slot];
    Blit(cardPicture, x, y, Cell(hovered ? 200 : 0, 0, 200, 86));
    if (gBattleMenu == nullptr) return;
    BattleMenu& menu = *gBattleMenu;
    const int type = TypeOfRosterSlot(slot);
    if (type >= 0) Blit(menu.facePicture, x + 3, y + 13, FaceCell(type));
    // The percentage serves directly as the bar's width in pixels, so 75 percent is 75 pixels. At
    // 0 the bar is skipped rather than drawn with an empty cell, and the number goes on top
    // afterwards.
    if (c.hpPercent > 0) Blit(menu.unitCardPicture, x + 83, y + 37, Cell(0, 79, c.hpPercent, 10));
    menu.DrawSmallNumber(x + 83, y + 37, c.hp, 0);
    if (c.mpPercent > 0) Blit(menu.unitCardPicture, x + 83, y + 57, Cell(190, 79, c.mpPercent, 10));
    menu.DrawSmallNumber(x + 83, y + 57, c.mp, 0);
    DrawString(x + 60, y + 15, slotTexts[slot][TEXT_NAME], 0);
    DrawDigits(x + 158, y + 17, c.level, 0);
}

void CharInfoScreen::DrawPartyPage() {
    for (int k = 0; k < ROSTER_SLOTS; ++k) {
        // k counts present members, not roster slots, so gaps in the roster leave no gap on the
        // page, and the first -1 ends the list. HandlePartyPage turns a click back into a slot
        // with the same call.
        const int slot = PresentSlot(k);
        if (slot < 0) break;
        // Four cards fill the left column and the rest go right, starting higher: k 5 lands at
        // (381, 120).
        const int32_t x = k < 4 ? 130 : 381;
        const int32_t y = k < 4 ? 82 + 90 * k : 30 + 90 * (k - 4);
        DrawMemberCard(slot, x, y, k == hoverCode - 1);
    }
}

void CharInfoScreen::DrawPersonPage() {
    DrawPortrait();
    Blit(personPicture, 296, 62, Cell(0, 0, 332, 311));
    const char* const* texts = slotTexts[currentSlot];
    DrawString(390, 101, texts[TEXT_NAME], 0);
    DrawString(390, 127, texts[TEXT_RACE], 0);
    DrawString(390, 151, texts[TEXT_CLASS], 0);
    DrawString(456, 117, texts[TEXT_PROFILE], 0);

    const CharInfoSlot& c = slotCopies[currentSlot];
    struct Shown {
        int x, y, value, style;
    };
    // The styles tell the columns apart: 0 is a plain value, 1 puts the maximum glyph before it
    // and 2 the bonus glyph.
    const Shown numbers[] = {
        {394, 242, c.level, 0},         {394, 267, c.hp, 0},
        {421, 267, c.maxHp, 1},         {394, 292, c.attack, 0},
        {421, 292, c.bonusAttack, 2},   {394, 317, c.intelligence, 0},
        {421, 317, c.bonusIntelligence, 2}, {394, 342, c.movement, 0},
        {538, 242, c.experience, 0},    {538, 267, c.mp, 0},
        {565, 267, c.maxMp, 1},         {538, 292, c.defence, 0},
        {565, 292, c.bonusDefence, 2},  {538, 317, c.magicResistance, 0},
        {565, 317, c.bonusMagicResistance, 2}, {538, 342, c.agility, 0},
        {565, 342, c.bonusAgility, 2},
    };
    for (const Shown& n : numbers) DrawDigits(n.x, n.y, n.value, n.style);
}

void CharInfoScreen::DrawItemIcon(int32_t item, int32_t x, int32_t y, bool keyed) {
    if (itemIconSheet == nullptr || FindItem(item) == nullptr) return;
    itemIconSheet->DrawRect(x, y, ItemIconCell(item), keyed ? kKeyed : kPlain);
}

void CharInfoScreen::DrawItemDetails(int32_t item, int32_t textTop, bool withElement) {
    const ItemRecord* record = FindItem(item);
    if (record == nullptr) return;
    DrawString(322, textTop, record->name, 2);
    DrawString(450, textTop, record->text[0], 1);
    DrawString(370, textTop + 28, record->text[1], 0);
    DrawString(370, textTop + 48, record->text[2], 0);
    DrawItemIcon(item, 319, textTop + 26, true);
    // Two neighbouring element values share one icon, so 4 and 5 both take cell 2; a negative
    // element has none. The icon's position is fixed and does not follow textTop.
    if (withElement && elementIconSheet != nullptr && record->element >= 0)
        Blit(elementIconSheet, 385, 309, Cell(kElementWidth * (record->element / 2), 0, kElementWidth, kElementHeight));
}

void CharInfoScreen::DrawOutfitPage() {
    DrawPortrait();
    Blit(outfitPicture, 288, 29, Cell(0, 0, 344, 384));
    const CharInfoSlot& c = slotCopies[currentSlot];
    // Takes item codes 1 to 10 only: worn items 1 to 4 get the tall frame, carried items 5 to 10
    // the low one.
    auto highlight = [&](int code) {
        if (code <= 4) Blit(buttonPicture, 330, 67 + 50 * (code - 1), Cell(0, 140, 144, 36));
        else Blit(buttonPicture, 503, 78 + 28 * (code - 5), Cell(0, 176, 116, 22));
    };

    if (hoverCode >= 1 && hoverCode <= 10) {
        highlight(hoverCode);
        DrawItemDetails(c.items[hoverCode - 1], 317, true);
    }
    if (selectedItem >= 1 && selectedItem <= 10) {
        highlight(selectedItem);
        if (outfitMode == OUTFIT_BROWSE) {
            const bool worn = selectedItem <= 4;
            for (int k = 0; k < 4; ++k) {
                // A worn item has no equip button and a carried one no unequip button. The gap
                // stays empty instead of closing up, which keeps button k at code 11 + k for the
                // hit test.
                if ((k == 0 && worn) || (k == 1 && !worn)) continue;
                // Normal cells are stacked from 0 and hovered ones from 80, so button 2 is cut at
                // 40, or at 120 under the cursor.
                const int32_t top = hoverCode == 11 + k ? 80 + 20 * k : 20 * k;
                Blit(buttonPicture, 428 + 50 * k, 266, Cell(172, top, 45, 20));
            }
        }
    }
    if (outfitMode == OUTFIT_GIVE) {
        // One box for each other member plus the cancel box makes partySize boxes. In a party of
        // 3, codes 20 and 21 are members and 22 cancels, on a strip 114 pixels wide.
        Blit(outfitPicture, 314, 325, Cell(0, 384, 38 * partySize, 61));
        if (hoverCode >= 20) Blit(buttonPicture, 314 + 38 * (hoverCode - 20), 325, Cell(148, 224, 35, 61));
        int k = 0;
        for (int s = 0; s < ROSTER_SLOTS && gBattleMenu != nullptr; ++s) {
            // Must skip the same slots in the same order as the receiver search in
            // HandleOutfitPage, or a click would give the item to a member other than the one
            // pictured.
            if (slotCopies[s].present == 0 || s == currentSlot) continue;
            const int type = TypeOfRosterSlot(s);
            if (type >= 0) {
                const PlatRect face = FaceCell(type);
                // Only the middle 29 columns of the 56 wide face fit a box.
                Blit(gBattleMenu->facePicture, 317 + 38 * k, 328, Cell(face.left + 13, face.top, 29, 56));
            }
            // Counts a member even when no face was drawn, so the later faces stay on their boxes.
            ++k;
        }
        const bool cancelHovered = hoverCode == 20 + partySize - 1;
        Blit(buttonPicture, 317 + 38 * (partySize - 1), 338, Cell(183, cancelHovered ? 264 : 224, 29, 40));
    }
    if (outfitMode == OUTFIT_DISCARD) {
        for (int k = 0; k < 2; ++k) {
            const int32_t left = 44 * k + (hoverCode == 20 + k ? 88 : 0);
            Blit(buttonPicture, 509 + 54 * k, 380, Cell(left, 288, 43, 23));
        }
        // In this mode hoverCode is 0 or a box code from 20 up, so the hover branch above shows no
        // details; the item about to be thrown away is described from the selection instead.
        if (selectedItem >= 1 && selectedItem <= 10) DrawItemDetails(c.items[selectedItem - 1], 317, true);
    }
    // The refused message is the name of the magic table's row 0; it blinks every 300 ms.
    if (outfitMode == OUTFIT_REFUSED && (gInfoTimer / 300) % 2 == 0) DrawString(322, 337, MagicTable[0].name, 2);
    // The three modes' captions are stacked 32 apart from y 224: give 224, discard 256, refused
    // 288.
    if (outfitMode >= OUTFIT_GIVE && outfitMode <= OUTFIT_REFUSED)
        Blit(buttonPicture, 288, 279, Cell(0, 224 + 32 * (outfitMode - 1), 148, 32));

    // Names and icons follow the highlights so that these do not cover them.
    for (int k = 0; k < 4; ++k) {
        const ItemRecord* item = FindItem(c.items[k]);
        if (item == nullptr || !HoldsItem(c.items[k])) continue;
        DrawItemIcon(c.items[k], 331, 68 + 50 * k, false);
        DrawString(376, 79 + 50 * k, item->name, 0);
    }
    for (int k = 0; k < 6; ++k) {
        const ItemRecord* item = FindItem(c.items[4 + k]);
        if (item != nullptr && HoldsItem(c.items[4 + k])) DrawString(508, 83 + 28 * k, item->name, 0);
    }
}

void CharInfoScreen::DrawSkillPage() {
    DrawPortrait();
    Blit(skillPicture, 289, 52, Cell(0, 0, 342, 347));
    const CharInfoSlot& c = slotCopies[currentSlot];
    if (hoverCode >= 1 && hoverCode <= 10) {
        const int32_t x = hoverCode <= 5 ? 335 : 476;
        // Codes 1 to 5 are the left column and 6 to 10 the right one; code 7 is its second row, at
        // y 125.
        Blit(buttonPicture, x, 95 + 30 * ((hoverCode - 1) % 5), Cell(0, 176, 116, 22));
        if (const MagicRecord* skill = FindMagic(c.skills[hoverCode - 1]); skill != nullptr && c.skills[hoverCode - 1] < MAGIC_COUNT) {
            DrawString(328, 307, skill->name, 2);
            DrawString(508, 307, "( MP ", 1);
            DrawNumber(532, 307, skill->mpCost, 1);
            DrawString(550, 307, " )", 1);
            DrawString(335, 339, skill->text[0], 0);
            DrawString(335, 359, skill->text[1], 0);
        }
    }
    // A 0 ends the list, while an id outside the magic table only leaves its own line blank and
    // keeps the later skills in their places.
    for (int k = 0; k < 10 && c.skills[k] != 0; ++k) {
        if (c.skills[k] < 0 || c.skills[k] >= MAGIC_COUNT) continue;
        DrawString(k < 5 ? 338 : 481, 100 + 30 * (k % 5), MagicTable[c.skills[k]].name, 0);
    }
}

void CharInfoScreen::DrawToolPage() {
    DrawPortrait();
    Blit(toolPicture, 289, 52, Cell(0, 0, 342, 347));
    // Both arrows appear under the same limits by which HandleToolPage accepts them, so the two
    // places must change together.
    if (toolScroll > 0) Blit(buttonPicture, 594, 180, Cell(hoverCode == 11 ? 194 : 170, 160, 24, 32));
    if (toolScroll < kindsHeld - 3) Blit(buttonPicture, 594, 212, Cell(hoverCode == 12 ? 194 : 170, 192, 24, 32));
    for (int r = 0; r < 4; ++r) {
        // HeldKind skips kinds with an empty bag entry and returns the bag index, which is also
        // the item id. A result of 0 or more implies that the party group exists, so the bag can
        // be read below without another test.
        const int32_t kind = HeldKind(toolScroll + r);
        if (kind < 0) break;
        Blit(buttonPicture, 317, 89 + 39 * r, Cell(134, 176, 36, 36));
        DrawItemIcon(kind, 318, 90 + 39 * r, true);
        DrawString(381, 100 + 39 * r, ItemTable[kind].name, 0);
        DrawDigits(500, 100 + 39 * r, gPartyUnitGroup->bag[kind], 3);
    }
    if (hoverCode >= 1 && hoverCode <= 4) {
        const int32_t kind = HeldKind(toolScroll + hoverCode - 1);
        if (kind < 0) return;
        Blit(buttonPicture, 376, 95 + 39 * (hoverCode - 1), Cell(0, 176, 116, 22));
        DrawItemDetails(kind, 307, false);
    }
}
