#pragma once
// Battle notices: the message box of experience, finds and stage rewards. BattleMenu::PostNotice
// opens or extends it (and pays the stage drops into the party's bag and purse);
// BattleMenu::DrawNotice draws and ages it every frame while the menu's noticeKind is not 0.
#include <cstdint>

enum NoticeKind : int8_t {
    NOTICE_NONE = 0,
    NOTICE_EXP = 1,          // experience bar (a old experience, b gain)
    NOTICE_EXP_ITEM = 2,     // experience bar, then the dropped item c
    NOTICE_EXP_GOLD = 3,     // experience bar, then the gold c
    NOTICE_DROPS = 4,        // the stage drops a, b, c one by one, then the first with the gold
    NOTICE_ITEM = 5,         // an item found (value)
    NOTICE_GOLD = 6,         // gold found (value)
    NOTICE_MORE_DROPS = 7,   // three more drops appended to an open drops notice
};

inline constexpr int NOTICE_DROP_SLOTS = 6;
extern int32_t gNoticeDrops[NOTICE_DROP_SLOTS];  // stage drop item ids, -1 none
// Experience kinds: the value the bar shows; drop kinds: the drop on display, -1 the closing view.
extern int32_t gNoticeShown;
extern int32_t gNoticeTarget;  // experience the bar counts to
extern int32_t gNoticeGain;    // experience gained, 1..99
extern int32_t gNoticeValue;   // item id (kinds 2, 5) or gold (kinds 3, 4, 6, 7)

// Map position of the level-up effect, set by the reward rules when a unit levels up; 0 none.
extern int32_t gLevelUpX;
extern int32_t gLevelUpY;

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
