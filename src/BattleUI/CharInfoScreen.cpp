#include "BattleUI/CharInfoScreen.h"

#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/InputState.h"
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
    if (gPartyUnitGroup != nullptr) partySize = static_cast<int32_t>(gPartyUnitGroup->units.Count());
    currentPage = kPartyPage;
    if (partySize == 0) {
        gBattleCommand = BCMD_NONE;
        return 0;
    }
    return 1;
}

void CharInfoScreen::Update() {
    cursorX = MovedCursor(cursorX, gMouseDX, 0, 635);
    cursorY = MovedCursor(cursorY, gMouseDY, 0, 475);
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
