// The character information screen's input: the tabs, member cycling on the portrait, each
// page's hover and clicks, and leaving back to the battle.
#include <algorithm>
#include <iterator>

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Hardware/SoundManager.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int32_t kRefusedMs = 1500;
constexpr int32_t kScrollRepeatMs = 150;
constexpr int32_t kToolTimerCap = 1000;
constexpr int32_t kRowsShown = 4;

// Outfit page codes: 1..4 worn items, 5..10 carried ones, 11..14 the action row, 20 and up the
// boxes of the give and discard modes.
constexpr uint8_t kLastWorn = 4;
constexpr uint8_t kLastCarried = 10;
constexpr uint8_t kActionEquip = 11;
constexpr uint8_t kActionUnequip = 12;
constexpr uint8_t kActionGive = 13;
constexpr uint8_t kActionDiscard = 14;
constexpr uint8_t kFirstBox = 20;
constexpr uint8_t kDiscardYes = 20;
// Tool page codes beside the rows 1..4.
constexpr uint8_t kArrowUp = 11;
constexpr uint8_t kArrowDown = 12;

void Play(int32_t sound) {
    if (gSoundManager != nullptr) gSoundManager->Play(sound);
}

// The sound once when a code becomes non-zero, again only after it was 0.
void LatchSound(int32_t& latch, uint8_t code) {
    if (code == 0) {
        latch = 0;
    } else if (latch == 0) {
        latch = 1;
        Play(S_POINT);
    }
}

// A column hit test whose buttons count from `first`; a miss stays none.
uint8_t Offset(uint8_t hit, int first) { return hit == 0 ? 0 : static_cast<uint8_t>(hit + first - 1); }

}  // namespace

void CharInfoScreen::Update() {
    cursorX = MovedCursor(cursorX, gMouseDX, 0, 635);
    cursorY = MovedCursor(cursorY, gMouseDY, 0, 475);

    tabHover = HitTestButtons(0, 276, 83, 39, 5, 28);
    if (LeftClicked() && tabHover != 0) {
        currentPage = tabHover;
        Play(S_CLICK);
        outfitMode = OUTFIT_BROWSE;
        ClearSelection();
        hoverCode = 0;
    }
    LatchSound(gInfoTabLatch, tabHover);
    LatchSound(gInfoHoverLatch, hoverCode);

    const bool onMember = currentPage >= INFO_PAGE_PERSON && currentPage <= INFO_PAGE_TOOL;
    if (onMember && cursorX > 87 && cursorX < 284 && cursorY > 71 && cursorY < 473 && outfitMode != OUTFIT_GIVE) {
        if (LeftClicked()) CycleMember(1);
        else if (RightClicked()) CycleMember(-1);
    }

    switch (currentPage) {
    case INFO_PAGE_PARTY: HandlePartyPage(); break;
    case INFO_PAGE_OUTFIT: HandleOutfitPage(); break;
    case INFO_PAGE_SKILL: HandleSkillPage(); break;
    case INFO_PAGE_TOOL: HandleToolPage(); break;
    default: break;  // the person page has no input of its own
    }

    if (currentPage != INFO_PAGE_EXIT && IsKeyDown(KEY_ESCAPE) == 0) return;
    if (gBattleCommand < BCMD_STAGE_SEQUENCE) gBattleCommand = BCMD_NONE;
    if (gBattleMenu != nullptr) {
        gBattleMenu->cursorX = std::min(cursorX, 609);
        gBattleMenu->cursorY = std::min(cursorY, 449);
    }
}

void CharInfoScreen::CycleMember(int step) {
    for (int i = 1; i <= ROSTER_SLOTS; ++i) {
        const int s = ((currentSlot + step * i) % ROSTER_SLOTS + ROSTER_SLOTS) % ROSTER_SLOTS;
        if (slotCopies[s].present != 0) {
            currentSlot = s;
            break;
        }
    }
    Play(S_CLICK);
    outfitMode = OUTFIT_BROWSE;
    ClearSelection();
    hoverCode = 0;
}

