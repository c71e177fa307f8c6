#include "BattleUI/CharInfoScreen.h"

#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/AppShell.h"
#include "Units/PartyUnitGroup.h"

CharInfoScreen* gCharInfoScreen = nullptr;
int32_t gInfoBlinkTimer = 0;

namespace {

constexpr uint8_t kPartyPage = 1;
constexpr uint8_t kExitPage = 6;

}  // namespace

CharInfoScreen::CharInfoScreen() = default;
CharInfoScreen::~CharInfoScreen() = default;

int CharInfoScreen::Open() {
    gBattleCommand = BCMD_CHAR_INFO;
    if (gBattleMenu != nullptr) {
        cursorX = gBattleMenu->cursorX;
        cursorY = gBattleMenu->cursorY;
    }
    partySize = 0;
    if (gPartyUnitGroup != nullptr) {
        const LPPLNODE head = gPartyUnitGroup->units;
        for (LPPLNODE unit = head->next; unit != head; unit = unit->next) ++partySize;
    }
    currentPage = kPartyPage;
    if (partySize == 0) {
        gBattleCommand = BCMD_NONE;
        return 0;
    }
    return 1;
}

void CharInfoScreen::Update() {
    cursorX = std::clamp(cursorX + gMouseDX, 0, 635);
    cursorY = std::clamp(cursorY + gMouseDY, 0, 475);
    // The exit button lies below and right of the tab column.
    if (LeftClicked() && cursorX > 334 && cursorY > 417) currentPage = kExitPage;
    if (currentPage != kExitPage && IsKeyDown(KEY_ESCAPE) == 0) return;
    if (gBattleCommand < BCMD_STAGE_SEQUENCE) gBattleCommand = BCMD_NONE;
    if (gBattleMenu != nullptr) {
        gBattleMenu->cursorX = std::min(cursorX, 609);
        gBattleMenu->cursorY = std::min(cursorY, 449);
    }
}

void CharInfoScreen::Draw() {}
