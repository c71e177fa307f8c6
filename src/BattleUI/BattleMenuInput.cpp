// The battle menu's input: edge scrolling, the menu state machine, the placement of the
// popups and the hit test of their rows.
#include <algorithm>
#include <cstdint>

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/InputState.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageMap.h"
#include "Stage/TurnPhase.h"
#include "Story/SaveLoadScreen.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitPlacement.h"

namespace {

// The keys of the party phase, in the order they are tested.
constexpr int kFunctionKeys[] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F10};
// Bit i belongs to entry i of kFunctionKeys, as FunctionKeyPresses sets it: KEY_F10 is entry 7,
// hence 1 << 7 = 128. A key inserted in the middle of the table moves the bits of those after it,
// so both must change together.
enum FunctionKeyBit : uint32_t { F1 = 1, F2 = 2, F3 = 4, F4 = 8, F5 = 16, F6 = 32, F7 = 64, F10 = 128 };

// Popup geometry: the width of a popup and of the two lists, the right-hand limit of a
// popup that opens to the right, and the lower limits below which it opens downwards.
constexpr int32_t kPopupWidth = 66;
// The screen width less one popup, 640 - 66: a popup starting here just fits.
constexpr int32_t kPopupRightLimit = 574;
constexpr int32_t kSystemHeight = 148;
constexpr int32_t kSystemLowLimit = 320;
constexpr int32_t kSubMenuHeight = 127;
// The lowest top at which the submenu still fits: 480 - 127.
constexpr int32_t kSubMenuLowTop = 353;
constexpr int32_t kCommandHeight = 106;
constexpr int32_t kCommandLowLimit = 363;
// These two must equal the strip widths in BattleMenuDraw.cpp, since a list that opens to the left
// is placed by its width.
constexpr int32_t kSkillListWidth = 142;
constexpr int32_t kItemListWidth = 114;
constexpr int32_t kRowHeight = 21;

// Spells are prepared by the spell manager; ids 49..72 (and any id from 84) are special
// attacks, aimed like a weapon.
bool IsSpell(int32_t skill) { return skill < 49 || (skill >= 73 && skill <= 83); }

// A skill number outside the table costs nothing, which also keeps the lookup within MagicTable.
int32_t SkillCost(int32_t skill) { return skill >= 0 && skill < MAGIC_COUNT ? MagicTable[skill].mpCost : 0; }

void Play(int32_t sound) {
    if (gSoundManager != nullptr) gSoundManager->Play(sound);
}

// The press of this frame is used up: the next screen does not see it again.
void ConsumeLeftClick() { gMouseLeftPrev = 1; }

// Escape counts for as long as it is held, since IsKeyDown gives the key's state and not its
// press.
bool Cancelled() { return RightClicked() || IsKeyDown(KEY_ESCAPE) != 0; }

// A missing party group counts as nobody selected, so callers must still test the group before
// using it.
bool NoMemberSelected() { return gPartyUnitGroup == nullptr || gPartyUnitGroup->selected == nullptr; }

void BlockPartyInput() {
    if (gPartyUnitGroup != nullptr) gPartyUnitGroup->inputReady = 0;
}

// The menus react only while the battle runs in the script, no glide, quake, freeze, hold or
// full-screen command is on, and no spell plays.
bool MenusListen() {
    // Relies on the numeric order of the BCMD values: everything from BCMD_CAMERA_GLIDE upwards
    // silences the menus, so the number given to a new command decides whether they react during
    // it.
    if (gBattleCommand >= BCMD_CAMERA_GLIDE) return false;
    if (gStageScript == nullptr || gStageScript->state != SCRIPT_BATTLE) return false;
    // Without an effects object no spell can be playing, so the menus may react.
    return gMagicEffects == nullptr || gMagicEffects->idle != 0;
}

}  // namespace

