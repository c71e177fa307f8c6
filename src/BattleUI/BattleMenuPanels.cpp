// The unit panels, the unit list and the small digits of the cards and lists. Minimal for
// now: only the digits are drawn; a right click or Escape closes the unit list.
#include "BattleUI/BattleMenu.h"
#include "Engine/Surface.h"

namespace {

// cinfobox.kvb: 9x10 digits at x 100 + 9 d and the glyph of values from 10000, in the band
// below the cards.
constexpr int32_t kDigitTop = 79;
constexpr int32_t kDigitWidth = 9;
constexpr int32_t kDigitHeight = 10;
constexpr int32_t kDigitLeft = 100;
constexpr int32_t kDigitStep = 7;  // cells overlap by 2 px
constexpr PlatRect kLargeValue = {348, 79, 370, 89};

}  // namespace

void BattleMenu::DrawSmallNumber(int32_t x, int32_t y, int32_t value, uint8_t rightAlign) {
    if (value >= 10000) {
        unitCardPicture->DrawRect(x, y, kLargeValue, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
        return;
    }
    const int32_t n = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    if (rightAlign != 0) x += (4 - n) * kDigitStep;
    int32_t divisor = 1;
    for (int32_t i = 1; i < n; ++i) divisor *= 10;
    for (; divisor > 0; divisor /= 10, x += kDigitStep) {
        const int32_t left = kDigitLeft + kDigitWidth * (value / divisor % 10);
        unitCardPicture->DrawRect(x, y, {left, kDigitTop, left + kDigitWidth, kDigitTop + kDigitHeight},
                                  BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    }
}

void BattleMenu::DrawHoverInfo() {}

void BattleMenu::DrawEnemyDetail() {}

void BattleMenu::DrawAllyDetail() {}

void BattleMenu::DrawUnitList() {}
