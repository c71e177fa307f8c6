#pragma once
// The battle menu: the battle cursor, the turn counter, the menu state machine and the
// per-frame battle command. Its methods live in files by family: construction here
// (BattleMenu.cpp), input and the state machine (BattleMenuInput.cpp), drawing
// (BattleMenuDraw.cpp), the phase end (BattleMenuPhase.cpp), the overview, the unit panels,
// the system boxes and the notices in their own files.
#include <cstdint>

#include "Platform/Video.h"
#include "Stage/BattleCommand.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class Surface;

enum MenuState : int8_t {
    MENU_IDLE = 1,
    MENU_ACTING = 2,
    MENU_SYSTEM = 3,
    MENU_OVERVIEW = 4,
    MENU_UNIT_LIST = 5,
    MENU_COMMAND = 7,
    MENU_PHASE_BANNER = 8,
    MENU_CONDITIONS = 11,
    MENU_SAVE = 17,
    MENU_LOAD = 18,
    MENU_OPTIONS = 19,
    MENU_RESTART = 20,
    MENU_QUIT = 21,
};

// The cell of cursor.kvb drawn for the battle cursor (shape s at x = 32 s).
enum CursorShape : int32_t {
    CURSOR_ARROW = 0,
    CURSOR_MENU = 1,
    CURSOR_COMMAND = 2,
    CURSOR_UP = 3,
    CURSOR_DOWN = 4,   // drawn 30 px higher
    CURSOR_LEFT = 5,
    CURSOR_RIGHT = 6,  // drawn 30 px further left
    CURSOR_WAIT = 7,
};

// What HitTest returns: a popup's base code plus the row number counted from 1; 0 nothing.
enum MenuCode : int8_t {
    CODE_NONE = 0,
    CODE_SYSTEM_BASE = 9,
    CODE_END_TURN = 10,
    CODE_CONDITIONS = 11,
    CODE_CHAR_INFO = 12,
    CODE_OVERVIEW = 13,
    CODE_UNIT_LIST = 14,
    CODE_SYSTEM_MORE = 15,
    CODE_SUBMENU_BASE = 16,
    CODE_SAVE = 17,
    CODE_LOAD = 18,
    CODE_OPTIONS = 19,
    CODE_RESTART = 20,
    CODE_QUIT = 21,
    CODE_COMMAND_BASE = 22,
    CODE_WAIT = 23,
    CODE_ATTACK = 24,
    CODE_SKILLS = 25,
    CODE_ITEMS = 26,
    CODE_SKILL_BASE = 27,
    CODE_ITEM_BASE = 28,
};

// The opening animation of a popup: the width grown so far, the corner it grows from and
// whether it is still growing.
struct PopupGrowth {
    double width;
    int32_t anchorX;
    int32_t anchorY;
    int32_t opening;
};

class BattleMenu {
public:
    BattleMenu();
    ~BattleMenu();
    BattleMenu(const BattleMenu&) = delete;
    BattleMenu& operator=(const BattleMenu&) = delete;

    void Reset();
    // One frame of input; the new gBattleCommand.
    int8_t HandleInput();
    void OpenSystemMenu();
    void OpenCommandMenu(LPPLNODE unit);
    // The MenuCode under the cursor for a column of `rows` equal rows of `height` in all.
    int8_t HitTest(int32_t x, int32_t y, int32_t height, int32_t rows, int8_t base);
    // A party member leaves the field: the menu stops pointing at it, and an open command
    // popup or a running command of it ends.
    void ForgetUnit(LPPLNODE unit);

    // Ends the acting side's phase: the stage-end check, the next phase and, after the
    // enemies, the new turn (BattleMenuPhase.cpp).
    void AdvancePhase();

    // The whole menu layer of one frame, drawn last (BattleMenuDraw.cpp).
    void Draw();
    void DrawPopupFrame(int8_t kind);
    void DrawSystemMenu();
    void DrawCommandMenu();
    void DrawSystemSubMenu();
    void DrawSkillList();
    void DrawItemList();

