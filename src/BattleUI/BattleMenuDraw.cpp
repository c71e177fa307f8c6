// The battle menu's drawing: the open popup with its growing frame, highlighted rows,
// submenu and lists, the phase banner and the battle cursor, on top of the stage frame.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "BattleUI/BattleMenu.h"
#include "Engine/InputState.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageSequence.h"
#include "Stage/TurnPhase.h"
#include "Story/StageScript.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"

namespace {

// Pixels in the source's colour key are skipped, so shapes keep their surroundings transparent,
// and the copy waits for a busy blitter instead of failing.
constexpr uint32_t kKeyed = BLTFAST_SRCCOLORKEY | BLTFAST_WAIT;

// popup.kvb: the popups at x 0..66, their highlighted rows at x 66..132.
constexpr int32_t kPopupWidth = 66;
constexpr int32_t kRowHeight = 21;
constexpr PlatRect kSystemArea = {0, 0, 66, 148};
constexpr PlatRect kCommandArea = {0, 149, 66, 254};
constexpr PlatRect kSubMenuArea = {0, 254, 66, 380};
// The first row lies 11 px down in the system popup and 10 px down in the other two: 149 + 10 =
// 159 and 254 + 10 = 264. The y offsets used for drawing lit rows must match, or a lit row shifts
// against the popup beneath it.
constexpr int32_t kSystemLitTop = 11;
constexpr int32_t kCommandLitTop = 159;
constexpr int32_t kSubMenuLitTop = 264;
// Growth of an opening popup, in pixels of width per millisecond.
constexpr double kGrowthRate = 0.6;

// popup2.kvb: the two banners and the turn digits, all 38 high.
constexpr PlatRect kNewTurnBanner = {0, 0, 136, 38};
constexpr PlatRect kEnemyBanner = {136, 0, 250, 38};
constexpr int32_t kDigitLeft = 250;
constexpr int32_t kDigitWidth = 10;
constexpr int32_t kBannerX = 263;
constexpr int32_t kBannerY = 221;

constexpr int32_t kSkillStripWidth = 142;
constexpr int32_t kItemStripWidth = 114;
// Row numbers in the strip pictures, not pixels: the skill footer lies at y 84 * 21 = 1764, the
// item footer at 21 * 21 = 441.
constexpr int32_t kSkillFooter = 84;
constexpr int32_t kItemFooter = 21;

constexpr int32_t kCursorWidth = 32;
constexpr int32_t kCursorHeight = 36;

void Play(int32_t sound) {
    if (gSoundManager != nullptr) gSoundManager->Play(sound);
}

void DrawLitRow(Surface* picture, int32_t x, int32_t y, int32_t sourceTop) {
    picture->DrawRect(x, y, {kPopupWidth, sourceTop, 2 * kPopupWidth, sourceTop + kRowHeight}, kKeyed);
}

// The hover sound of a popup's rows: once when the cursor comes onto a row from no row. A
// move straight to the next row clears the memory first, so its sound comes a frame later.
void HoverSound(int32_t& last, int32_t code) {
    if (last == 0) {
        last = code;
        Play(S_POINT);
    }
}
// A code of 0 clears the memory too, so leaving a popup and coming back to the same row sounds
// again.
void ForgetHover(int32_t& last, int32_t code) {
    if (last != code || code == 0) last = 0;
}

// The same for the lists, whose every non-zero code counts as a row.
void ListHoverSound(int32_t code) {
    if (gLastListRow == 0 && code != 0) {
        gLastListRow = code;
        Play(S_POINT);
    } else {
        ForgetHover(gLastListRow, code);
    }
}

}  // namespace