// Returns the battle command for this frame. The cursor moves and the edges are tested first, then
// the current menu state may replace the scroll command. Popups and boxes set it to BCMD_NONE, so
// the map stands still beneath them, while idle and acting states let scrolling through.
int8_t BattleMenu::HandleInput() {
    cursorShape = CURSOR_ARROW;
    // Moved in 64 bits and kept on the screen; the edge tests below see the same values.
    cursorX = MovedCursor(cursorX, gMouseDX, 0, 639);
    cursorY = MovedCursor(cursorY, gMouseDY, 0, 479);

    // A later test in this order wins; a cursor resting on an edge scrolls every frame.
    int8_t command = BCMD_NONE;
    // An arrow key scrolls without changing the cursor's shape; just a cursor on the edge turns
    // into an arrow. In the bottom right corner the down test comes later, so both command and
    // shape are down.
    if (cursorX >= 639 || IsKeyDown(KEY_RIGHT)) {
        command = BCMD_SCROLL_RIGHT;
        if (cursorX >= 639) {
            cursorX = 639;
            cursorShape = CURSOR_RIGHT;
        }
    }
    if (cursorY >= 479 || IsKeyDown(KEY_DOWN)) {
        command = BCMD_SCROLL_DOWN;
        if (cursorY >= 479) {
            cursorY = 479;
            cursorShape = CURSOR_DOWN;
        }
    }
    if (cursorX <= 0 || IsKeyDown(KEY_LEFT)) {
        command = BCMD_SCROLL_LEFT;
        if (cursorX <= 0) {
            cursorX = 0;
            cursorShape = CURSOR_LEFT;
        }
    }
    if (cursorY <= 0 || IsKeyDown(KEY_UP)) {
        command = BCMD_SCROLL_UP;
        if (cursorY <= 0) {
            cursorY = 0;
            cursorShape = CURSOR_UP;
        }
    }

    // Read every frame, so that a key held through a glide or a box acts no more.
    const uint32_t pressed = FunctionKeyPresses();
    // The running command is handed back unchanged and the scroll found above is dropped. Cursor
    // position, shape and key memory are already up to date by then.
    if (!MenusListen()) return gBattleCommand;

    switch (menuState) {
    case MENU_IDLE: {
        HandleIdle();
        // Tested after HandleIdle, so a function key pressed in the same frame as a right click
        // replaces the system menu that the click opened. With several keys down at once, the
        // later test decides the menu state.
        if (gTurnPhase != PHASE_PARTY || gBattleCommand == BCMD_STAGE_SEQUENCE) break;
        if (pressed & F1) OpenSaveLoadBox(MENU_SAVE);
        if (pressed & F2) OpenSaveLoadBox(MENU_LOAD);
        if (pressed & F3) menuState = MENU_OPTIONS;
        if (pressed & F4) menuState = MENU_UNIT_LIST;
        if (pressed & F5) OpenOverview();
        if (pressed & F6) {
            // When the screen does not open, this is BCMD_NONE and also cancels a scroll chosen
            // above.
            command = OpenCharInfo();
            menuState = MENU_IDLE;
        }
        if (pressed & F7) menuState = MENU_CONDITIONS;
        if ((pressed & F10) && gPartyUnitGroup != nullptr) gPartyUnitGroup->EndPhase();
        break;
    }
    case MENU_ACTING:
        HoverUnits();
        // The menu waits here while the unit carries out its command, and lets go of the pointer
        // once the unit is idle again or dying.
        if (actingUnit == nullptr || actingUnit->action == ACTION_IDLE || actingUnit->action == ACTION_DYING) {
            actingUnit = nullptr;
            menuState = MENU_IDLE;
        }
        break;
    case MENU_SYSTEM:
        command = BCMD_NONE;
        HandleSystemMenu(command);
        break;
    case MENU_COMMAND:
        command = BCMD_NONE;
        HandleCommandMenu();
        break;
    case MENU_PHASE_BANNER:
        command = BCMD_NONE;
        // The cast drops the fraction of a millisecond in each frame, so the count can run
        // slightly behind real time.
        gBannerTime += static_cast<int32_t>(gFrameDelta);
        if (LeftClicked() && gBannerTime > 500) {
            if (gTurnPhase == PHASE_ENEMY_BANNER) gTurnPhase = PHASE_ENEMY;
            else if (gTurnPhase == PHASE_PARTY_BANNER) gTurnPhase = PHASE_PARTY;
            menuState = MENU_IDLE;
            holdTime = 0;
        }
        break;
    case MENU_OVERVIEW:
    case MENU_UNIT_LIST:
    case MENU_CONDITIONS:
    case MENU_OPTIONS:
    case MENU_RESTART:
    case MENU_QUIT:
        command = BCMD_NONE;
        // A cancel is all that is handled here for these states; their drawing methods run from
        // Draw.
        if (Cancelled()) menuState = MENU_IDLE;
        break;
    case MENU_SAVE:
    case MENU_LOAD:
        command = BCMD_NONE;  // the box takes all input
        break;
    default:
        break;
    }
    return command;
}

