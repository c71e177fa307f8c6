// Opening and extending a battle notice; the stage drops go into the bag and the purse here.
#include "BattleUI/BattleNotices.h"

#include "BattleUI/BattleMenu.h"
#include "Units/CombatAccess.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

int32_t gNoticeDrops[NOTICE_DROP_SLOTS] = {-1, -1, -1, -1, -1, -1};
int32_t gNoticeShown = 0;
int32_t gNoticeTarget = 0;
int32_t gNoticeGain = 0;
int32_t gNoticeValue = 0;
int32_t gLevelUpX = 0;
int32_t gLevelUpY = 0;
NoticeRecord gNoticeLog[NOTICE_LOG_SIZE] = {};
int32_t gNoticeLogCount = 0;

void ClearNoticeLog() { gNoticeLogCount = 0; }

namespace {

constexpr int32_t kExpLeadInMs = -500;
constexpr int32_t kMaxGain = 99;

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

// Stores three drops from index first on (only the slots that exist) and pays them; the
// number of leading drops that are items.
int32_t StoreDrops(int32_t first, int32_t a, int32_t b, int32_t c) {
    const int32_t ids[3] = {a, b, c};
    int32_t leading = 0;
    bool counting = true;
    for (int i = 0; i < 3; ++i) {
        const int32_t slot = first + i;
        if (slot >= 0 && slot < NOTICE_DROP_SLOTS) gNoticeDrops[slot] = ids[i];
        AddDropToBag(ids[i]);
        counting = counting && ids[i] >= 0;
        if (counting) ++leading;
    }
    return leading;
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
    case NOTICE_EXP:
    case NOTICE_EXP_ITEM:
    case NOTICE_EXP_GOLD: {
        // Gains add up only while the open notice is itself an experience notice.
        const bool adding = noticeKind >= NOTICE_EXP && noticeKind <= NOTICE_EXP_GOLD;
        gNoticeShown = a;
        gNoticeGain = adding ? combat::AddClamped(gNoticeGain, b) : b;
        gNoticeTarget = combat::AddClamped(a, b);
        gNoticeValue = c;
        noticeTime = kExpLeadInMs;
        noticeKind = static_cast<uint8_t>(kind);
        if (gNoticeGain <= 0) noticeKind = NOTICE_NONE;
        if (gNoticeGain >= 100) gNoticeGain = kMaxGain;
        break;
    }
    case NOTICE_DROPS:
        gNoticeShown = StoreDrops(0, a, b, c) - 1;
        gNoticeValue = value;
        gGold = combat::AddClamped(gGold, value);
        noticeKind = NOTICE_DROPS;
        break;
    case NOTICE_ITEM:
    case NOTICE_GOLD:
        noticeKind = static_cast<uint8_t>(kind);
        gNoticeValue = value;
        break;
    case NOTICE_MORE_DROPS: {
        const int32_t k = gNoticeShown;
        gNoticeShown = k + StoreDrops(k + 1, a, b, c);
        gNoticeValue = combat::AddClamped(gNoticeValue, value);
        gGold = combat::AddClamped(gGold, value);
        noticeKind = NOTICE_MORE_DROPS;
        break;
    }
    default:
        break;
    }
}