// The cursor is drawn last so that it lies on top. Shapes set in the switch replace the one
// HandleInput chose this frame; the boxes and the other states keep it.
void BattleMenu::Draw() {
    bool showCursor = true;
    switch (menuState) {
    case MENU_SYSTEM:
        DrawSystemMenu();
        cursorShape = CURSOR_MENU;
        break;
    case MENU_OVERVIEW:
        DrawOverview();
        cursorShape = CURSOR_MENU;
        showCursor = false;
        break;
    case MENU_UNIT_LIST:
        DrawUnitList();
        cursorShape = CURSOR_MENU;
        break;
    case MENU_COMMAND:
        DrawCommandMenu();
        cursorShape = CURSOR_COMMAND;
        break;
    case MENU_CONDITIONS: DrawConditions(); break;
    case MENU_SAVE:
    case MENU_LOAD: RunSaveLoadBox(); break;
    case MENU_OPTIONS: RunOptionsBox(); break;
    case MENU_RESTART: RunRestartBox(); break;
    case MENU_QUIT: RunQuitBox(); break;
    default: break;
    }

    if ((hoveredAlly != nullptr || hoveredEnemy != nullptr) && clickedEnemy == nullptr && clickedAlly == nullptr)
        DrawHoverInfo();
    if (clickedEnemy != nullptr) DrawEnemyDetail();
    if (clickedAlly != nullptr) DrawAllyDetail();
    if (noticeKind != 0) DrawNotice();

    // Placed after the switch so that the wait cursor wins over a menu's own shape.
    if (gStageScript != nullptr && gStageScript->state == SCRIPT_PRE_BATTLE && gStageScript->battleReady == 0)
        cursorShape = CURSOR_WAIT;

    // HandleInput advances gBannerTime and accepts a click from 500 ms on, so a banner can be
    // dismissed before it is ever drawn.
    if (menuState == MENU_PHASE_BANNER && gBattleCommand != BCMD_CAMERA_GLIDE && gBannerTime > 1000 &&
        gSequenceBusy == 0) {
        if (gTurnPhase == PHASE_ENEMY_BANNER) {
            bannerPicture->DrawRect(kBannerX, kBannerY, kEnemyBanner, kKeyed);
        } else {
            bannerPicture->DrawRect(kBannerX, kBannerY, kNewTurnBanner, kKeyed);
        }
        if (gTurnPhase == PHASE_PARTY_BANNER) {
            // Two digits: a turn of 100 or more shows its last two.
            const int32_t digits[2] = {(turn / 10) % 10, turn % 10};
            for (int i = 0; i < 2; ++i) {
                // Turn 7 gives the digits 0 and 7, cut from x 250 and 320 and drawn at x 303 and
                // 313. The absolute value keeps a negative remainder from pointing left of the
                // digits.
                const int32_t left = kDigitLeft + kDigitWidth * std::abs(digits[i]);
                bannerPicture->DrawRect(303 + kDigitWidth * i, kBannerY, {left, 0, left + kDigitWidth, 38}, kKeyed);
            }
        }
    }

    if (!showCursor) return;
    int32_t x = cursorX;
    int32_t y = cursorY;
    // At the edge these two arrows would be cut away almost whole. Moved back by 30, the right
    // arrow starts at 639 - 30 = 609 and shows 31 of its 32 columns.
    if (cursorShape == CURSOR_RIGHT) x -= 30;
    if (cursorShape == CURSOR_DOWN) y -= 30;
    // Cut at the screen's right and bottom edges, which the fast copy does not clip.
    const int32_t width = x + kCursorWidth > 640 ? 640 - x : kCursorWidth;
    const int32_t height = y + kCursorHeight > 480 ? 480 - y : kCursorHeight;
    // The shape's value is also its column in the picture, so the CURSOR constants must follow the
    // order of the images.
    const int32_t left = kCursorWidth * cursorShape;
    cursorPicture->DrawRect(x, y, {left, 0, left + width, height}, kKeyed);
}

