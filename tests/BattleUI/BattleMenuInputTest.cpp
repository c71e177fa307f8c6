// The battle menu's input over whole stage frames: edge scrolling, the gate, the system and
// command popups, undo of a move, function keys and the hit test.
#include <gtest/gtest.h>

#include <vector>

#include "BattleMenuTestEnv.h"
#include "BattleUI/CharInfoScreen.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/UnitPlacement.h"

namespace menutest {
namespace {

TEST_F(BattleMenuTest, EdgesAndArrowKeysScrollAndClampTheCursor) {
    struct Case {
        const char* name;
        int x, y, dx, dy;
        std::vector<int> keys;
        int endX, endY;
        int8_t command;
        int32_t shape;
    };
    // The rows with two directions at once fix which one wins: up beats right and left, and left
    // beats right and down. The corner (0, 0) therefore scrolls up, with the matching shape.
    const Case cases[] = {
        {"past the right edge", 600, 240, 100, 0, {}, 639, 240, BCMD_SCROLL_RIGHT, CURSOR_RIGHT},
        {"up held on the right edge", 639, 240, 0, 0, {KEY_UP}, 639, 240, BCMD_SCROLL_UP, CURSOR_RIGHT},
        {"past the bottom", 300, 470, 0, 50, {}, 300, 479, BCMD_SCROLL_DOWN, CURSOR_DOWN},
        {"past the left edge", 20, 240, -400, 0, {}, 0, 240, BCMD_SCROLL_LEFT, CURSOR_LEFT},
        {"past the top", 300, 10, 0, -300, {}, 300, 0, BCMD_SCROLL_UP, CURSOR_UP},
        {"top-left corner", 5, 5, -10, -10, {}, 0, 0, BCMD_SCROLL_UP, CURSOR_UP},
        {"right key", 300, 240, 0, 0, {KEY_RIGHT}, 300, 240, BCMD_SCROLL_RIGHT, CURSOR_ARROW},
        {"right and left keys", 300, 240, 0, 0, {KEY_RIGHT, KEY_LEFT}, 300, 240, BCMD_SCROLL_LEFT, CURSOR_ARROW},
        {"down key on the left edge", 0, 240, 0, 0, {KEY_DOWN}, 0, 240, BCMD_SCROLL_LEFT, CURSOR_LEFT},
        {"inside", 300, 240, 5, -7, {}, 305, 233, BCMD_NONE, CURSOR_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutCursor(c.x, c.y);
        gStageMap->cameraX = gStageMap->cameraY = 200;  // room to scroll every way
        Move(c.dx, c.dy);
        for (int key : c.keys) Key(key, true);
        Frame();
        // The keys go up again before the next row, where a key still down would add its own
        // direction.
        for (int key : c.keys) Key(key, false);
        EXPECT_EQ(menu().cursorX, c.endX);
        EXPECT_EQ(menu().cursorY, c.endY);
        EXPECT_EQ(gBattleCommand, c.command);
        EXPECT_EQ(menu().cursorShape, c.shape);
    }
    // A menu open takes the scrolling away.
    menu().OpenSystemMenu();
    // The table's first row ended at this edge with a scroll to the right.
    PutCursor(639, 240);
    Frame();
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
}

// Calls HandleInput directly, without a stage frame, so the mouse globals are set by hand. A
// closed gate still adds the movement to the cursor (200 + 10, 200 + 5) and returns the running
// command unchanged, so a camera glide is not broken off by a right click.
TEST_F(BattleMenuTest, GateClosedMovesTheCursorButOpensNothing) {
    struct Case {
        const char* name;
        int8_t command;
        int8_t scriptState;
        int32_t spellIdle;
        bool opens;
    };
    const Case cases[] = {
        {"battle running", BCMD_NONE, SCRIPT_BATTLE, 1, true},
        {"camera gliding", BCMD_CAMERA_GLIDE, SCRIPT_BATTLE, 1, false},
        {"script not in battle", BCMD_NONE, SCRIPT_RUN, 1, false},
        {"spell playing", BCMD_NONE, SCRIPT_BATTLE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu().menuState = MENU_IDLE;
        PutCursor(200, 200);
        gBattleCommand = c.command;
        gStageScript->state = c.scriptState;
        gMagicEffects->idle = c.spellIdle;
        gMouseDX = 10;
        gMouseDY = 5;
        // A button down now and up in the previous frame reads as a fresh press; with both at 1 it
        // would count as held.
        gMouseRight = 1;
        gMouseRightPrev = 0;
        EXPECT_EQ(menu().HandleInput(), c.opens ? int8_t{BCMD_NONE} : c.command);
        EXPECT_EQ(menu().menuState, c.opens ? MENU_SYSTEM : MENU_IDLE);
        EXPECT_EQ(menu().cursorX, 210);
        EXPECT_EQ(menu().cursorY, 205);
        gMouseRightPrev = gMouseRight = 0;
        gMouseDX = gMouseDY = 0;
    }
    // These globals outlive the loop, and the last row leaves the gate closed.
    gStageScript->state = SCRIPT_BATTLE;
    gMagicEffects->idle = 1;
    gBattleCommand = BCMD_NONE;
}

// A right click has one effect at a time: with a panel open it closes the panel and is used up, so
// the popup needs a second click.
TEST_F(BattleMenuTest, RightClickOpensTheSystemPopupOnlyWithNothingChosen) {
    struct Case {
        const char* name;
        bool selected;
        uint8_t phase;
        bool panel;
        bool opens;
    };
    const Case cases[] = {
        {"nothing chosen", false, PHASE_PARTY, false, true},
        {"a member selected", true, PHASE_PARTY, false, false},
        {"the allies' phase", false, PHASE_ALLY, false, false},
        {"an allied unit's panel open", false, PHASE_PARTY, true, false},
    };
    PLNODE ally;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu().menuState = MENU_IDLE;
        gPartyUnitGroup->selected = c.selected ? member_ : nullptr;
        gTurnPhase = c.phase;
        // The panel is open while this pointer is set. It points to a node on this test's stack,
        // so the check that the click clears it also shows that no row leaves the address behind.
        menu().clickedAlly = c.panel ? &ally : nullptr;
        PutCursor(200, 200);
        Click(1);
        // Without allied units the allies' phase passes at once into the enemies' banner.
        EXPECT_EQ(menu().menuState, c.opens ? MENU_SYSTEM : c.phase == PHASE_ALLY ? MENU_PHASE_BANNER : MENU_IDLE);
        EXPECT_EQ(menu().clickedAlly, nullptr);  // the right click closes a panel
    }
    gTurnPhase = PHASE_PARTY;
    gPartyUnitGroup->selected = nullptr;
}

// Hold time grows by the frame time, 16 ms here, from the frame after the press: three frames make
// 48. Selecting a member sets it to 0 instead of pausing it, so after the selection ends the count
// restarts at 16, not at 64.
TEST_F(BattleMenuTest, HoldTimeCountsWhileTheLeftButtonIsHeldOnNothing) {
    PutCursor(200, 200);
    Button(0, true);
    Frame();
    EXPECT_EQ(menu().holdTime, 0);  // the press itself is no hold
    Frames(3);
    EXPECT_EQ(menu().holdTime, 48);
    gPartyUnitGroup->selected = member_;
    Frame();
    EXPECT_EQ(menu().holdTime, 0);
    gPartyUnitGroup->selected = nullptr;
    Frame();
    EXPECT_EQ(menu().holdTime, 16);
    Button(0, false);
    Frame();
    EXPECT_EQ(menu().holdTime, 0);
}

// The popup is 66 wide and 148 high. It opens right and down from the cursor, but from x 575 on it
// goes to the left and from y 321 on it goes up, each axis by itself: (575, 321) gives 575 - 66 =
// 509 and 321 - 148 = 173.
TEST_F(BattleMenuTest, SystemPopupPlacementNearEveryCorner) {
    struct Case {
        int x, y;
        int popupX, popupY, subX, subY;
    };
    // The submenu sits 66 to the right of the popup, or 66 to its left where there is no room, and
    // 127 below its top but no lower than 353. For the popup at (574, 320) that is 574 - 66 = 508,
    // and 320 + 127 = 447 is cut to 353.
    const Case cases[] = {
        {100, 100, 100, 100, 166, 227},
        {574, 320, 574, 320, 508, 353},
        {575, 321, 509, 173, 443, 300},
        {620, 470, 554, 322, 488, 353},
        {10, 470, 10, 322, 76, 353},
        {620, 5, 554, 5, 488, 132},
        {0, 0, 0, 0, 66, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PutCursor(c.x, c.y);
        menu().OpenSystemMenu();
        EXPECT_EQ(menu().menuState, MENU_SYSTEM);
        EXPECT_EQ(menu().popupX, c.popupX);
        EXPECT_EQ(menu().popupY, c.popupY);
        EXPECT_EQ(menu().subMenuX, c.subX);
        EXPECT_EQ(menu().subMenuY, c.subY);
        // The anchor stays at the cursor even when the popup lies left of it or above it, because
        // the popup grows out of that point.
        EXPECT_EQ(gPopupGrowth.anchorX, c.x);
        EXPECT_EQ(gPopupGrowth.anchorY, c.y);
        EXPECT_EQ(gPopupGrowth.opening, 1);
    }
}

// Both lists open beside the popup, 32 and 53 below its top, and move left by their own widths of
// 142 and 114 when the right side is too narrow: 557 - 142 = 415 and 557 - 114 = 443.
TEST_F(BattleMenuTest, CommandPopupPlacementNearEveryCorner) {
    GiveSprites(member_);
    member_->skills[0] = 1;
    member_->skills[1] = MAGIC_END;
    struct Case {
        int col, row, skills, kinds;
        int popupX, popupY, skillX, skillY, itemX, itemY;
    };
    // The anchor is (x + 25, y - 50) on the screen: x = col * 56 + 28, y = row * 48 + 29.
    const Case cases[] = {
        {1, 2, 1, 2, 109, 75, 175, 107, 175, 128},
        {9, 2, 1, 2, 557, 75, 415, 107, 443, 128},
        {10, 2, 1, 2, 547, 75, 405, 107, 433, 128},
        {1, 9, 1, 2, 109, 305, 175, 337, 175, 358},
        {1, 9, 10, 6, 109, 305, 175, 227, 175, 311},
        {0, 0, 1, 0, 53, 0, 119, 32, 119, 53},
        {11, 9, 14, 20, 573, 305, 431, 143, 459, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        menu().actingUnit = nullptr;
        gPartyUnitGroup->selected = nullptr;
        member_->x = c.col * 56 + 28;
        member_->y = c.row * 48 + 29;
        // The placement goes by this count, not by the skills array, which keeps its single entry
        // before MAGIC_END through the whole table.
        member_->skillCount = c.skills;
        for (int i = 0; i < 20; ++i) gPartyUnitGroup->bag[i] = i < c.kinds ? 1 : 0;
        menu().OpenCommandMenu(member_);
        EXPECT_EQ(menu().menuState, MENU_COMMAND);
        EXPECT_EQ(menu().actingUnit, member_);
        EXPECT_EQ(gPartyUnitGroup->selected, member_);
        // Opening the popup counts the bag slots in use anew, and the item list's height depends
        // on that count.
        EXPECT_EQ(gPartyUnitGroup->bagKinds, c.kinds);
        EXPECT_EQ(menu().popupX, c.popupX);
        EXPECT_EQ(menu().popupY, c.popupY);
        EXPECT_EQ(menu().skillListX, c.skillX);
        EXPECT_EQ(menu().skillListY, c.skillY);
        EXPECT_EQ(menu().itemListX, c.itemX);
        EXPECT_EQ(menu().itemListY, c.itemY);
    }
    // An acting unit already set stays the one the popup is for.
    LPPLNODE other = new PLNODE();
    menu().OpenCommandMenu(other);
    EXPECT_EQ(menu().actingUnit, member_);
    delete other;
}

// The command popup of the member at tile (1, 2), fully open: popup at (109, 75), both lists
// at x 175, the skill list at y 107 and the item list at y 128.
class CommandMenuTest : public BattleMenuTest {
protected:
    void SetUp() override {
        BattleMenuTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this test
        // the code below would go on with a member that may not exist.
        if (HasFatalFailure()) return;
        GiveSprites(member_);
        // Marks on the grid add up. The old tile gives its mark back before the member is placed,
        // or it would stay occupied with nobody on it.
        MarkOccupied(member_->col, member_->row, -OCCUPY_PARTY);
        PlaceOnTile(*member_, 1, 2, OCCUPY_PARTY);
        // The tile a cancelled move returns to.
        member_->undoCol = 1;
        member_->undoRow = 2;
    }
    void Open() {
        menu().OpenCommandMenu(member_);
        // Away from the popup and both lists, so no row is pointed at while the popup grows. Seven
        // frames give 7 * 16 * 0.6 = 67.2, past the full width of 66; six would give 57.6.
        PutCursor(20, 400);
        Frames(7);
        ASSERT_EQ(gPopupGrowth.opening, 0);
    }
    // Onto a popup row (0-based), then into row `listRow` (1-based) of its list, then a click.
    void ClickListRow(int popupRow, int listX, int listY, int listRow) {
        // Rows start 11 below the popup's top and are 21 high, and the 8 puts the cursor inside
        // the row: popup row 2 is at 75 + 11 + 42 + 8 = 136. The frame on this row is what opens
        // the list; going straight to the list's place would find nothing there.
        PutCursor(109 + 20, 75 + 11 + 21 * popupRow + 8);
        Frame();
        // The header takes the first 21 lines of the list, which is why list rows count from 1.
        PutCursor(listX + 30, listY + 21 * listRow + 8);
        Frame();
        Click();
    }
};

// Picking a skill has three outcomes. Too little MP plays the error sound and changes nothing else
// checked here; a spell is handed to the magic effects and a special attack to the party group,
// and both of these take the party's input away until the command is done.
TEST_F(CommandMenuTest, SkillRowsCastAimOrRefuseWhenTooExpensive) {
    // Looks for the first spell that costs something. With a cost of 0 the first row would ask for
    // -1 MP and could not test the refusal.
    int32_t spell = -1;
    for (int id = 0; id < 49 && spell < 0; ++id)
        if (MagicTable[id].mpCost > 0) spell = id;
    ASSERT_GE(spell, 0);
    const int32_t special = 53;
    struct Case {
        const char* name;
        int32_t skill;
        int32_t mp;
        int8_t state;
        UnitAction action;
        int sound;
    };
    // The second row has exactly the cost, which is enough.
    const Case cases[] = {
        {"too expensive", spell, MagicTable[spell].mpCost - 1, MENU_COMMAND, ACTION_IDLE, S_MPERROR},
        {"a spell", spell, MagicTable[spell].mpCost, MENU_ACTING, ACTION_CHOOSE_SPELL_TARGET, S_CLICK},
        {"a special attack", special, 999, MENU_ACTING, ACTION_CHOOSE_TARGET, S_CLICK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member_->action = ACTION_IDLE;
        // The skill under test is in the second slot and is clicked in the second list row, so a
        // list that is off by one would pick skill 2 or the end mark.
        member_->skills[0] = 2;
        member_->skills[1] = c.skill;
        member_->skills[2] = MAGIC_END;
        member_->skillCount = 2;
        member_->mp = c.mp;
        gPartyUnitGroup->inputReady = 1;
        gPartyUnitGroup->skillCommand = 0;
        gMagicEffects->spellId = 0;
        // An acting unit left from the row before would be kept by the next opening.
        menu().actingUnit = nullptr;
        Open();
        // The trace keeps the sounds of earlier rows, so the difference is checked, not the total.
        const int before = CountSound(c.sound);
        ClickListRow(2, 175, 107, 2);
        EXPECT_EQ(CountSound(c.sound), before + 1);
        EXPECT_EQ(menu().menuState, c.state);
        EXPECT_EQ(member_->action, c.action);
        if (c.state == MENU_COMMAND) {
            // The list stays open under the cursor.
            EXPECT_EQ(menu().stickyCode, CODE_SKILLS);
            EXPECT_TRUE(ShowsBlock(175, 107, menu().skillStrips, {0, 0, 142, 21}));
            EXPECT_EQ(gPartyUnitGroup->inputReady, 1);
        } else {
            EXPECT_EQ(gPartyUnitGroup->inputReady, 0);
        }
        if (c.action == ACTION_CHOOSE_SPELL_TARGET) {
            EXPECT_EQ(gMagicEffects->spellId, spell);
        }
        if (c.skill == special) {
            EXPECT_EQ(gPartyUnitGroup->skillCommand, special);
        }
        menu().menuState = MENU_IDLE;
    }
}

// The item list shows only slots with a count above 0, so a list row is not a slot number. Slots 2
// and 5 become rows 1 and 2, while each row's picture still goes by the slot: strip slot + 1, at
// 21 lines a strip, so 63 and 126.
TEST_F(CommandMenuTest, SecondItemRowIsTheSecondHeldBagSlot) {
    for (int32_t& count : gPartyUnitGroup->bag) count = 0;
    gPartyUnitGroup->bag[2] = 4;
    gPartyUnitGroup->bag[5] = 1;
    Open();
    EXPECT_EQ(gPartyUnitGroup->bagKinds, 2);
    PutCursor(129, 75 + 11 + 21 * 3 + 8);
    Frame();
    // The cursor picture starts at x 280. The blocks compared below are 80 wide and end at 255, so
    // it does not cover them.
    PutCursor(175 + 105, 128 + 21 * 2 + 8);
    Frame();
    // Header, strip 3 plain, strip 6 lit under the cursor, footer (left of the counts).
    EXPECT_TRUE(ShowsBlock(175, 128, menu().itemStrips, {0, 0, 80, 21}));
    EXPECT_TRUE(ShowsBlock(175, 149, menu().itemStrips, {0, 63, 80, 84}));
    EXPECT_TRUE(ShowsBlock(175, 170, menu().itemStrips, {114, 126, 194, 147}));
    EXPECT_TRUE(ShowsBlock(175, 191, menu().itemStrips, {0, 441, 80, 462}));
    // The count 4, right-aligned three digit steps in.
    EXPECT_TRUE(ShowsBlock(175 + 81 + 21, 149 + 5, menu().unitCardPicture, {136, 79, 145, 89}));
    Click();
    // The slot number is stored, neither the list row 2 nor the strip 6.
    EXPECT_EQ(member_->chosenBagItem, 5);
    EXPECT_EQ(member_->action, ACTION_CHOOSE_ITEM_TARGET);
    EXPECT_EQ(menu().menuState, MENU_ACTING);
}

// The first popup row lets the player choose a facing, the second a target. In both cases the menu
// waits in MENU_ACTING and watches the member's action, not a call back from the party.
TEST_F(CommandMenuTest, WaitAndAttackHandTheChoiceToTheParty) {
    struct Case {
        int row;
        UnitAction action;
    };
    for (const Case& c : {Case{0, ACTION_CHOOSE_FACING}, Case{1, ACTION_CHOOSE_TARGET}}) {
        SCOPED_TRACE(c.row);
        member_->action = ACTION_IDLE;
        member_->facing = 3;
        menu().actingUnit = nullptr;
        Open();
        PutCursor(129, 75 + 11 + 21 * c.row + 8);
        Click();
        EXPECT_EQ(member_->action, c.action);
        EXPECT_EQ(menu().menuState, MENU_ACTING);
        // The command runs until the member is idle again.
        member_->action = ACTION_IDLE;
        Frame();
        EXPECT_EQ(menu().menuState, MENU_IDLE);
        EXPECT_EQ(menu().actingUnit, nullptr);
    }
    // The facing is saved after a row is chosen, not when the popup opens: in the cancel test
    // below, opening with another facing leaves the saved one as it was.
    EXPECT_EQ(member_->savedFacing, 3);
}

// Runs twice from the same start, since the first cancel has to bring the member back to (1, 2)
// with its mark for the second round to hold.
TEST_F(CommandMenuTest, CancelUndoesTheMoveAndKeepsTheGridMarks) {
    for (int cancel : {0, 1}) {
        SCOPED_TRACE(cancel == 0 ? "right click" : "escape");
        // The member walked from (1, 2) to (4, 3) and turned.
        MarkOccupied(1, 2, -OCCUPY_PARTY);
        PlaceOnTile(*member_, 4, 3, OCCUPY_PARTY);
        member_->savedFacing = DIR_RIGHT;
        member_->facing = DIR_UP;
        // The grid is indexed by row, then column. Here the tile left by the cancel still has the
        // member's mark and the tile it returns to does not.
        const int8_t from = gStageMap->mapGrid[3][4];
        const int8_t to = gStageMap->mapGrid[2][1];
        menu().actingUnit = nullptr;
        Open();
        if (cancel == 0) Click(1);
        else TapKey(KEY_ESCAPE);
        EXPECT_EQ(menu().menuState, MENU_IDLE);
        EXPECT_EQ(menu().actingUnit, nullptr);
        EXPECT_EQ(gPartyUnitGroup->selected, nullptr);
        EXPECT_EQ(member_->col, 1);
        EXPECT_EQ(member_->row, 2);
        EXPECT_EQ(member_->x, 1 * 56 + 28);
        EXPECT_EQ(member_->y, 2 * 48 + 29);
        EXPECT_EQ(member_->facing, DIR_RIGHT);
        // Exactly one mark moves. Comparing with the earlier values, not with fixed ones, shows
        // that whatever else the two cells hold is kept.
        EXPECT_EQ(gStageMap->mapGrid[3][4], from - OCCUPY_PARTY);
        EXPECT_EQ(gStageMap->mapGrid[2][1], to + OCCUPY_PARTY);
    }
}

// The menu holds a plain pointer to its acting unit, so removing the unit has to clear it at once;
// both checks run before the next frame.
TEST_F(CommandMenuTest, RemovedMemberIsForgotten) {
    Open();
    gPartyUnitGroup->RemoveUnit(member_);
    member_ = nullptr;
    EXPECT_EQ(menu().actingUnit, nullptr);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    // Whole frames with the member gone: a pointer left anywhere in the menu would be used here.
    Frames(2);
}

// The submenu stays open while stickyCode holds its row. Leaving the popup does not clear it, or
// the cursor could never reach the submenu; resting on another popup row does.
TEST_F(BattleMenuTest, StickySubmenuAndItsSaveBox) {
    PutCursor(100, 100);
    menu().OpenSystemMenu();
    Frames(7);
    // Onto "more" (row 6), then into the submenu at (166, 227).
    PutCursor(110, 100 + 11 + 21 * 5 + 8);
    Frame();
    EXPECT_EQ(menu().stickyCode, CODE_SYSTEM_MORE);
    // Far enough right that the cursor picture, from x 224, leaves the 50 columns compared below
    // uncovered.
    PutCursor(166 + 58, 227 + 11 + 8);
    Frame();
    EXPECT_EQ(menu().stickyCode, CODE_SYSTEM_MORE);
    // The lit first row, left of the cursor.
    EXPECT_TRUE(ShowsBlock(166, 227 + 10, menu().popupPicture, {66, 264, 116, 285}));
    // A click beside everything leaves it open while the submenu is held.
    PutCursor(400, 400);
    Click();
    EXPECT_EQ(menu().menuState, MENU_SYSTEM);
    // Resting on another row of the popup closes the submenu; a click outside then closes the popup.
    PutCursor(110, 100 + 11 + 8);
    Frame();
    EXPECT_EQ(menu().stickyCode, 0);
    PutCursor(400, 400);
    Click();
    EXPECT_EQ(menu().menuState, MENU_IDLE);

    // Save (submenu row 1) opens the save box, which Escape closes.
    PutCursor(100, 100);
    menu().OpenSystemMenu();
    Frames(7);
    PutCursor(110, 100 + 11 + 21 * 5 + 8);
    Frame();
    PutCursor(166 + 20, 227 + 11 + 8);
    Frame();
    Click();
    EXPECT_EQ(menu().menuState, MENU_SAVE);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    EXPECT_EQ(gSaveLoadScreen->kind, SAVE_SCREEN_SAVE);
    TapKey(KEY_ESCAPE);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_EQ(gSaveLoadScreen, nullptr);
}

// F6 is not in this table because the character screen is a battle command and leaves the menu
// state idle; it has its own test below.
TEST_F(BattleMenuTest, FunctionKeysActOnThePressAndGiveControlBack) {
    struct Case {
        int key;
        int8_t state;
    };
    // Each opens its state once, however long the key is held; the cancel gives the battle back.
    for (const Case& c : {Case{KEY_F1, MENU_SAVE}, Case{KEY_F2, MENU_LOAD}, Case{KEY_F3, MENU_OPTIONS},
                          Case{KEY_F4, MENU_UNIT_LIST}, Case{KEY_F5, MENU_OVERVIEW}, Case{KEY_F7, MENU_CONDITIONS}}) {
        SCOPED_TRACE(c.key);
        // The key stays down through the opening, the cancel and three more frames. If the menu
        // looked at the key's state instead of the press, it would open again right after the
        // cancel.
        Key(c.key, true);
        Frame();
        EXPECT_EQ(menu().menuState, c.state);
        if (c.state == MENU_SAVE || c.state == MENU_LOAD) {
            ASSERT_NE(gSaveLoadScreen, nullptr);
            // The screen kinds for saving and loading have the same values as their menu states,
            // and this comparison depends on it.
            EXPECT_EQ(gSaveLoadScreen->kind, c.state);
        }
        Button(1, true);
        Frame();
        Button(1, false);
        EXPECT_EQ(menu().menuState, MENU_IDLE);
        EXPECT_EQ(gSaveLoadScreen, nullptr);
        Frames(3);  // still held: nothing opens again
        EXPECT_EQ(menu().menuState, MENU_IDLE);
        Key(c.key, false);
        Frame();
    }

    // F10 ends the phase once while held.
    Key(KEY_F10, true);
    Frame();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER);  // no allied unit: the allies' phase passes in the same frame
    // The phase is put back by hand while F10 is still down, so a second end of the phase would
    // show in the next three frames.
    gTurnPhase = PHASE_PARTY;
    menu().menuState = MENU_IDLE;
    Frames(3);
    EXPECT_EQ(gTurnPhase, PHASE_PARTY);
    Key(KEY_F10, false);
    Frame();

    // Outside the party phase the keys do nothing. (Without enemies the enemies' phase stays.)
    gEnemyUnitGroup->units.Clear();
    gTurnPhase = PHASE_ENEMY;
    TapKey(KEY_F4);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    gTurnPhase = PHASE_PARTY;
}

// While the character screen is up it keeps the frame through gBattleCommand, and both ways out,
// Escape and its exit button, have to set the command back to none.
TEST_F(BattleMenuTest, CharacterScreenOpensOnlyWithAMemberAndHandsTheFrameBack) {
    Key(KEY_F6, true);
    Frame();
    Key(KEY_F6, false);
    EXPECT_EQ(gBattleCommand, BCMD_CHAR_INFO);
    Frames(3);
    EXPECT_EQ(gBattleCommand, BCMD_CHAR_INFO);
    TapKey(KEY_ESCAPE);
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_EQ(menu().menuState, MENU_IDLE);

    // The exit button closes it too, and the battle cursor comes back from the screen's.
    PutCursor(500, 460);
    menu().OpenSystemMenu();
    Frames(7);
    PutCursor(menu().popupX + 20, menu().popupY + 11 + 21 * 2 + 8);
    Click();
    EXPECT_EQ(gBattleCommand, BCMD_CHAR_INFO);
    // The movement goes past the screen's lower right limit. Its cursor stops at (609, 449), 30
    // short of the battle cursor's 639 and 479, and that position is the one handed back.
    Move(200, 100);
    Click();
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_EQ(menu().cursorX, 609);
    EXPECT_EQ(menu().cursorY, 449);

    // With no member the command stays plain.
    gPartyUnitGroup->RemoveUnit(member_);
    member_ = nullptr;
    TapKey(KEY_F6);
    EXPECT_EQ(gBattleCommand, BCMD_NONE);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
}

// A click at 400 ms is ignored and one at 600 ms ends the banner, which passes into the phase it
// announces. The clock runs on by 16 ms in either case.
TEST_F(BattleMenuTest, PhaseBannerTakesAClickAfterHalfASecond) {
    struct Case {
        uint8_t phase;
        int32_t time;
        uint8_t after;
    };
    for (const Case& c : {Case{PHASE_PARTY_BANNER, 400, PHASE_PARTY_BANNER}, Case{PHASE_PARTY_BANNER, 600, PHASE_PARTY},
                          Case{PHASE_ENEMY_BANNER, 700, PHASE_ENEMY}}) {
        SCOPED_TRACE(c.time);
        gEnemyUnitGroup->units.Clear();  // without enemies the enemies' phase stays after the banner
        gTurnPhase = c.phase;
        menu().menuState = MENU_PHASE_BANNER;
        menu().holdTime = 50;
        gBannerTime = c.time;
        Button(0, true);
        Frame();
        Button(0, false);
        EXPECT_EQ(gBannerTime, c.time + 16);
        EXPECT_EQ(gTurnPhase, c.after);
        const bool ended = c.after != c.phase;
        EXPECT_EQ(menu().menuState, ended ? MENU_IDLE : MENU_PHASE_BANNER);
        // Ending the banner clears the hold time, so the click that closed it does not count as a
        // hold in the battle. While the banner stays, the held button adds nothing and the 50
        // remains.
        EXPECT_EQ(menu().holdTime, ended ? 0 : 50);
        // A frame with the button up, so the next row's click is a new press.
        Frame();
    }
    gTurnPhase = PHASE_PARTY;
}

// The code is base + 1 + (cursor y - top) / 21. With the top at 100 and base 9, y 120 is still row
// 0 and gives 10, and y 121 gives 11. The width depends on the base: 54 for the popups, wider for
// the two lists.
TEST_F(BattleMenuTest, HitTestRowsBoundsAndStickyRows) {
    struct Case {
        int cx, cy, height, rows;
        int8_t base, sticky;
        int8_t code, stickyAfter;
    };
    // Where a row is held, being outside returns the held code, and another row returns its own
    // code and releases the hold. The last case points at 25 while 26 is held: it returns 25 and
    // leaves 0, so the new row is not taken as held by this call.
    const Case cases[] = {
        {100, 100, 126, 6, 9, 0, 10, 0},
        {154, 120, 126, 6, 9, 0, 10, 0},    // right bound inclusive (54)
        {155, 120, 126, 6, 9, 0, 0, 0},
        {100, 226, 126, 6, 9, 0, 16, 0},    // the bottom line: no row
        {99, 100, 126, 6, 9, 15, 15, 15},   // held open outside
        {100, 121, 126, 6, 9, 15, 11, 0},   // another row lets go
        {230, 100, 42, 2, 27, 0, 28, 0},    // skill rows are 130 wide
        {202, 120, 42, 2, 28, 0, 29, 0},    // item rows 102
        {203, 120, 42, 2, 28, 0, 0, 0},
        {100, 100, 0, 0, 27, 0, 0, 0},      // no rows
        {99, 100, 84, 4, 22, 26, 26, 26},
        {100, 100, 84, 4, 22, 26, 23, 0},
        {99, 100, 84, 4, 22, 25, 25, 0},    // 25 comes back, then the 26 test lets go
        {100, 150, 84, 4, 22, 26, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " base " << int(c.base));
        PutCursor(c.cx, c.cy);
        // HitTest reads this field and may clear it, so each case sets it before the call and
        // checks it afterwards.
        menu().stickyCode = c.sticky;
        EXPECT_EQ(menu().HitTest(100, 100, c.height, c.rows, c.base), c.code);
        EXPECT_EQ(menu().stickyCode, c.stickyAfter);
    }
}

}  // namespace
}  // namespace menutest
