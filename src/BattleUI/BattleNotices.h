#pragma once
// Battle notices: what BattleMenu::PostNotice was asked to show, and the level-up icon position.
#include <cstdint>

// Map position of the level-up effect, set by the reward rules when a unit levels up; 0 none.
extern int32_t gLevelUpX;
extern int32_t gLevelUpY;

// The kinds of BattleMenu::PostNotice.
enum NoticeKind : int8_t {
    NOTICE_NONE = 0,
    NOTICE_EXP = 1,
    NOTICE_EXP_ITEM = 2,
    NOTICE_EXP_GOLD = 3,
    NOTICE_DROPS = 4,
    NOTICE_ITEM = 5,
    NOTICE_GOLD = 6,
    NOTICE_MORE_DROPS = 7,
};

// One PostNotice call. The latest calls are kept (newest last) so that the rules which post
// notices can be checked without drawing them.
struct NoticeRecord {
    int8_t kind;
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t value;
};

constexpr int NOTICE_LOG_SIZE = 16;
extern NoticeRecord gNoticeLog[NOTICE_LOG_SIZE];
extern int32_t gNoticeLogCount;  // calls recorded, at most NOTICE_LOG_SIZE

void ClearNoticeLog();