// Must run once a frame, since it overwrites the key memory. With F1 held, the first call gives 1
// & ~0 = 1 and the next gives 1 & ~1 = 0; a second call in the same frame would lose the press.
uint32_t BattleMenu::FunctionKeyPresses() {
    uint32_t down = 0;
    for (std::size_t i = 0; i < std::size(kFunctionKeys); ++i)
        if (IsKeyDown(kFunctionKeys[i]) != 0) down |= 1u << i;
    const uint32_t pressed = down & ~functionKeysDown_;
    functionKeysDown_ = down;
    return pressed;
}

// hoveredAlly holds party members as well as allies; the party is asked first and the allies only
// when it finds nobody.
void BattleMenu::HoverUnits() {
    hoveredAlly = gPartyUnitGroup != nullptr ? gPartyUnitGroup->UnitUnderCursor(1) : nullptr;
    if (hoveredAlly == nullptr && gAllyUnitGroup != nullptr) hoveredAlly = gAllyUnitGroup->UnitUnderCursor();
    // An enemy found earlier stays while a party-side unit is hovered; the panels prefer the latter.
    if (hoveredAlly == nullptr && gEnemyUnitGroup != nullptr) hoveredEnemy = gEnemyUnitGroup->UnitUnderCursor();
}

void BattleMenu::HandleIdle() {
    HoverUnits();

    // Needs the button down in this frame and the last, so the frame of the press adds nothing.
    // Releasing it, opening a panel or selecting a member starts the count again from zero.
    const bool leftHeld = gMouseLeft != 0 && gMouseLeftPrev != 0;
    if (leftHeld && clickedAlly == nullptr && clickedEnemy == nullptr && NoMemberSelected())
        holdTime += static_cast<int32_t>(gFrameDelta);
    else
        holdTime = 0;

    if (RightClicked()) {
        hoveredEnemy = nullptr;
        hoveredAlly = nullptr;
        // Tested before the panels receive the click, so a right click meant for an open panel
        // does not open the system menu as well.
        if (gBattleCommand != BCMD_STAGE_SEQUENCE && NoMemberSelected() && gTurnPhase == PHASE_PARTY &&
            clickedAlly == nullptr && clickedEnemy == nullptr)
            OpenSystemMenu();
        if (clickedAlly != nullptr && gAllyUnitGroup != nullptr) clickedAlly = gAllyUnitGroup->HandleClick();
        if (clickedEnemy != nullptr && gEnemyUnitGroup != nullptr) clickedEnemy = gEnemyUnitGroup->HandleClick();
    }

    if (LeftClicked() && gTurnPhase == PHASE_PARTY && NoMemberSelected()) {
        if (gAllyUnitGroup != nullptr) clickedAlly = gAllyUnitGroup->HandleClick();
        // Enemies are asked only when no ally took the click.
        if (clickedAlly == nullptr && gEnemyUnitGroup != nullptr) clickedEnemy = gEnemyUnitGroup->HandleClick();
    }
}

// Uses the same rectangle as DrawSystemMenu, so a click hits the row that is lit; a change of
// position or size has to be made in both. The command is passed by reference because the
// character screen needs to start one.
void BattleMenu::HandleSystemMenu(int8_t& command) {
    if (LeftClicked()) {
        const int8_t code = HitTest(popupX + 6, popupY + 11, 126, 6, CODE_SYSTEM_BASE);
        switch (code) {
        case CODE_END_TURN:
            if (gPartyUnitGroup != nullptr) gPartyUnitGroup->EndPhase();
            Play(S_CLICK);
            break;
        case CODE_CONDITIONS:
            menuState = MENU_CONDITIONS;
            Play(S_CLICK);
            break;
        case CODE_CHAR_INFO:
            command = OpenCharInfo();
            menuState = MENU_IDLE;
            Play(S_CLICK);
            break;
        case CODE_OVERVIEW:
            OpenOverview();
            Play(S_CLICK);
            break;
        case CODE_UNIT_LIST:
            menuState = MENU_UNIT_LIST;
            Play(S_CLICK);
            break;
        // HitTest answers this row for clicks in the submenu too, and for those outside the popup
        // while the submenu is held open. If no submenu row is hit, nothing happens and the menu
        // stays.
        case CODE_SYSTEM_MORE: {
            const int8_t sub = HitTest(subMenuX + 6, subMenuY + 11, 105, 5, CODE_SUBMENU_BASE);
            if (sub >= CODE_SAVE && sub <= CODE_QUIT) Play(S_CLICK);
            if (sub == CODE_SAVE) OpenSaveLoadBox(MENU_SAVE);
            if (sub == CODE_LOAD) OpenSaveLoadBox(MENU_LOAD);
            if (sub == CODE_OPTIONS) menuState = MENU_OPTIONS;
            if (sub == CODE_RESTART) menuState = MENU_RESTART;
            if (sub == CODE_QUIT) menuState = MENU_QUIT;
            break;
        }
        case CODE_NONE:  // outside the popup, no submenu held open
            menuState = MENU_IDLE;
            break;
        default:
            break;
        }
        ConsumeLeftClick();
    }
    if (Cancelled()) menuState = MENU_IDLE;
}

