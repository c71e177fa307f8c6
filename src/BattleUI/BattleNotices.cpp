// The battle notice, minimal: PostNotice opens the notice, applies the stage rewards to the
// party and records the call; drawing the box is not done yet.
#include "BattleUI/BattleNotices.h"

#include "BattleUI/BattleMenu.h"
#include "Units/CombatAccess.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

int32_t gLevelUpX = 0;
int32_t gLevelUpY = 0;
NoticeRecord gNoticeLog[NOTICE_LOG_SIZE] = {};
int32_t gNoticeLogCount = 0;

void ClearNoticeLog() { gNoticeLogCount = 0; }

namespace {

void Record(const NoticeRecord& notice) {
    if (gNoticeLogCount == NOTICE_LOG_SIZE) {
        for (int i = 1; i < NOTICE_LOG_SIZE; ++i) gNoticeLog[i - 1] = gNoticeLog[i];
        --gNoticeLogCount;
    }
    gNoticeLog[gNoticeLogCount++] = notice;
}

// A stage drop counts into the bag; ids that are no consumable have no bag entry.
void AddDropToBag(int32_t item) {
    if (gPartyUnitGroup == nullptr || item < 0 || item >= BAG_ITEMS) return;
    ++gPartyUnitGroup->bag[item];
}

}  // namespace

void BattleMenu::PostNotice(int8_t kind, int32_t a, int32_t b, int32_t c, int32_t value) {
    Record({kind, a, b, c, value});
    noticeTime = 0;
    hoveredAlly = nullptr;
    clickedAlly = nullptr;
    hoveredEnemy = nullptr;
    clickedEnemy = nullptr;
    switch (kind) {
    case 1:
    case 2:
    case 3:
        noticeTime = -500;
        noticeKind = b > 0 ? kind : 0;  // a gain of 0 or less shows nothing
        break;
    case 4:
    case 7:
        AddDropToBag(a);
        AddDropToBag(b);
        AddDropToBag(c);
        gGold = combat::AddClamped(gGold, value);
        noticeKind = kind;
        break;
    case 5:
    case 6:
        noticeKind = kind;
        break;
    default:
        break;
    }
}

void BattleMenu::DrawNotice() {}