// Advances the opening by one frame's time and draws the popup at that size, so it belongs once in
// a frame. Width and height grow in proportion and are full after about 66 / 0.6 = 110 ms.
void BattleMenu::DrawPopupFrame(int8_t kind) {
    const bool system = kind == CODE_SYSTEM_BASE;
    PopupGrowth& growth = gPopupGrowth;
    growth.width += gFrameDelta * kGrowthRate;

    const PlatRect source = system ? kSystemArea : kCommandArea;
    const int32_t fullHeight = source.bottom - source.top;
    // The 320 here and the 574 below repeat the limits of OpenSystemMenu, so the frame grows
    // towards the place where the rows are. A cursor at y 400 puts popupY at 400 - 148 = 252, and
    // the full frame spans 252 to 400.
    const int32_t lowLimit = system ? 320 : 363;
    const int32_t w = std::min(static_cast<int32_t>(growth.width), kPopupWidth);
    const int32_t h = std::min(static_cast<int32_t>(fullHeight * growth.width / 66.0), fullHeight);

    const int32_t ax = growth.anchorX;
    const int32_t ay = growth.anchorY;
    destRect.left = ax <= 574 ? ax : ax - w;
    destRect.right = ax <= 574 ? ax + w : ax;
    destRect.top = ay <= lowLimit ? ay : ay - h;
    destRect.bottom = ay <= lowLimit ? ay + h : ay;
    sourceRect = source;
    // A scaled copy of the whole popup; nothing while it has no area yet.
    if (w > 0 && h > 0 && popupPicture->GetSurface() != nullptr && lpBuffer != nullptr)
        PlatBlt(lpBuffer, &destRect, popupPicture->GetSurface(), &sourceRect, true);

    // Until this is cleared the popup's rows do not react. growth.width itself goes on rising; the
    // minimums above hold the drawn size.
    if (h == fullHeight && w == kPopupWidth) growth.opening = 0;
}

void BattleMenu::DrawSystemMenu() {
    DrawPopupFrame(CODE_SYSTEM_BASE);
    int32_t code = HitTest(popupX + 6, popupY + 11, 126, 6, CODE_SYSTEM_BASE);
    // HitTest measures the popup at full size, so its answer is dropped while the frame is still
    // smaller.
    if (gPopupGrowth.opening != 0) code = 0;
    if (code >= CODE_END_TURN && code <= CODE_SYSTEM_MORE) {
        const int32_t r = code - CODE_END_TURN;
        DrawLitRow(popupPicture, popupX, popupY + 11 + kRowHeight * r, kSystemLitTop + kRowHeight * r);
        HoverSound(gLastPopupRow, code);
    }
    if (code == CODE_SYSTEM_MORE) {
        // Makes HitTest go on answering this row once the cursor has left the popup for the
        // submenu; otherwise the submenu would close on the way.
        stickyCode = CODE_SYSTEM_MORE;
        DrawSystemSubMenu();
    }
    ForgetHover(gLastPopupRow, code);
}

void BattleMenu::DrawCommandMenu() {
    DrawPopupFrame(CODE_COMMAND_BASE);
    int32_t code = HitTest(popupX + 6, popupY + 11, 84, 4, CODE_COMMAND_BASE);
    if (gPopupGrowth.opening != 0) code = 0;
    if (code >= CODE_WAIT && code <= CODE_ITEMS) {
        const int32_t r = code - CODE_WAIT;
        DrawLitRow(popupPicture, popupX, popupY + 10 + kRowHeight * r, kCommandLitTop + kRowHeight * r);
        HoverSound(gLastPopupRow, code);
    }
    ForgetHover(gLastPopupRow, code);
    if (code == CODE_SKILLS) {
        // HitTest can clear stickyCode even while it answers this row, so it is set again in every
        // frame that shows the list.
        stickyCode = CODE_SKILLS;
        DrawSkillList();
    }
    if (code == CODE_ITEMS) {
        stickyCode = CODE_ITEMS;
        DrawItemList();
    }
}