// Waiting, attacking, skills and items hand the unit on with a new action and the state
// MENU_ACTING. In each case the click is consumed, so that the same press does not also choose a
// facing or a target on the map.
void BattleMenu::HandleCommandMenu() {
    if (actingUnit == nullptr) {
        menuState = MENU_IDLE;
        return;
    }
    if (LeftClicked()) {
        PLNODE& unit = *actingUnit;
        switch (HitTest(popupX + 6, popupY + 11, 84, 4, CODE_COMMAND_BASE)) {
        case CODE_WAIT:
            BlockPartyInput();
            unit.action = ACTION_CHOOSE_FACING;
            // Keeps the facing from before the choice; UndoMove restores a facing from the same
            // field.
            unit.savedFacing = unit.facing;
            ConsumeLeftClick();
            menuState = MENU_ACTING;
            Play(S_CLICK);
            break;
        case CODE_ATTACK:
            BlockPartyInput();
            if (gStageMap != nullptr) gStageMap->InitAttackTile(unit.col, unit.row, unit.type, 1, 0);
            unit.action = ACTION_CHOOSE_TARGET;
            ConsumeLeftClick();
            menuState = MENU_ACTING;
            Play(S_CLICK);
            break;
        case CODE_SKILLS: PickSkill(); break;
        case CODE_ITEMS: PickItem(); break;
        default:  // also a click outside: the popup stays open
            break;
        }
    }
    if (Cancelled()) UndoMove();
}

// Expects a non-null actingUnit, which HandleCommandMenu has checked.
void BattleMenu::PickSkill() {
    PLNODE& unit = *actingUnit;
    const int32_t n = std::clamp(unit.skillCount, 0, UNIT_SKILL_SLOTS);
    const int32_t row = HitTest(skillListX + 6, skillListY + kRowHeight, n * kRowHeight, n, CODE_SKILL_BASE) - CODE_SKILL_BASE;
    // The hit area includes its bottom line: with 3 skills it is 63 px high, and a cursor 63 px
    // down gives row 4, which has no skill behind it.
    if (row < 1 || row > n) return;
    const int32_t skill = unit.skills[row - 1];
    // Points equal to the cost are enough. Nothing is deducted here.
    if (unit.mp < SkillCost(skill)) {
        // Set again because HitTest has cleared it on the way here.
        stickyCode = CODE_SKILLS;  // the list stays open
        Play(S_MPERROR);
        return;
    }
    Play(S_CLICK);
    BlockPartyInput();
    ConsumeLeftClick();
    menuState = MENU_ACTING;
    // The two ways use different actions and different helpers: a spell is prepared at the unit's
    // tile, while a special attack leaves its number in skillCommand and marks its own target
    // tiles.
    if (IsSpell(skill)) {
        if (gMagicEffects != nullptr) gMagicEffects->Prepare(static_cast<int8_t>(skill), unit.col, unit.row);
        unit.action = ACTION_CHOOSE_SPELL_TARGET;
    } else {
        if (gPartyUnitGroup != nullptr) gPartyUnitGroup->skillCommand = static_cast<uint8_t>(skill);
        if (gStageMap != nullptr) gStageMap->InitSkillAttackTile(&unit, static_cast<int8_t>(skill));
        unit.action = ACTION_CHOOSE_TARGET;
    }
}

