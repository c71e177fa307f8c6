// The character information screen: its pictures, opening over the battle, and the hit tests
// that its input shares.
#include "BattleUI/CharInfoScreen.h"

#include <algorithm>
#include <iterator>

#include "BattleUI/BattleMenu.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Units/CharacterTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"

CharInfoScreen* gCharInfoScreen = nullptr;
int32_t gInfoTabLatch = 0;
int32_t gInfoHoverLatch = 0;
int32_t gInfoTimer = 0;
// Milliseconds since the click that armed the double click; it runs only while gDoubleClickArmed
// is set.
int32_t gDoubleClickTimer = 0;
int32_t gDoubleClickArmed = 0;

namespace {

constexpr const char* kPortraits = ".\\Common\\Hinfo\\h-human.kvb";
constexpr const char* kAltPortraits = ".\\Common\\Hinfo\\h-human1.kvb";
// From stage 63 on, roster slot 2's portrait comes from the alternate art.
constexpr int32_t kAltPortraitStage = 63;
// Portrait cells are 197 px wide, so slot 2 starts at 2 * 197 = 394.
constexpr PlatRect kAltPortraitCell = {394, 0, 591, 402};
constexpr int32_t kDoubleClickMs = 300;
constexpr int32_t kIconCell = 34;
constexpr int32_t kIconsPerRow = 18;

// The caller owns the returned sheet. The alternate costume takes the whole alternate sheet at any
// stage; otherwise only the late stages replace one portrait in the normal sheet.
Surface* LoadPortraitSheet() {
    if (gAltCostume != 0) return new Surface(kAltPortraits, 0);
    if (gStage < kAltPortraitStage) return new Surface(kPortraits, 0);
    Surface* alternate = new Surface(kAltPortraits, 0);
    if (alternate->GetSurface() == nullptr) FatalError("Temp Surface Create failed.");
    Surface* sheet = new Surface(kPortraits, 0);
    // Copied to the same place it came from, so the slot's cell is the same in both sheets and
    // drawing needs no special case.
    sheet->BltFrom(kAltPortraitCell.left, kAltPortraitCell.top, alternate, kAltPortraitCell);
    DeleteSurface(alternate);
    return sheet;
}

}  // namespace

// Null while no character screen exists, so callers must test the result. The sheet stays the
// property of the screen.
Surface* ItemIconSheet() { return gCharInfoScreen != nullptr ? gCharInfoScreen->itemIconSheet : nullptr; }

// Icons lie 18 to a row in cells of 34 px: item 40 is column 4 of row 2, which gives {136, 68,
// 170, 102}.
PlatRect ItemIconCell(int32_t item) {
    const int32_t left = (item % kIconsPerRow) * kIconCell;
    const int32_t top = (item / kIconsPerRow) * kIconCell;
    return {left, top, left + kIconCell, top + kIconCell};
}

CharInfoScreen::CharInfoScreen() {
    cardPicture = new Surface(".\\Common\\Hinfo\\h1-box.kvb", 1);
    itemIconSheet = new Surface(".\\Common\\Hinfo\\itm.kvb", 1);
    elementIconSheet = new Surface(".\\Common\\Hinfo\\element.kvb", 1);
    backPicture = new Surface(".\\Tavrenix\\Hinfo\\h-back.kvb", 0);
    personPicture = new Surface(".\\Tavrenix\\Hinfo\\h2-person.kvb", 0);
    outfitPicture = new Surface(".\\Tavrenix\\Hinfo\\h3-outfit.kvb", 0);
    skillPicture = new Surface(".\\Tavrenix\\Hinfo\\h4-skill.kvb", 0);
    toolPicture = new Surface(".\\Tavrenix\\Hinfo\\h5-tool.kvb", 0);
    buttonPicture = new Surface(".\\Tavrenix\\Hinfo\\h-button.kvb", 1);
    exitPicture = new Surface(".\\Tavrenix\\Hinfo\\h-exit.kvb", 1);
    portraitSheet = LoadPortraitSheet();
    if (portraitSheet->GetSurface() == nullptr) FatalError("Human Surface Create failed.");
    cursorX = cursorY = 0;
}

CharInfoScreen::~CharInfoScreen() {
    // Each picture made in the constructor must be in this list, or it is not released with the
    // screen.
    for (Surface** picture : {&backPicture, &cardPicture, &personPicture, &outfitPicture, &skillPicture, &toolPicture,
                              &buttonPicture, &exitPicture, &portraitSheet, &itemIconSheet, &elementIconSheet})
        DeleteSurface(*picture);
}