void CharInfoScreen::HandlePartyPage() {
    hoverCode = cursorX < 355 ? HitTestButtons(130, 92, 200, 90, 4, 60)
                              : Offset(HitTestButtons(381, 40, 200, 90, 4, 60), 5);
    if (hoverCode > partySize) hoverCode = 0;
    if (hoverCode == 0 || !LeftClicked()) return;
    currentSlot = std::max(PresentSlot(hoverCode - 1), 0);
    currentPage = INFO_PAGE_PERSON;
    Play(S_CLICK);
}

int32_t CharInfoScreen::SelectedItemId() const {
    if (selectedItem < 1 || selectedItem > kLastCarried) return 0;
    return slotCopies[currentSlot].items[selectedItem - 1];
}

void CharInfoScreen::WearSelected() {
    if (ChangeEquipment(currentSlot, SelectedItemId(), selectedItem, EQUIP_WEAR) == 0) {
        outfitMode = OUTFIT_REFUSED;
        gInfoTimer = 0;  // the message blinks from its start for the whole time
    }
}

void CharInfoScreen::TakeOffSelected() { ChangeEquipment(currentSlot, SelectedItemId(), selectedItem, EQUIP_TAKE_OFF); }

void CharInfoScreen::HandleOutfitPage() {
    // Step 1: the item lists, and below them the action row of a selected item.
    if (cursorX < 487 && cursorY < 260) {
        hoverCode = HitTestButtons(331, 68, 139, 50, 4, 34);
    } else if (cursorY < 260) {
        hoverCode = Offset(HitTestButtons(503, 78, 116, 28, 6, 22), 5);
    } else if (selectedItem != 0) {
        const int dx = cursorX - 433;
        const int dy = cursorY - 266;
        hoverCode = dx >= 0 && dy >= 0 && dy <= 30 && dx % 50 <= 37 ? static_cast<uint8_t>(kActionEquip + dx / 50) : 0;
    }

    // Step 2: a mode's own boxes replace that hover.
    switch (outfitMode) {
    case OUTFIT_GIVE: {
        const int dx = cursorX - 317;
        const int dy = cursorY - 325;
        const bool onBox = dx >= 0 && dx < 38 * partySize && dy >= 0 && dy <= 61 && dx % 38 <= 29;
        hoverCode = onBox ? static_cast<uint8_t>(kFirstBox + dx / 38) : 0;
        if (onBox && LeftClicked()) {
            // Box k is the k-th other member; the box after them cancels.
            const int box = hoverCode - kFirstBox;
            int receiver = -1;
            for (int k = 0, s = 0; s < ROSTER_SLOTS; ++s) {
                if (slotCopies[s].present == 0 || s == currentSlot) continue;
                if (k++ == box) {
                    receiver = s;
                    break;
                }
            }
            if (receiver >= 0 && ChangeEquipment(receiver, SelectedItemId(), 0, EQUIP_CARRY) != 0) {
                ChangeEquipment(currentSlot, 0, selectedItem, EQUIP_DISCARD);
                currentSlot = receiver;
            }
            ClearSelection();
            outfitMode = OUTFIT_BROWSE;
            Play(S_CLICK);
        }
        break;
    }
    case OUTFIT_DISCARD: {
        const int dx = cursorX - 512;
        const int dy = cursorY - 380;
        const bool onBox = dx >= 0 && dx <= 107 && dy >= 0 && dy <= 23 && dx % 54 <= 37;
        hoverCode = onBox ? static_cast<uint8_t>(kFirstBox + dx / 54) : 0;
        if (onBox && LeftClicked()) {
            if (hoverCode == kDiscardYes) ChangeEquipment(currentSlot, 0, selectedItem, EQUIP_DISCARD);
            ClearSelection();
            outfitMode = OUTFIT_BROWSE;
            Play(S_CLICK);
        }
        break;
    }
    case OUTFIT_REFUSED:
        hoverCode = 0;
        gInfoTimer += static_cast<int32_t>(gFrameDelta);
        if (gInfoTimer > kRefusedMs) {
            gInfoTimer = 0;
            outfitMode = OUTFIT_BROWSE;
        }
        break;
    default:
        break;
    }

    // Steps 3 and 4: an empty slot is no item; a click on an item selects it.
    const CharInfoSlot& copy = slotCopies[currentSlot];
    if (hoverCode >= 1 && hoverCode <= kLastCarried && !HoldsItem(copy.items[hoverCode - 1])) hoverCode = 0;
    if (hoverCode >= 1 && hoverCode <= kLastCarried && LeftClicked()) {
        selectedItem = hoverCode;
        Play(S_CLICK);
    }

    // Step 5: a double click wears a carried item or takes a worn one off. Its second click
    // must land on the item: a quick click on an action button is that button's.
    if (selectedItem != 0 && outfitMode == OUTFIT_BROWSE && IsDoubleClick() != 0 && hoverCode == selectedItem) {
        if (selectedItem <= kLastWorn) TakeOffSelected();
        else WearSelected();
        ClearSelection();
        hoverCode = 0;
    }

    // Step 6: the action row.
    if (hoverCode >= kActionEquip && selectedItem != 0 && LeftClicked()) {
        const bool worn = selectedItem <= kLastWorn;
        switch (hoverCode) {
        case kActionEquip:
            if (!worn) {
                WearSelected();
                ClearSelection();
            }
            break;
        case kActionUnequip:
            if (worn) {
                TakeOffSelected();
                ClearSelection();
            }
            break;
        case kActionGive: outfitMode = OUTFIT_GIVE; break;
        case kActionDiscard: outfitMode = OUTFIT_DISCARD; break;
        default: ClearSelection(); break;
        }
        Play(S_CLICK);
    }
}