void BattleMenu::PickItem() {
    if (gPartyUnitGroup == nullptr) return;
    PartyUnitGroup& party = *gPartyUnitGroup;
    // Counted by OpenCommandMenu when the popup opened, the same number that DrawItemList lays its
    // rows out by.
    const int32_t k = party.bagKinds;
    const int32_t row = HitTest(itemListX + 6, itemListY + kRowHeight, k * kRowHeight, k, CODE_ITEM_BASE) - CODE_ITEM_BASE;
    if (row < 1 || row > k) return;
    // The row-th held kind of the bag; a row past the kinds actually held is ignored.
    int32_t slot = -1;
    for (int32_t i = 0, held = 0; i < static_cast<int32_t>(std::size(party.bag)); ++i) {
        // Only filled entries raise the count. With counts 0, 3, 0, 5 and row 2, entry 1 makes it
        // 1 and entry 3 makes it 2, so slot is 3.
        if (party.bag[i] != 0 && ++held == row) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return;
    PLNODE& unit = *actingUnit;
    Play(S_CLICK);
    BlockPartyInput();
    if (gStageMap != nullptr) gStageMap->InitAdjacentTile(unit.col, unit.row, 1);
    unit.action = ACTION_CHOOSE_ITEM_TARGET;
    // Stores the index in the bag, not the row that was clicked. The bag's count is left as it is.
    unit.chosenBagItem = slot;
    ConsumeLeftClick();
    menuState = MENU_ACTING;
}

// Takes the unit back to its tile and facing from before the move and deselects it, so the player
// can choose again. The old mark is removed first, while col and row still name the tile being
// left.
void BattleMenu::UndoMove() {
    PLNODE& unit = *actingUnit;
    // The party mark moves with the unit, so the grid keeps one mark per member.
    MarkOccupied(unit.col, unit.row, -OCCUPY_PARTY);
    PlaceOnTile(unit, unit.undoCol, unit.undoRow, OCCUPY_PARTY);
    unit.facing = unit.savedFacing;
    actingUnit = nullptr;
    if (gPartyUnitGroup != nullptr) gPartyUnitGroup->selected = nullptr;
    menuState = MENU_IDLE;
}

// The previous box is deleted before the pointer is overwritten, which would otherwise leak it.
// The kind is set before the state changes, because Draw runs the box from that state.
void BattleMenu::OpenSaveLoadBox(int8_t state) {
    DeleteSaveLoadScreen(gSaveLoadScreen);
    gSaveLoadScreen = new SaveLoadScreen();
    gSaveLoadScreen->kind = state == MENU_SAVE ? SAVE_SCREEN_SAVE : SAVE_SCREEN_LOAD;
    menuState = state;
}

int8_t BattleMenu::OpenCharInfo() {
    if (gCharInfoScreen == nullptr || gCharInfoScreen->Open() == 0) return BCMD_NONE;
    return BCMD_CHAR_INFO;
}

// Places popup and submenu from the cursor. At x 520 the popup starts at 520, but the submenu
// would start at 586, beyond 574, and goes to 520 - 66 = 454 instead. At x 600 both lie to the
// left, at 534 and 468.
void BattleMenu::OpenSystemMenu() {
    // Otherwise a submenu held open when the menu was last used would show at once.
    stickyCode = 0;
    if (cursorX <= kPopupRightLimit) {
        popupX = cursorX;
        subMenuX = popupX + kPopupWidth;
        if (subMenuX >= kPopupRightLimit) subMenuX = popupX - kPopupWidth;
    } else {
        popupX = cursorX - kPopupWidth;
        subMenuX = popupX - kPopupWidth;
    }
    popupY = cursorY <= kSystemLowLimit ? cursorY : cursorY - kSystemHeight;
    subMenuY = popupY + kSubMenuHeight;
    // With popupY 252 the submenu would start at 379 and end at 506, so it is moved up to 353.
    if (subMenuY + kSubMenuHeight >= 480) subMenuY = kSubMenuLowTop;
    // The anchor is the cursor itself and not the popup's corner, because DrawPopupFrame chooses
    // the direction of growth from it.
    gPopupGrowth = {0.0, cursorX, cursorY, 1};
    menuState = MENU_SYSTEM;
    Play(S_MENU);
}

// A unit that is already acting keeps its place, and the argument is then not used for
// positioning.
void BattleMenu::OpenCommandMenu(LPPLNODE unit) {
    if (actingUnit == nullptr) actingUnit = unit;
    if (actingUnit == nullptr) return;
    const PLNODE& acting = *actingUnit;
    // The sprite's frame width stands for both axes.
    const int32_t w = acting.sprites != nullptr ? acting.sprites->GetFrameWidth(0) : 0;
    const double cameraX = gStageMap != nullptr ? gStageMap->cameraX : 0.0;
    const double cameraY = gStageMap != nullptr ? gStageMap->cameraY : 0.0;
    // The popup starts to the right of the unit and above it. With a frame width of 40, x 300 and
    // cameraX 100, sx is 20 + 300 + 5 - 100 = 225.
    int32_t sx = static_cast<int32_t>(w / 2 + acting.x + 5.0 - cameraX);
    int32_t sy = static_cast<int32_t>(acting.y - (w + 10) - cameraY);
    if (gPartyUnitGroup != nullptr && gPartyUnitGroup->selected == nullptr) gPartyUnitGroup->selected = unit;
    stickyCode = 0;
    // A unit scrolled out of view would otherwise put the popup off the screen.
    sx = std::clamp(sx, 0, 639);
    sy = std::clamp(sy, 0, 479);

    if (sx <= kPopupRightLimit) {
        popupX = sx;
        skillListX = itemListX = popupX + kPopupWidth;
        // Each list changes side by its own width. At popupX 440 both would start at 506: the
        // items fit, since 506 is below 526, but the skills do not, since it is not below 498, and
        // they move to 440 - 142 = 298.
        if (itemListX >= 640 - kItemListWidth) itemListX = popupX - kItemListWidth;
        if (skillListX >= 640 - kSkillListWidth) skillListX = popupX - kSkillListWidth;
    } else {
        popupX = sx - kPopupWidth;
        skillListX = popupX - kSkillListWidth;
        itemListX = popupX - kItemListWidth;
    }
    popupY = sy <= kCommandLowLimit ? sy : sy - kCommandHeight;

    const int32_t n = acting.skillCount;
    skillListY = std::max(popupY + 32, 0);
    // The two extra rows are the header and footer. Eight skills need 10 * 21 = 210 px, so a list
    // starting at 300 is raised to 479 - 210 = 269.
    if ((n + 2) * kRowHeight + skillListY >= 479) skillListY = 479 - (n + 2) * kRowHeight;

    int32_t k = 0;
    if (gPartyUnitGroup != nullptr) {
        for (int32_t count : gPartyUnitGroup->bag) k += count != 0 ? 1 : 0;
        // DrawItemList and PickItem both take their row count from here, so it is counted afresh
        // at each opening.
        gPartyUnitGroup->bagKinds = k;
    }
    itemListY = popupY + 53;
    if ((k + 2) * kRowHeight + itemListY >= 479) itemListY = 479 - (k + 2) * kRowHeight;
    // Runs after the list has been raised, so a long one begins no higher than the top of the
    // screen.
    itemListY = std::max(itemListY, 0);

    gPopupGrowth = {0.0, popupX, popupY, 1};
    menuState = MENU_COMMAND;
    Play(S_MENU);
}

// Gives base + 1 for the first row and 0 for a miss. With popupY 100 the system rows start at 111;
// a cursor at y 160 is 49 px down, 49 / 21 = 2, so the third row answers base + 3. The call may
// also change stickyCode, so it is not a pure query.
int8_t BattleMenu::HitTest(int32_t x, int32_t y, int32_t height, int32_t rows, int8_t base) {
    const int32_t dx = cursorX - x;
    const int32_t dy = cursorY - y;
    // Each popup or list width less 6 px on either side: 142, 114 and 66 become 130, 102 and 54.
    // Callers pass an x already moved in by 6.
    const int32_t width = base == CODE_SKILL_BASE ? 130 : base == CODE_ITEM_BASE ? 102 : 54;
    // No rows gives a height of 0, which avoids the division and lets the test below fail.
    const int32_t rowHeight = rows > 0 ? height / rows : 0;
    int32_t code = 0;
    // Both bounds inclusive: the bottom line gives base + rows + 1, which no caller uses.
    if (rowHeight > 0 && dx >= 0 && dx <= width && dy >= 0 && dy <= height) code = base + 1 + dy / rowHeight;

    // Rows that keep their submenu or list open while the cursor is inside it.
    if (base == CODE_SYSTEM_BASE) {
        if ((code == 0 || code == CODE_SYSTEM_MORE) && stickyCode == CODE_SYSTEM_MORE) code = CODE_SYSTEM_MORE;
        else if (code != 0) stickyCode = 0;
    }
    if (base == CODE_COMMAND_BASE) {
        // When this turns a miss into CODE_SKILLS, the pair of lines for items then sees a
        // different non-zero row and clears stickyCode. A caller that wants the list kept open has
        // to set it again.
        if ((code == 0 || code == CODE_SKILLS) && stickyCode == CODE_SKILLS) code = CODE_SKILLS;
        else if (code != 0) stickyCode = 0;
        if ((code == 0 || code == CODE_ITEMS) && stickyCode == CODE_ITEMS) code = CODE_ITEMS;
        else if (code != 0) stickyCode = 0;
    }
    return static_cast<int8_t>(code);
}
