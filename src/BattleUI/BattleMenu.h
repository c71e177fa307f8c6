#pragma once
// The battle menu: the battle cursor, the turn counter, the menu state and the per-frame
// battle command. Minimal for now: it moves the cursor and turns the screen edges and the
// arrow keys into scroll commands.
#include <cstdint>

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

class BattleMenu {
public:
    BattleMenu();
    ~BattleMenu();
    BattleMenu(const BattleMenu&) = delete;
    BattleMenu& operator=(const BattleMenu&) = delete;

    // The new gBattleCommand of this frame.
    int8_t HandleInput();
    void Draw();
    void Reset();
    // Ends the acting side's phase: the stage-end check, the next phase and, after the
    // enemies, the new turn (BattleMenuPhase.cpp).
    void AdvancePhase();
    // Opens or extends a notice (experience, finds, stage rewards).
    void PostNotice(int8_t kind, int32_t a, int32_t b, int32_t c, int32_t value);
    // Draws and ages the open notice (BattleNoticeDraw.cpp).
    void DrawNotice();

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
    LPPLNODE actingUnit = nullptr;
    Surface* noticePicture = nullptr;  // ".\Common\Spr\msgbox.kvb"
};

extern BattleMenu* gBattleMenu;
// The grown size of the opening popup.
extern double gPopupGrowth;
