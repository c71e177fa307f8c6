#pragma once
// The character information screen, which takes the whole frame while gBattleCommand is
// BCMD_CHAR_INFO: a card per member, a member's portrait with profile, equipment, skills and
// the party's consumables, on five pages chosen by a tab column. Construction, opening and the
// hit tests here (CharInfoScreen.cpp), input (CharInfoScreenInput.cpp), drawing
// (CharInfoScreenDraw.cpp) and the equipment changes (EquipmentChange.cpp).
#include <cstdint>

#include "Platform/Video.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitRecord.h"

class Surface;

// A member's values as the screen shows them, taken when it opens and refreshed by the
// equipment changes.
struct CharInfoSlot {
    int32_t present = 0;  // 1 when a member of this roster slot is on the field
    int32_t hp = 0;
    int32_t mp = 0;
    int32_t movement = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t intelligence = 0;
    int32_t magicResistance = 0;
    int32_t agility = 0;
    int32_t bonusAttack = 0;
    int32_t bonusDefence = 0;
    int32_t bonusIntelligence = 0;
    int32_t bonusMagicResistance = 0;
    int32_t bonusAgility = 0;
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    int32_t hpPercent = 0;
    int32_t mpPercent = 0;
    int32_t experience = 0;
    int32_t level = 0;
    int32_t items[UNIT_ITEM_SLOTS] = {};
    int32_t skills[UNIT_SKILL_SLOTS] = {};  // the skill ids before the closing 84, then 0
};

// The operations of ChangeEquipment.
enum EquipOperation : int8_t {
    EQUIP_WEAR = 1,     // wear the item, from carried position 5..10 or from outside (0)
    EQUIP_CARRY = 2,    // put the item into the first free carried slot
    EQUIP_TAKE_OFF = 3, // move the worn item at position 1..4 to the first free carried slot
    EQUIP_DISCARD = 4,  // throw away the item at position 1..10
};

enum InfoPage : uint8_t {
    INFO_PAGE_PARTY = 1,
    INFO_PAGE_PERSON = 2,
    INFO_PAGE_OUTFIT = 3,
    INFO_PAGE_SKILL = 4,
    INFO_PAGE_TOOL = 5,
    INFO_PAGE_EXIT = 6,
};

enum OutfitMode : uint8_t {
    OUTFIT_BROWSE = 0,
    OUTFIT_GIVE = 1,
    OUTFIT_DISCARD = 2,
    OUTFIT_REFUSED = 3,  // the refused-equip message blinks
};

// The texts of a roster slot: name, race, class, profile.
enum SlotText : int { TEXT_NAME = 0, TEXT_RACE = 1, TEXT_CLASS = 2, TEXT_PROFILE = 3 };

class CharInfoScreen {
public:
    // Loads the eleven pictures; a missing portrait sheet is fatal.
    CharInfoScreen();
    ~CharInfoScreen();
    CharInfoScreen(const CharInfoScreen&) = delete;
    CharInfoScreen& operator=(const CharInfoScreen&) = delete;

    // Opens the screen over the battle (gBattleCommand BCMD_CHAR_INFO); 0 when there is no
    // party member to show, and the command is back at BCMD_NONE.
    int Open();
    // One frame of input; leaving by the exit button or Escape hands the frame back.
    void Update();
    void Draw();
    // 1 on the second left click within 300 ms of the first.
    int IsDoubleClick();
    // The 1-based button under the cursor in a column of `count` buttons `pitch` apart, each
    // `width` + 1 wide and `height` + 1 high; 0 none. The tab column (width 83) also answers 6
    // for the exit button.
    uint8_t HitTestButtons(int x0, int y0, int width, int pitch, int count, int height);
    // A number in the button picture's digits, right-aligned to three places after the
    // prefix glyph of style 1 to 4 (maximum, bonus, count, negative); style 0 none.
    void DrawDigits(int x, int y, int value, int style);
    // Moves an item in or out of the ten item slots of the member of a roster slot (position
    // p is item slot p - 1), keeps the slots packed and the worn items' bonuses applied;
    // 1 done, 0 refused with nothing changed.
    int ChangeEquipment(int rosterSlot, int itemId, int position, int8_t operation);

    // trunc(a * p / 100), the percentage of a maximum that items of codes 66 and 67 add.
    static int PercentOf(int a, int p);

    // The k-th (0-based) present roster slot in ascending order, or -1.
    int PresentSlot(int k) const;

    Surface* backPicture = nullptr;
    Surface* cardPicture = nullptr;
    Surface* personPicture = nullptr;
    Surface* outfitPicture = nullptr;
    Surface* skillPicture = nullptr;
    Surface* toolPicture = nullptr;
    Surface* buttonPicture = nullptr;
    Surface* exitPicture = nullptr;
    Surface* portraitSheet = nullptr;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint8_t currentPage = INFO_PAGE_PARTY;
    uint8_t tabHover = 0;
    uint8_t hoverCode = 0;
    uint8_t selectedItem = 0;  // outfit page: item code 1..10, 0 none
    uint8_t outfitMode = OUTFIT_BROWSE;
    int32_t currentSlot = 0;
    CharInfoSlot slotCopies[ROSTER_SLOTS];
    const char* slotTexts[ROSTER_SLOTS][4] = {};
    int32_t toolScroll = 0;
    int32_t kindsHeld = 0;
    int32_t partySize = 0;
    Surface* itemIconSheet = nullptr;
    Surface* elementIconSheet = nullptr;

private:
    void HandlePartyPage();
    void HandleOutfitPage();
    void HandleSkillPage();
    void HandleToolPage();
    void CycleMember(int step);
    void ClearSelection();
    // Wears or takes off the selected item; a refused wear starts the blinking message.
    void WearSelected();
    void TakeOffSelected();
    int32_t SelectedItemId() const;
    // The bag entry of the j-th held consumable kind, or -1.
    int32_t HeldKind(int32_t j) const;

    void DrawPartyPage();
    void DrawPersonPage();
    void DrawOutfitPage();
    void DrawSkillPage();
    void DrawToolPage();
    void DrawPortrait();
    void DrawItemIcon(int32_t item, int32_t x, int32_t y, bool keyed);
    // Name, texts and icon of an item under the highlight, from its name's line down; the
    // outfit page adds the element icon.
    void DrawItemDetails(int32_t item, int32_t textTop, bool withElement);
    void DrawMemberCard(int32_t slot, int32_t x, int32_t y, bool hovered);
};

extern CharInfoScreen* gCharInfoScreen;
// Hover sounds already played for the tab and for the page element under the cursor.
extern int32_t gInfoTabLatch;
extern int32_t gInfoHoverLatch;
// Milliseconds of the refused-equip message and of the tool page's scroll repeat.
extern int32_t gInfoTimer;
extern int32_t gDoubleClickTimer;
extern int32_t gDoubleClickArmed;

// The item icon sheet the notices borrow: the screen's, or null while there is none.
Surface* ItemIconSheet();
// The 34x34 cell of an item's icon in that sheet (18 a row).
PlatRect ItemIconCell(int32_t item);