void CharInfoScreen::HandleSkillPage() {
    hoverCode = cursorX < 464 ? HitTestButtons(333, 94, 116, 30, 5, 22)
                              : Offset(HitTestButtons(476, 94, 116, 30, 5, 22), 6);
    if (hoverCode != 0 && slotCopies[currentSlot].skills[hoverCode - 1] == 0) hoverCode = 0;
}

void CharInfoScreen::HandleToolPage() {
    hoverCode = cursorX < 594 ? HitTestButtons(318, 94, 166, 39, 4, 24)
                              : Offset(HitTestButtons(594, 180, 24, 42, 2, 22), kArrowUp);
    // A row past the kinds held shows nothing.
    if (hoverCode >= 1 && hoverCode <= kRowsShown && toolScroll + hoverCode - 1 >= kindsHeld) hoverCode = 0;

    gInfoTimer = std::min(gInfoTimer + static_cast<int32_t>(gFrameDelta), kToolTimerCap);

    if (hoverCode == kArrowUp && toolScroll == 0) hoverCode = 0;
    if (hoverCode == kArrowDown && toolScroll > kindsHeld - kRowsShown) hoverCode = 0;
    if (hoverCode != kArrowUp && hoverCode != kArrowDown) return;
    // Holding the button on an arrow repeats every 150 ms.
    if (gMouseLeft == 0 || (!LeftClicked() && gInfoTimer <= kScrollRepeatMs)) return;
    toolScroll += hoverCode == kArrowUp ? -1 : 1;
    gInfoTimer = 0;
    Play(S_CLICK);
}

int32_t CharInfoScreen::HeldKind(int32_t j) const {
    if (gPartyUnitGroup == nullptr || j < 0) return -1;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(gPartyUnitGroup->bag)); ++i)
        if (gPartyUnitGroup->bag[i] != 0 && j-- == 0) return i;
    return -1;
}
