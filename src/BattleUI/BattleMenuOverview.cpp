// The whole-map overview. Minimal for now: it opens with its rectangle and scale, draws
// nothing yet, and a right click or Escape closes it (BattleMenuInput.cpp).
#include "BattleUI/BattleMenu.h"
#include "Stage/StageMap.h"

void BattleMenu::OpenOverview() {
    const int32_t w = gStageMap != nullptr ? gStageMap->pixelWidth : 0;
    const int32_t h = gStageMap != nullptr ? gStageMap->pixelHeight : 0;
    if (w <= 0 || h <= 0) return;  // no stage loaded: nothing to show
    if (static_cast<double>(w) / h > 1.3636) {
        overviewWidth = 600;
        overviewHeight = h * 600 / w;
        overviewLeft = 20;
        overviewTop = 240 - overviewHeight / 2;
    } else {
        overviewHeight = 440;
        overviewWidth = w * 440 / h;
        overviewTop = 20;
        overviewLeft = 320 - overviewWidth / 2;
    }
    overviewScale = static_cast<double>(overviewWidth) / w;
    menuState = MENU_OVERVIEW;
}

void BattleMenu::DrawOverview() {}
