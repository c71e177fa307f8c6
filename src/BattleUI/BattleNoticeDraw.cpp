// Drawing and ageing the battle notice, by kind.
#include <algorithm>
#include <cstdlib>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "BattleUI/CharInfoScreen.h"
#include "Engine/BitmapText.h"
#include "Engine/FrameClock.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Units/ItemTable.h"

namespace {

// Parts of the notice picture.
constexpr PlatRect kExpPanel = {0, 0, 224, 71};
constexpr PlatRect kItemPanel = {0, 71, 224, 141};
constexpr PlatRect kGoldPanel = {0, 141, 224, 187};
constexpr int32_t kDigitLeft = 119, kDigitTop = 187, kDigitWidth = 10, kDigitHeight = 12;
constexpr int32_t kBarLeft = 0, kBarTop = 233, kBarBottom = 243;
constexpr int32_t kGoldDigits = 6;
constexpr int32_t kLevelUpIcon = 43;

// Without a picture nothing is drawn, but the notice still ages and closes.
void DrawPart(Surface* picture, int32_t x, int32_t y, const PlatRect& rect) {
    if (picture != nullptr) picture->DrawRect(x, y, rect, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
}

void DrawDigit(Surface* picture, int32_t x, int32_t y, int32_t d) {
    const int32_t left = kDigitLeft + kDigitWidth * d;
    DrawPart(picture, x, y, PlatRect{left, kDigitTop, left + kDigitWidth, kDigitTop + kDigitHeight});
}

// Up to six digits, the ones digit at x and each higher one 10 px further left.
void DrawGold(Surface* picture, int32_t value, int32_t y) {
    // Counts the digits to draw: 1234 gives 4, and 0 gives 1. The count stops at six, so 1234567
    // shows its last six digits, 234567.
    int32_t n = 1;
    int64_t power = 10;
    while (n < kGoldDigits && value / power != 0) {
        ++n;
        power *= 10;
    }
    int64_t rest = value;
    for (int32_t i = 0; i < n; ++i) {
        // The remainder of a negative value is negative in C++; the absolute value keeps the cell
        // within the ten digits. For 1234 the 4 lands at x 276 and the 1 at x 246.
        DrawDigit(picture, 276 - kDigitWidth * i, y, static_cast<int32_t>(std::llabs(rest % 10)));
        rest /= 10;
    }
}

// The item's icon from the character screen's sheet (skipped while it has none) and its name.
void DrawItem(int32_t item, int32_t iconX, int32_t iconY, int32_t nameX, int32_t nameY) {
    // Keeps the table lookup in range and also drops the id -1, which stands for no drop.
    if (item < 0 || item >= ITEM_COUNT) return;
    if (Surface* icons = ItemIconSheet()) icons->DrawRect(iconX, iconY, ItemIconCell(item), BLTFAST_WAIT);
    if (ItemTable[item].name != nullptr) DrawString(nameX, nameY, ItemTable[item].name, 0);
}

}  // namespace

// noticeTime is the notice's clock in milliseconds. PostNotice sets it to -500 for the experience
// kinds and to 0 for the others, and setting the kind to NOTICE_NONE ends the notice.
void BattleMenu::DrawNotice() {
    Surface* picture = noticePicture;
    switch (noticeKind) {
    case NOTICE_EXP:
    case NOTICE_EXP_ITEM:
    case NOTICE_EXP_GOLD: {
        // The value rises by a fifth of the frame time, cut to a whole number: a frame of 16 ms
        // adds 3. The sum is made in 64 bits and capped, so it cannot overflow.
        gNoticeShown = static_cast<int32_t>(std::min<int64_t>(gNoticeShown + static_cast<int64_t>(gFrameDelta * 0.2),
                                                              INT32_MAX));
        if (noticeTime < 0) {
            noticeTime += static_cast<int32_t>(gFrameDelta);
            return;
        }
        // The clock moves on only once the value has reached its target or 100, so the times below
        // count from the end of the bar's run. With a target of 60 the value is held at 60; with a
        // target of 130 it is held at 100 after passing 99.
        if (gNoticeShown >= gNoticeTarget || gNoticeShown > 99) {
            noticeTime += static_cast<int32_t>(gFrameDelta);
            gNoticeShown = gNoticeShown >= gNoticeTarget ? gNoticeTarget : 100;
        }
        DrawPart(picture, 208, 68, kExpPanel);
        if (gNoticeGain >= 1 && gNoticeGain <= 9) {
            DrawDigit(picture, 246, 87, gNoticeGain);
        } else if (gNoticeGain >= 10 && gNoticeGain <= 99) {
            DrawDigit(picture, 246, 87, gNoticeGain % 10);
            DrawDigit(picture, 236, 87, gNoticeGain / 10);
        } else {
            // A gain outside 1..99 has no digits to show and closes the notice at once.
            noticeKind = NOTICE_NONE;
            return;
        }
        // A value above 100 fills the bar and no more.
        const int32_t width = static_cast<int32_t>(std::clamp(gNoticeShown, 0, 100) * 1.5);
        // A full bar is 150 px wide; a value of 60 gives 90 px.
        if (width > 0) DrawPart(picture, 261, 114, PlatRect{kBarLeft, kBarTop, kBarLeft + width, kBarBottom});
        if (noticeTime > 500 && noticeKind == NOTICE_EXP_ITEM) {
            DrawPart(picture, 208, 160, kItemPanel);
            DrawItem(gNoticeValue, 233, 178, 295, 200);
        } else if (noticeTime > 500 && noticeKind == NOTICE_EXP_GOLD) {
            DrawPart(picture, 208, 160, kGoldPanel);
            DrawGold(picture, gNoticeValue, 177);
        }
        // Clearing the position afterwards makes the sound and effect come once; otherwise they
        // would repeat each frame until the notice closes. Either coordinate being 0 means no
        // level-up is waiting.
        if (noticeTime > 500 && gNoticeShown >= 100 && gLevelUpX != 0 && gLevelUpY != 0) {
            if (gSoundManager != nullptr) gSoundManager->Play(S_LEVELUP);
            if (gBattleEffects != nullptr) gBattleEffects->SpawnEffect(gLevelUpX, gLevelUpY, kLevelUpIcon, FX_STATUS_UP);
            gLevelUpX = gLevelUpY = 0;
        }
        // Tested last, so a long frame that jumps past both limits still draws the reward and
        // plays the level-up.
        if (noticeTime > 1000) noticeKind = NOTICE_NONE;
        break;
    }
    case NOTICE_ITEM:
    case NOTICE_GOLD:
        noticeTime += static_cast<int32_t>(gFrameDelta);
        if (noticeKind == NOTICE_ITEM) {
            DrawPart(picture, 208, 160, kItemPanel);
            DrawItem(gNoticeValue, 233, 178, 295, 200);
        } else {
            DrawPart(picture, 208, 160, kGoldPanel);
            DrawGold(picture, gNoticeValue, 177);
        }
        if (noticeTime > 1000) noticeKind = NOTICE_NONE;
        break;
    case NOTICE_DROPS:
    case NOTICE_MORE_DROPS:
        // The drops show from the last to the first, then the first again with the gold; the
        // victory sequence closes this notice.
        noticeTime += static_cast<int32_t>(gFrameDelta);
        // gNoticeShown is the index of the drop on display. Three items start it at 2 and it runs
        // down to 0; below 0 comes the closing view, where the first slot may be empty and the
        // gold stands alone.
        if (gNoticeShown < 0) {
            if (gNoticeDrops[0] >= 0) {
                DrawPart(picture, 208, 220, kItemPanel);
                DrawItem(gNoticeDrops[0], 233, 238, 295, 260);
            }
            DrawPart(picture, 208, 307, kGoldPanel);
            DrawGold(picture, gNoticeValue, 324);
        } else if (noticeTime < 1000) {
            DrawPart(picture, 208, 220, kItemPanel);
            // Appended drops can raise the index past the last slot; the test keeps the read
            // inside the array.
            if (gNoticeShown < NOTICE_DROP_SLOTS) DrawItem(gNoticeDrops[gNoticeShown], 233, 238, 295, 260);
            // The last drop passes to the closing view before its second is over, so no pause
            // comes between them. Earlier drops vanish at 1000 ms and the next follows after 1500
            // ms.
            if (gNoticeShown == 0 && noticeTime > 900) gNoticeShown = -1;
        } else if (noticeTime > 1500) {
            gNoticeShown -= 1;
            noticeTime = 0;
        }
        break;
    default:
        break;
    }
}