// Hover memory is kept in gLastListRow, apart from the popup's gLastPopupRow, because the held
// popup row and a submenu row are active together.
void BattleMenu::DrawSystemSubMenu() {
    popupPicture->DrawRect(subMenuX, subMenuY, kSubMenuArea, kKeyed);
    const int32_t code = HitTest(subMenuX + 6, subMenuY + 11, 105, 5, CODE_SUBMENU_BASE);
    if (code >= CODE_SAVE && code <= CODE_QUIT) {
        const int32_t r = code - CODE_SAVE;
        DrawLitRow(popupPicture, subMenuX, subMenuY + 10 + kRowHeight * r, kSubMenuLitTop + kRowHeight * r);
        HoverSound(gLastListRow, code);
    }
    ForgetHover(gLastListRow, code);
}

// Strips are stacked 21 px apart, plain on the left and lit on the right: row 3 of the skill
// strips, lit, is x 142..284, y 63..84.
void BattleMenu::DrawStrip(Surface* strips, int32_t x, int32_t y, int32_t row, int32_t width, bool lit) {
    const int32_t left = lit ? width : 0;
    strips->DrawRect(x, y, {left, kRowHeight * row, left + width, kRowHeight * (row + 1)}, kKeyed);
}

void BattleMenu::DrawSkillList() {
    if (actingUnit == nullptr || actingUnit->skillCount <= 0) return;
    const PLNODE& unit = *actingUnit;
    const int32_t n = std::min(unit.skillCount, UNIT_SKILL_SLOTS);
    const int32_t code = HitTest(skillListX + 6, skillListY + kRowHeight, kRowHeight * n, n, CODE_SKILL_BASE);
    const int32_t hovered = code - CODE_SKILL_BASE;
    int32_t y = skillListY;
    // Strip 0 is the header, 1 to n the skills and n + 1 the footer. The hit area starts one row
    // below the top, so the code minus its base compares directly with i.
    for (int32_t i = 0; i <= n + 1; ++i) {
        const int32_t row = i == 0 ? 0 : i <= n ? unit.skills[i - 1] : kSkillFooter;
        DrawStrip(skillStrips, skillListX, y, row, kSkillStripWidth, i == hovered);
        // A skill number outside MagicTable gets its strip but no cost, which avoids reading past
        // the table.
        if (i >= 1 && i <= n && row >= 0 && row < MAGIC_COUNT)
            DrawSmallNumber(skillListX + 109, y + 5, MagicTable[row].mpCost, 1);
        y += kRowHeight;
    }
    ListHoverSound(code);
}

void BattleMenu::DrawItemList() {
    if (gPartyUnitGroup == nullptr || gPartyUnitGroup->bagKinds <= 0) return;
    const PartyUnitGroup& party = *gPartyUnitGroup;
    const int32_t k = party.bagKinds;
    const int32_t code = HitTest(itemListX + 6, itemListY + kRowHeight, kRowHeight * k, k, CODE_ITEM_BASE);
    // Counted in bag entries: every empty entry passed moves the hovered row one further.
    int32_t hovered = code - CODE_ITEM_BASE;
    int32_t y = itemListY;
    // Strip i shows bag[i - 1]. With counts 0, 3, 0, 5 and the cursor on the second visible row,
    // hovered starts at 2, two empty entries raise it to 4, and the strip of the fourth entry is
    // lit.
    for (int32_t i = 0; i <= kItemFooter; ++i) {
        const bool item = i >= 1 && i < kItemFooter;
        if (item && party.bag[i - 1] == 0) {
            ++hovered;
            // y stays where it is, so the held kinds close up without gaps.
            continue;
        }
        DrawStrip(itemStrips, itemListX, y, i, kItemStripWidth, i == hovered);
        if (item) DrawSmallNumber(itemListX + 81, y + 5, party.bag[i - 1], 1);
        y += kRowHeight;
    }
    ListHoverSound(code);
}
