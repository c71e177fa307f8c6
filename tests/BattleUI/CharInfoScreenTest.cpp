// The character information screen over whole stage frames: opening, member cycling, the
// outfit page's double click, refusal, giving and discarding, the tool page's scrolling, the
// hit tests and digits, leaving from any page, and the portrait sheet from stage 63.
#include <gtest/gtest.h>

#include "BattleMenuTestEnv.h"
#include "BattleUI/CharInfoScreen.h"
#include "CharInfoPictures.h"
#include "Engine/FatalError.h"
#include "Units/CharacterTable.h"

namespace menutest {
namespace {

// Drives the character screen the way a player would: a test builds a party by roster slot, opens
// the screen, places its cursor, runs clicks as stage frames, then reads the screen's state and
// the units' items. Party() must come before Open(), because opening copies the members into
// slotCopies. The checks compare those copies with the live units, which giving, wearing and
// discarding change. Most tests end with Escape, so that the battle has the command back before
// the screen is opened again.
class CharInfoTest : public BattleMenuTest {
protected:
    static CharInfoScreen& screen() { return *gCharInfoScreen; }
    // The party made of the members of these roster slots, in that order, each carrying `items`.
    void Party(std::initializer_list<int> slots) {
        while (gPartyUnitGroup->units.First() != nullptr) gPartyUnitGroup->RemoveUnit(gPartyUnitGroup->units.First());
        // The fixture's member has just left the group, so the pointer must not be used after
        // this.
        member_ = nullptr;
        int col = 1;
        for (int slot : slots) {
            const int type = TypeOfRosterSlot(slot);
            ASSERT_GE(type, 0);
            // Emptied before the unit is added, so that nothing an earlier round or test left in
            // this slot is carried in.
            for (int32_t& item : PartyInventory[slot]) item = 0;
            LPPLNODE u = gPartyUnitGroup->AddUnit(col++, 2, type, 2);
            ASSERT_NE(u, nullptr);
        }
    }
    // Searches by the type's slot, not by position, so a unit whose type is changed later is no
    // longer found. Gives null when nobody holds the slot.
    LPPLNODE MemberOfSlot(int slot) {
        for (PLNODE* u : gPartyUnitGroup->units)
            if (RosterSlotOfType(u->type) == slot) return u;
        return nullptr;
    }
    // Open() itself starts on the party page; writing currentPage afterwards saves the click on a
    // tab.
    void Open(uint8_t page) {
        ASSERT_EQ(screen().Open(), 1);
        screen().currentPage = page;
    }
    // The screen has a cursor of its own, separate from the battle menu's that PutCursor() sets.
    void At(int x, int y) {
        screen().cursorX = x;
        screen().cursorY = y;
    }
    // Outfit page positions: item code c's row, the action buttons, the give boxes.
    void AtItem(int code) {
        // Codes run one ahead of the items index: 5 is items[4], the first carried item, at (510,
        // 80), and 6 is items[5] at (510, 108). Codes 1 to 4 are the rows of the left column.
        if (code <= 4) At(340, 70 + 50 * (code - 1));
        else At(510, 80 + 28 * (code - 5));
    }
    // Action codes follow the item codes and start at 11: 11 wears (x 438), 13 gives (x 538), 14
    // discards (x 588).
    void AtAction(int code) { At(433 + 50 * (code - 11) + 5, 270); }
};

TEST_F(CharInfoTest, OpenCopiesThePresentMembersAndSkipsOthers) {
    Party({3, 7});
    MemberOfSlot(7)->type = 40;  // a member whose type has no roster slot
    ASSERT_EQ(screen().Open(), 1);
    EXPECT_EQ(gBattleCommand, BCMD_CHAR_INFO);
    // Two units are in the group, but only the one with a roster slot counts.
    EXPECT_EQ(screen().partySize, 1);
    EXPECT_EQ(screen().slotCopies[3].present, 1);
    EXPECT_EQ(screen().slotCopies[7].present, 0);
    EXPECT_EQ(screen().currentSlot, 3);
    EXPECT_EQ(screen().currentPage, INFO_PAGE_PARTY);
    TapKey(KEY_ESCAPE);
}

TEST_F(CharInfoTest, PortraitClicksCycleThePresentMembers) {
    Party({3, 7});
    Open(INFO_PAGE_PERSON);
    At(150, 200);
    // Pairs of mouse button and expected slot. With two members both directions lead to the same
    // slot, so this proves the wrap at either end, not which button goes forward.
    const std::pair<int, int> steps[] = {{0, 7}, {0, 3}, {1, 7}, {1, 3}};
    for (auto [button, slot] : steps) {
        Click(button);
        EXPECT_EQ(screen().currentSlot, slot) << button;
    }
    // The party page's card k shows the k-th present slot.
    screen().currentPage = INFO_PAGE_PARTY;
    // y 192 lies in card 1, which starts at 172; the second present slot is 7.
    At(150, 92 + 90 + 10);
    Click();
    EXPECT_EQ(screen().currentPage, INFO_PAGE_PERSON);
    EXPECT_EQ(screen().currentSlot, 7);
    TapKey(KEY_ESCAPE);
}

TEST_F(CharInfoTest, NinthCardIsDrawnButCannotBeClicked) {
    Party({0, 1, 2, 3, 4, 5, 6, 7, 8});
    Open(INFO_PAGE_PARTY);
    EXPECT_EQ(screen().partySize, 9);
    // Above the topmost card, which starts at y 30, so no card is under the cursor while they are
    // drawn.
    At(600, 10);
    Frame();
    // The first and last card of each column: 0 to 3 on the left from y 82, 4 to 8 on the right
    // from y 30, 90 px apart.
    for (int k : {0, 3, 4, 8}) {
        const int x = k < 4 ? 130 : 381, y = k < 4 ? 82 + 90 * k : 30 + 90 * (k - 4);
        EXPECT_TRUE(ShowsBlock(x, y, screen().cardPicture, {0, 0, 50, 12})) << k;
    }
    // Inside the ninth card, whose top is 30 + 90 * 4 = 390.
    At(400, 400);
    Click();
    EXPECT_EQ(screen().currentPage, INFO_PAGE_PARTY);
    EXPECT_EQ(screen().hoverCode, 0);
    At(400, 310);  // the eighth card
    Click();
    EXPECT_EQ(screen().currentPage, INFO_PAGE_PERSON);
    EXPECT_EQ(screen().currentSlot, 7);
    TapKey(KEY_ESCAPE);
}

TEST_F(CharInfoTest, SecondClickWithin300MsWearsTheCarriedItem) {
    // A click takes a press frame and a release frame, so the presses lie wait + 2 frames apart:
    // 15 * 16 = 240 ms and 22 * 16 = 352 ms.
    for (int wait : {13, 20}) {  // 240 ms and 352 ms between the presses
        SCOPED_TRACE(wait);
        Party({0});
        LPPLNODE u = MemberOfSlot(0);
        u->items[0] = 0;
        u->items[4] = 45;  // a sword of roster slot 0's range
        Open(INFO_PAGE_OUTFIT);
        AtItem(5);
        Click();
        EXPECT_EQ(screen().selectedItem, 5);
        Frames(wait);
        Click();
        if (wait == 13) {
            EXPECT_EQ(u->items[0], 45);
            EXPECT_EQ(u->items[4], 0);
            EXPECT_EQ(screen().selectedItem, 0);
        } else {
            EXPECT_EQ(u->items[0], 0);
            EXPECT_EQ(u->items[4], 45);
            EXPECT_EQ(screen().selectedItem, 5);
            EXPECT_EQ(gDoubleClickArmed, 1);  // the second click armed it afresh
        }
        TapKey(KEY_ESCAPE);
    }
}

TEST_F(CharInfoTest, RefusedWearBlinksForOneAndAHalfSecondsAndATabStopsIt) {
    Party({0});
    LPPLNODE u = MemberOfSlot(0);
    u->items[0] = 0;
    u->items[4] = 112;  // a staff: not for roster slot 0
    Open(INFO_PAGE_OUTFIT);
    // A stale value on purpose: if the refusal did not restart the timer, the blink would end
    // about 0.7 s early.
    gInfoTimer = 700;
    AtItem(5);
    Click();
    AtAction(11);
    Click();
    EXPECT_EQ(screen().outfitMode, OUTFIT_REFUSED);
    EXPECT_EQ(u->items[4], 112);
    EXPECT_EQ(screen().selectedItem, 0);
    // The click's release frame has already run, so up to one frame may be counted.
    EXPECT_LE(gInfoTimer, 16);  // from its start
    // The timer is now between 1440 and 1456 ms, short of 1500; the five frames below bring it to
    // at least 1520.
    Frames(90);                 // 1.44 s more
    EXPECT_EQ(screen().outfitMode, OUTFIT_REFUSED);
    Frames(5);
    EXPECT_EQ(screen().outfitMode, OUTFIT_BROWSE);
    EXPECT_EQ(gInfoTimer, 0);

    // The refusal cleared the selection, so the item has to be picked again.
    AtItem(5);
    Click();
    AtAction(11);
    Click();
    ASSERT_EQ(screen().outfitMode, OUTFIT_REFUSED);
    // y 364 falls in the third tab, which spans 354 to 382. Clicking the page already shown still
    // ends the refusal.
    At(40, 276 + 39 * 2 + 10);  // the outfit tab itself
    Click();
    EXPECT_EQ(screen().outfitMode, OUTFIT_BROWSE);
    TapKey(KEY_ESCAPE);
}

TEST_F(CharInfoTest, GivingMovesTheItemAndFollowsTheReceiverUnlessItsBagIsFull) {
    Party({0, 3});
    LPPLNODE giver = MemberOfSlot(0);
    LPPLNODE receiver = MemberOfSlot(3);
    // The full bag goes first: it leaves the screen on the giver, so the second round starts from
    // the same slot.
    for (int full : {1, 0}) {
        SCOPED_TRACE(full);
        for (int i = 4; i < 10; ++i) giver->items[i] = receiver->items[i] = 0;
        giver->items[4] = 22;
        if (full != 0)
            for (int i = 4; i < 10; ++i) receiver->items[i] = 30 + i;
        Open(INFO_PAGE_OUTFIT);
        ASSERT_EQ(screen().currentSlot, 0);
        AtItem(5);
        Click();
        AtAction(13);
        Click();
        ASSERT_EQ(screen().outfitMode, OUTFIT_GIVE);
        At(320, 330);  // box 0: the only other member
        Click();
        EXPECT_EQ(screen().outfitMode, OUTFIT_BROWSE);
        EXPECT_EQ(screen().selectedItem, 0);
        if (full != 0) {
            EXPECT_EQ(giver->items[4], 22);
            // The fill above put 34 to 39 in the six places, so 39 shows that the last one was not
            // overwritten.
            EXPECT_EQ(receiver->items[9], 39);
            EXPECT_EQ(screen().currentSlot, 0);
        } else {
            EXPECT_EQ(giver->items[4], 0);
            EXPECT_EQ(receiver->items[4], 22);
            EXPECT_EQ(screen().currentSlot, 3);
            // The copy was taken at Open(), so it has to be renewed after the item moves.
            EXPECT_EQ(screen().slotCopies[3].items[4], 22);
        }
        TapKey(KEY_ESCAPE);
    }
}

TEST_F(CharInfoTest, DiscardAsksAndNoKeepsTheItem) {
    Party({0});
    LPPLNODE u = MemberOfSlot(0);
    u->items[4] = 22;
    u->items[5] = 23;
    Open(INFO_PAGE_OUTFIT);
    // No comes first, because it must leave the item there for the yes round to discard.
    for (int yes : {0, 1}) {
        AtItem(5);
        Click();
        AtAction(14);
        Click();
        ASSERT_EQ(screen().outfitMode, OUTFIT_DISCARD);
        // Yes is the left button (x 517), no the right one (x 571).
        At(512 + 54 * (1 - yes) + 5, 385);
        Click();
        EXPECT_EQ(screen().outfitMode, OUTFIT_BROWSE);
        // After a discard the next carried item, 23, closes up into the freed place.
        EXPECT_EQ(u->items[4], yes != 0 ? 23 : 22) << yes;
    }
    TapKey(KEY_ESCAPE);
}

TEST_F(CharInfoTest, ToolPageScrollsToTheLastRowAndRepeatsWhileHeld) {
    for (int i = 0; i < 20; ++i) gPartyUnitGroup->bag[i] = 0;
    // Six kinds with gaps between their ids, so list rows and bag indices differ.
    for (int i : {0, 2, 3, 7, 9, 12}) gPartyUnitGroup->bag[i] = i + 1;
    Open(INFO_PAGE_TOOL);
    EXPECT_EQ(screen().kindsHeld, 6);
    // A row past the kinds held is none: with the list at its end the fourth row is empty.
    screen().toolScroll = 3;
    At(330, 94 + 39 * 3 + 5);
    Frame();
    EXPECT_EQ(screen().hoverCode, 0);
    At(330, 94 + 39 * 2 + 5);
    Frame();
    // Hover codes count visible rows from 1, not kinds: the third row is 3 although it shows the
    // sixth kind.
    EXPECT_EQ(screen().hoverCode, 3);
    screen().toolScroll = 0;

    At(600, 230);  // the down arrow
    Button(0, true);
    Frame();
    EXPECT_EQ(screen().toolScroll, 1);  // the press acts at once
    // 144 ms after the press, still one frame short of the repeat.
    Frames(9);
    EXPECT_EQ(screen().toolScroll, 1);
    Frame();  // 160 ms held
    EXPECT_EQ(screen().toolScroll, 2);
    // Another 480 ms would scroll further, but the list stops at 6 - 3 = 3, with three kinds left
    // in view.
    Frames(30);
    EXPECT_EQ(screen().toolScroll, 3);  // and no further
    Button(0, false);
    // The release needs a frame of its own, otherwise the click on the up arrow would not be a new
    // press.
    Frame();
    At(600, 190);  // the up arrow
    Click();
    EXPECT_EQ(screen().toolScroll, 2);
    TapKey(KEY_ESCAPE);
}

TEST_F(CharInfoTest, EscapeLeavesFromEveryPageWithTheCursorInTheBattle) {
    for (uint8_t page = INFO_PAGE_PARTY; page <= INFO_PAGE_TOOL; ++page) {
        SCOPED_TRACE(int(page));
        Open(page);
        // Beyond the range of the battle's cursor, so the position handed back is limited to (609,
        // 449).
        At(635, 475);
        TapKey(KEY_ESCAPE);
        EXPECT_EQ(gBattleCommand, BCMD_NONE);
        EXPECT_EQ(menu().cursorX, 609);
        EXPECT_EQ(menu().cursorY, 449);
    }
}

TEST_F(CharInfoTest, HitTestsOfButtonColumnsAndTheExitButton) {
    struct Case {
        int x, y, x0, y0, width, pitch, count, height;
        uint8_t expected;
    };
    // Both far edges count as inside: 83 = 0 + 83 and 304 = 276 + 28 hit, 84 and 305 miss. The gap
    // between two buttons gives 0. The exit button answers count + 1, here 6, from x 335 for the
    // column at x 0, but not for the one at x 331.
    const Case cases[] = {
        {0, 276, 0, 276, 83, 39, 5, 28, 1},     {83, 304, 0, 276, 83, 39, 5, 28, 1},
        {84, 276, 0, 276, 83, 39, 5, 28, 0},    {10, 305, 0, 276, 83, 39, 5, 28, 0},
        {10, 315, 0, 276, 83, 39, 5, 28, 2},    {10, 276 + 39 * 5, 0, 276, 83, 39, 5, 28, 0},
        {335, 418, 0, 276, 83, 39, 5, 28, 6},   {334, 418, 0, 276, 83, 39, 5, 28, 0},
        {335, 418, 331, 68, 139, 50, 4, 34, 0}, {331, 68 + 50 * 3 + 34, 331, 68, 139, 50, 4, 34, 4},
        {331, 68 + 50 * 3 + 35, 331, 68, 139, 50, 4, 34, 0},
    };
    // The hit test reads only the cursor and its arguments, so no frame has to run and the screen
    // stays closed.
    for (const Case& c : cases) {
        screen().cursorX = c.x;
        screen().cursorY = c.y;
        EXPECT_EQ(screen().HitTestButtons(c.x0, c.y0, c.width, c.pitch, c.count, c.height), c.expected)
            << c.x << "," << c.y;
    }
}

TEST_F(CharInfoTest, DigitsAlignToThreePlacesAfterTheirPrefix) {
    Surface* b = screen().buttonPicture;
    auto digit = [](int d) { return PlatRect{10 * d, 212, 10 * d + 10, 224}; };
    auto prefix = [](int s) { return PlatRect{100 + 10 * (s - 1), 212, 110 + 10 * (s - 1), 224}; };
    // A plain ground, so that pixels of an earlier drawing cannot pass for a digit.
    PlatFill(lpBuffer, nullptr, 0x1234);
    // Places are 8 px apart and the ones digit sits at x + 16, so a lone 5 lands at 116.
    screen().DrawDigits(100, 100, 5, 0);
    EXPECT_TRUE(ShowsBlock(116, 100, b, digit(5)));
    // A prefix moves the places 14 px right: the ones digit is at x + 30, the tens at x + 22.
    screen().DrawDigits(100, 150, 42, 1);
    EXPECT_TRUE(ShowsBlock(100, 150, b, prefix(1)));
    EXPECT_TRUE(ShowsBlock(122, 150, b, digit(4)));
    EXPECT_TRUE(ShowsBlock(130, 150, b, digit(2)));
    screen().DrawDigits(300, 100, -7, 2);  // negative: its absolute value after prefix 4
    EXPECT_TRUE(ShowsBlock(300, 100, b, prefix(4)));
    EXPECT_TRUE(ShowsBlock(330, 100, b, digit(7)));
    // The ones digit keeps its place at 316, so the fourth digit starts 8 px left of x, at 292.
    screen().DrawDigits(300, 150, 12345, 0);  // the last four digits
    const int shown[] = {2, 3, 4, 5};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsBlock(292 + 8 * i, 150, b, digit(shown[i]))) << i;
}

TEST_F(CharInfoTest, PortraitSheetFromStage63TakesSlot2FromTheAlternateArt) {
    const int32_t savedStage = gStage;
    // Set before the screen is built, because the constructor composes the sheet for the current
    // stage.
    gStage = 63;
    auto* later = new CharInfoScreen();
    ASSERT_NE(later->portraitSheet->GetSurface(), nullptr);
    VideoSurface* sheet = later->portraitSheet->GetSurface();
    // Slot 2's figure in the alternate colour, slot 1's and slot 3's in the normal one.
    const std::pair<int, bool> slots[] = {{1, false}, {2, true}, {3, false}};
    for (auto [slot, alternate] : slots) {
        // Figures stand 197 px apart; one pixel within each tells the two colourings apart, for
        // slot 2 at x 494.
        const uint16_t body = Pixel(sheet, 197 * slot + 100, 150);
        Surface probe(alternate ? ".\\Common\\Hinfo\\h-human1.kvb" : ".\\Common\\Hinfo\\h-human.kvb", 0);
        EXPECT_EQ(body, Pixel(probe.GetSurface(), 197 * slot + 100, 150)) << slot;
    }
    delete later;

    // Without the alternate art the composite is fatal, as is a missing sheet.
    const auto root = tree_->path();
    // The tree is shared by the whole suite, so each file gets its name back right after the
    // constructor has run without it.
    std::filesystem::rename(root / "Common/Hinfo/h-human1.kvb", root / "Common/Hinfo/away.kvb");
    delete new CharInfoScreen();
    std::filesystem::rename(root / "Common/Hinfo/away.kvb", root / "Common/Hinfo/h-human1.kvb");
    EXPECT_NE(Trace().find("fatal Temp Surface Create failed."), std::string::npos);
    // Before stage 63 the sheet needs no alternate art, so the missing normal sheet is reported by
    // its own message.
    gStage = 1;
    std::filesystem::rename(root / "Common/Hinfo/h-human.kvb", root / "Common/Hinfo/away.kvb");
    delete new CharInfoScreen();
    std::filesystem::rename(root / "Common/Hinfo/away.kvb", root / "Common/Hinfo/h-human.kvb");
    EXPECT_NE(Trace().find("fatal Human Surface Create failed."), std::string::npos);
    gStage = savedStage;
    // A global that would outlast this test and carry its deliberate fatals into the next.
    gFatalErrorReported = false;
}

TEST_F(CharInfoTest, NoticesDrawItemIconsFromTheScreensSheet) {
    ASSERT_EQ(ItemIconSheet(), screen().itemIconSheet);
    ASSERT_NE(ItemIconSheet()->GetSurface(), nullptr);
    // Cells are 34 px square, 18 to a row: 45 = 2 * 18 + 9, hence row 2, column 9.
    EXPECT_EQ(ItemIconCell(45).left, 9 * 34);
    EXPECT_EQ(ItemIconCell(45).top, 2 * 34);
    menu().PostNotice(5, -1, -1, -1, 45);
    // DrawNotice() is called directly, without Frame(), so the frame time it ages by is set by
    // hand.
    gFrameDelta = 16;
    menu().DrawNotice();
    EXPECT_TRUE(ShowsBlock(233, 178, ItemIconSheet(), ItemIconCell(45)));
}

}  // namespace
}  // namespace menutest