// Fills one copy per roster slot from the party and resets the page, selection and scroll. Returns
// 1 when there is somebody to show; with no slot present it takes the battle command back and
// returns 0.
int CharInfoScreen::Open() {
    gBattleCommand = BCMD_CHAR_INFO;
    if (gBattleMenu != nullptr) {
        cursorX = gBattleMenu->cursorX;
        cursorY = gBattleMenu->cursorY;
    }
    partySize = 0;
    // Cleared for all slots first, so a member who has left the party since the last opening does
    // not stay visible.
    for (CharInfoSlot& copy : slotCopies) copy.present = 0;
    if (gPartyUnitGroup != nullptr) {
        for (const PLNODE* member : gPartyUnitGroup->units) {
            const PLNODE& u = *member;
            // A member without a roster slot has no copy to show.
            const int s = RosterSlotOfType(u.type);
            if (s < 0) continue;
            CharInfoSlot& c = slotCopies[s];
            // Starts from a blank copy, so skill slots behind the end mark hold no skills of an
            // earlier opening. Two members with the same slot share one copy: the later one wins
            // and counts once.
            c = CharInfoSlot{};
            c.present = 1;
            c.hp = u.hp;
            c.mp = u.mp;
            c.movement = u.movement;
            c.attack = u.attack;
            c.defence = u.defence;
            c.intelligence = u.intelligence;
            c.magicResistance = u.magicResistance;
            c.agility = u.agility;
            c.bonusAttack = u.bonusAttack;
            c.bonusDefence = u.bonusDefence;
            c.bonusIntelligence = u.bonusIntelligence;
            c.bonusMagicResistance = u.bonusMagicResistance;
            c.bonusAgility = u.bonusAgility;
            c.maxHp = u.maxHp;
            c.maxMp = u.maxMp;
            c.hpPercent = BarWidth(u.hp, u.maxHp);
            c.mpPercent = BarWidth(u.mp, u.maxMp);
            c.experience = u.experience;
            c.level = u.level;
            std::copy(std::begin(u.items), std::end(u.items), c.items);
            for (int i = 0; i < UNIT_SKILL_SLOTS && u.skills[i] != MAGIC_END; ++i) c.skills[i] = u.skills[i];
            slotTexts[s][TEXT_NAME] = u.nameText;
            slotTexts[s][TEXT_RACE] = u.raceText;
            slotTexts[s][TEXT_CLASS] = u.classText;
            slotTexts[s][TEXT_PROFILE] = u.profileText;
        }
    }
    // Counted by the slots present, so that the cards and the give boxes agree with it.
    for (const CharInfoSlot& copy : slotCopies) partySize += copy.present;

    currentPage = INFO_PAGE_PARTY;
    // PresentSlot gives -1 for an empty party; slot 0 keeps the index valid.
    currentSlot = std::max(PresentSlot(0), 0);
    toolScroll = 0;
    // Counts the kinds of item in the bag, not the pieces: three of one and five of another make
    // 2.
    kindsHeld = 0;
    if (gPartyUnitGroup != nullptr)
        for (int32_t count : gPartyUnitGroup->bag) kindsHeld += count != 0 ? 1 : 0;
    ClearSelection();
    outfitMode = OUTFIT_BROWSE;
    if (partySize == 0) {
        gBattleCommand = BCMD_NONE;
        return 0;
    }
    return 1;
}

// Slot of the k-th present member, counted from 0, or -1 when there are fewer. With slots 0, 2 and
// 5 present, k = 1 gives 2 and k = 3 gives -1. k drops only at present slots, because the first
// test fails for the others.
int CharInfoScreen::PresentSlot(int k) const {
    for (int s = 0; s < ROSTER_SLOTS; ++s)
        if (slotCopies[s].present != 0 && k-- == 0) return s;
    return -1;
}

// Gives the number of the button under the cursor from 1, or 0 for none or a gap. With pitch 40
// and height 30, dy 85 is 5 px into the third button and gives 3. The pitch is tested first, which
// keeps the division from running with 0.
uint8_t CharInfoScreen::HitTestButtons(int x0, int y0, int width, int pitch, int count, int height) {
    const int dx = cursorX - x0;
    const int dy = cursorY - y0;
    uint8_t result = 0;
    if (pitch > 0 && dx >= 0 && dy >= 0 && dx <= width && dy < pitch * count && dy % pitch <= height)
        result = static_cast<uint8_t>(dy / pitch + 1);
    // The exit button lies below and right of the tab column.
    if (width == 83 && cursorX > 334 && cursorY > 417) result = INFO_PAGE_EXIT;
    return result;
}

// Needs a call in each frame, since it adds up the frame times itself. The first click only arms
// it and returns 0; a second one within 300 ms returns 1 and disarms it, so a third click starts a
// new pair.
int CharInfoScreen::IsDoubleClick() {
    if (gDoubleClickArmed == 0) {
        if (LeftClicked()) gDoubleClickArmed = 1;
        return 0;
    }
    gDoubleClickTimer += static_cast<int32_t>(gFrameDelta);
    // Tested before the click, so one that comes too late neither completes the pair nor arms a
    // new one in this frame.
    if (gDoubleClickTimer > kDoubleClickMs) {
        gDoubleClickArmed = 0;
        gDoubleClickTimer = 0;
        return 0;
    }
    if (!LeftClicked()) return 0;
    gDoubleClickArmed = 0;
    gDoubleClickTimer = 0;
    return 1;
}

// Also drops a half-finished double click, so a click made before the change cannot pair with one
// made after it.
void CharInfoScreen::ClearSelection() {
    selectedItem = 0;
    gDoubleClickArmed = 0;
    gDoubleClickTimer = 0;
}