    // The whole-map overview (BattleMenuOverview.cpp).
    void OpenOverview();
    void DrawOverview();
    // Unit panels and the unit list (BattleMenuPanels.cpp).
    void DrawHoverInfo();
    void DrawEnemyDetail();
    void DrawAllyDetail();
    void DrawUnitList();
    void DrawSmallNumber(int32_t x, int32_t y, int32_t value, uint8_t rightAlign);
    // Notices (BattleNotices.cpp).
    void PostNotice(int8_t kind, int32_t a, int32_t b, int32_t c, int32_t value);
    void DrawNotice();
    // System boxes (BattleMenuBoxes.cpp).
    void DrawConditions();
    void RunSaveLoadBox();
    void RunOptionsBox();
    void RunRestartBox();
    void RunQuitBox();

    Surface* cursorPicture = nullptr;
    Surface* popupPicture = nullptr;
    Surface* bannerPicture = nullptr;
    Surface* skillStrips = nullptr;
    Surface* itemStrips = nullptr;
    int32_t cursorShape = CURSOR_ARROW;
    int32_t cursorX = 300;
    int32_t cursorY = 240;
    int32_t turn = 1;
    uint8_t noticeKind = 0;
    int32_t noticeTime = 0;
    int32_t holdTime = 0;
    int8_t menuState = MENU_IDLE;
    LPPLNODE hoveredAlly = nullptr;
    LPPLNODE clickedAlly = nullptr;
    LPENNODE hoveredEnemy = nullptr;
    LPENNODE clickedEnemy = nullptr;
    int32_t popupX = 0;
    int32_t popupY = 0;
    int32_t subMenuX = 0;
    int32_t subMenuY = 0;
    int32_t skillListX = 0;
    int32_t skillListY = 0;
    int32_t itemListX = 0;
    int32_t itemListY = 0;
    int32_t overviewLeft = 0;
    int32_t overviewTop = 0;
    int32_t overviewWidth = 0;
    int32_t overviewHeight = 0;
    double overviewScale = 0;
    PlatRect destRect = {};
    PlatRect sourceRect = {};
    int8_t stickyCode = 0;
    LPPLNODE actingUnit = nullptr;
    Surface* facePicture = nullptr;
    Surface* unitCardPicture = nullptr;
    Surface* panelPicture = nullptr;
    Surface* noticePicture = nullptr;
    Surface* quitPicture = nullptr;
    Surface* restartPicture = nullptr;
    Surface* optionsPicture = nullptr;
    Surface* conditionPicture = nullptr;

private:
    void HandleIdle();
    void HandleSystemMenu(int8_t& command);
    void HandleCommandMenu();
    void PickSkill();
    void PickItem();
    void UndoMove();
    void HoverUnits();
    // The function keys that went down since the previous frame, as bits in FunctionKeys order.
    uint32_t FunctionKeyPresses();
    void OpenSaveLoadBox(int8_t state);
    // F6 and the system menu's character screen: BCMD_CHAR_INFO only when the screen opened.
    int8_t OpenCharInfo();
    // The quit and restart boxes: Yes sets the game mode, No closes the box.
    void RunYesNoBox(Surface* picture, int32_t yesMode);
    void DrawStrip(Surface* strips, int32_t x, int32_t y, int32_t row, int32_t width, bool lit);

    uint32_t functionKeysDown_ = 0;  // the levels seen by the previous frame
};

// The pixels of a card's HP or MP bar, 100 for a full one: truncate(value / maximum * 100),
// kept within 0..100; none for a maximum of 0 or less.
int32_t BarWidth(int32_t value, int32_t maximum);

extern BattleMenu* gBattleMenu;
extern PopupGrowth gPopupGrowth;
// The last hovered row code of the system or command popup, and of the submenu or the
// skill or item list, for the hover sound; 0 none.
extern int32_t gLastPopupRow;
extern int32_t gLastListRow;
// The hovered button of the open system box (quit and restart: 1 Yes, 2 No; options: the
// region), for the hover sound; 0 none.
extern int32_t gBoxHover;
// The whole-map overview's dot phase (0..8), its frame's brightness and whether that rises.
extern double gOverviewPhase;
extern double gOverviewBrightness;
extern int32_t gOverviewRising;
