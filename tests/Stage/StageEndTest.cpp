// The stage-end check with its common rules and the stage rules, the rewards of a won stage
// and the clearing of the map, on a stage in its battle with units placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleUI/BattleNotices.h"
#include "Engine/GameState.h"
#include "Stage/StageEnd.h"
#include "Stage/StageEndRules.h"
#include "Stage/StageInfoTable.h"
#include "Stage/StageSequence.h"
#include "StageBattleFixture.h"
#include "Units/CharacterTable.h"
#include "Units/PartyData.h"

namespace {

// Short name for the case rows. A side whose units are all dying counts as wiped out in the common
// rules, though they are still in their group; the type 11 rule of stage 93 goes the other way and
// still finds a dying unit.
constexpr UnitAction kDying = ACTION_DYING;

// The rows fill this by position, so the field order matters: {50} is an idle unit on tile (1, 1),
// while {50, ACTION_IDLE, 0, 5} must spell out the action to reach column 0, row 5.
struct Unit {
    int32_t type;
    UnitAction action = ACTION_IDLE;
    int32_t col = 1;
    int32_t row = 1;
};

// One battle and its expected outcome, filled by position. The defaults describe a check that
// decides nothing, so an undecided row can stop after its units or after the turn.
struct Case {
    const char* name;
    int32_t stage;
    std::vector<Unit> party, allies, enemies;
    int32_t arrived = 0;
    int32_t turn = 1;
    int8_t kind = 0;  // 0: undecided
    // Compared for victories alone; 30 is also the value that Clear() stores before each row.
    int8_t branch = 30;
    int32_t bonus = 0;
    // Expected gStageOverride; 0 means that no other stage is asked for.
    int32_t next = 0;
};

// Units, commands and results live in globals, so nothing of one battle goes away by itself.
// SetUp() prepares them for a test, and Build() does it again for each row of a table.
class StageEndTest : public stagetest::StageBattleFixture {
protected:
    void SetUp() override {
        StageBattleFixture::SetUp();
        ClearNoticeLog();
        // These two flags make GiveStageRewards and RemoveAllUnits work once. Left set by an
        // earlier test, they would turn the calls under test into no-ops.
        gRewardsGiven = gUnitsRemoved = 0;
    }
    // Empties the map and takes back an earlier decision. Without the second part the next
    // CheckStageEnd would find a decision pending and return at once.
    static void Clear() {
        // Through the groups' removal, which frees what a unit owns.
        for (LPPLNODE u : gPartyUnitGroup->units) gPartyUnitGroup->RemoveUnit(u);
        // Each loop removes the unit it stands on, so the list's iteration has to survive the
        // removal of its current node.
        for (LPPLNODE u : gAllyUnitGroup->units) gAllyUnitGroup->RemoveUnit(u);
        for (LPENNODE u : gEnemyUnitGroup->units) gEnemyUnitGroup->RemoveUnit(u);
        gBattleCommand = BCMD_NONE;
        gScriptBranch = 30;
        gStageBonus = 0;
        gStageOverride = 0;
        gStageEndKind = 0;
        gEndCountdown = 0;
    }
    // Clears first, so that units and results of the row before cannot count towards this one.
    static void Build(const Case& c) {
        Clear();
        gStage = c.stage;
        for (const Unit& u : c.party) Member(u.type, u.col, u.row, u.action);
        for (const Unit& u : c.allies) Ally(u.type, u.col, u.row, u.action);
        for (const Unit& u : c.enemies) Enemy(u.type, u.col, u.row, u.action);
        // Clear() leaves the arrived count and the turn alone. Both are assigned for each row, so
        // the defaults 0 and 1 also overwrite what the previous row had set.
        gAllyUnitGroup->arrivedCount = c.arrived;
        gBattleMenu->turn = c.turn;
    }
};

// All n copies share tile (1, 1); the rows using this depend on how many units there are and what
// they do, not on where they stand.
std::vector<Unit> Several(int32_t type, int n, UnitAction action = ACTION_IDLE) { return std::vector<Unit>(n, Unit{type, action}); }

// Covers the wipe-out rules shared by stages and the rules of single stages, including which one
// prevails when several hold. The rows run on one fixture, so their order carries no meaning.
TEST_F(StageEndTest, CommonAndStageRulesDecideTheOutcome) {
    // Fills a side that has to be standing where the row's rule does not name type 50.
    const Unit idle{50};
    // In stage 20 an enemy side of type 12 alone means the boss is gone, yet with no ally the
    // later losing rule turns that into game over; adding the ally of type 17 makes it a victory.
    // In stage 1, two arrivals with no escort left give branch 31, four arrivals add the bonus,
    // and an escort in the group, even a dying one, keeps the battle open.
    const Case cases[] = {
        {"both sides stand", 10, {idle}, {}, {idle}},
        {"party wiped out", 10, {{50, kDying}}, {}, {idle}, 0, 1, SEQ_GAME_OVER},
        {"enemies wiped out", 10, {idle}, {}, {{50, kDying}}, 0, 1, SEQ_VICTORY},
        {"both fall in one action: victory", 10, {{50, kDying}}, {}, {{50, kDying}}, 0, 1, SEQ_VICTORY},
        {"... with the stage's victory rule", 1, {{50, kDying}}, {{65}}, {{50, kDying}}, 3, 1, SEQ_VICTORY, 30, 1},
        {"stage 38: the party's fall is won", 38, {{50, kDying}}, {}, {idle}, 0, 1, SEQ_VICTORY},
        {"stage 48 likewise", 48, {{50, kDying}}, {}, {idle}, 0, 1, SEQ_VICTORY},
        {"stage 20: the later rule wins", 20, {idle}, {}, {{12}}, 0, 1, SEQ_GAME_OVER},
        {"stage 20: the boss gone, the ally stands", 20, {idle}, {{17}}, {{12}}, 0, 1, SEQ_VICTORY},
        {"stage 93: type 11 gone", 93, {idle}, {}, {{40}}, 0, 1, SEQ_GAME_OVER},
        {"stage 93: types 11 and 40 gone", 93, {idle}, {}, {{12}}, 0, 1, SEQ_VICTORY},
        {"stage 93: a dying type 11 still counts", 93, {idle}, {}, {{11, kDying}, {40}}},
        {"stage 1: the last escort arrived", 1, {idle}, {}, {idle}, 2, 1, SEQ_VICTORY, 31},
        {"stage 1: all four arrived", 1, {idle}, {}, {idle}, 4, 1, SEQ_VICTORY, 31, 1},
        {"stage 1: the escort died, none arrived", 1, {idle}, {}, {idle}, 0, 1, SEQ_GAME_OVER},
        {"stage 1: an escort still walks", 1, {idle}, {{66, kDying}}, {idle}},
        {"stage 4: eight allies stand", 4, {idle}, Several(42, 8), {{42, kDying}}, 0, 1, SEQ_VICTORY, 31, 1},
        {"stage 4: seven stand", 4, {idle}, [] {
             // The group holds eight allies, but the dying one is not counted. Seven are left,
             // which costs branch 31 and the bonus and sends the story to stage 7.
             auto a = Several(42, 7);
             a.push_back({42, kDying});
             return a;
         }(), {{42, kDying}}, 0, 1, SEQ_VICTORY, 30, 0, 7},
        {"stage 88: type 32 idle", 88, {idle}, {{32}}, {}, 0, 1, SEQ_VICTORY, 30},
        {"stage 88: type 32 busy", 88, {idle}, {{32, ACTION_WALK}}, {}, 0, 1, SEQ_VICTORY, 31, 0, 90},
        {"stage 43: eight members, type 3 idle", 43, [] {
             // Seven members of type 50 and an idle one of type 3 make the eight that earn the
             // bonus. In the next row type 3 is attacking, which gives branch 31 and stage 45
             // instead.
             auto p = Several(50, 7);
             p.push_back({3});
             return p;
         }(), {}, {{12}}, 0, 1, SEQ_VICTORY, 30, 1},
        {"stage 43: type 3 acting", 43, {{3, ACTION_ATTACK}}, {}, {{12}}, 0, 1, SEQ_VICTORY, 31, 0, 45},
        {"stage 21: turn 12", 21, {idle}, {}, {idle}, 0, 12},
        {"stage 21: turn 13", 21, {idle}, {}, {idle}, 0, 13, SEQ_GAME_OVER},
        {"stage 7: turn 16 after the boss", 7, {idle}, {{29}}, {{12}}, 0, 16, SEQ_VICTORY, 31},
        {"stage 2: a member at the west edge", 2, {{50, ACTION_IDLE, 0, 5}}, {}, {{26}}, 0, 1, SEQ_VICTORY, 31},
        {"stage 2: one row too low", 2, {{50, ACTION_IDLE, 0, 11}}, {}, {{26}}},
        {"stage 36: the marked row", 36, {{50, ACTION_IDLE, 9, 14}}, {}, {idle}, 0, 1, SEQ_VICTORY, 31, 0, 39},
        {"stage 69: the south row", 69, {{50, ACTION_IDLE, 4, 19}}, {}, {idle}, 0, 1, SEQ_VICTORY, 31},
        {"stage 69: the west column", 69, {{50, ACTION_IDLE, 0, 30}}, {}, {idle}, 0, 1, SEQ_VICTORY, 31},
        {"stage 17: no member of type 6", 17, {idle}, {}, {idle}, 0, 1, SEQ_GAME_OVER},
        {"stage 95: no rules past 94", 95, {idle}, {}, {idle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c);
        // The return value says just that something was decided; victory or defeat is read from
        // gStageEndKind.
        EXPECT_EQ(CheckStageEnd(), c.kind != 0);
        EXPECT_EQ(gStageEndKind, c.kind);
        // A defeat row makes no statement about the branch, so its default of 30 is not compared.
        if (c.kind == SEQ_VICTORY) {
            EXPECT_EQ(gScriptBranch, c.branch);
        }
        // Checked for undecided and lost battles too, where both values have to stay 0.
        EXPECT_EQ(gStageBonus, c.bonus);
        EXPECT_EQ(gStageOverride, c.next);
        EXPECT_EQ(gBattleCommand, c.kind != 0 ? BCMD_STAGE_SEQUENCE : BCMD_NONE);
    }
    Clear();
}

// Plants leftovers of a player's turn in the menu and on the map, then expects the decision to
// wipe them, since the sequence takes over from the battle.
TEST_F(StageEndTest, ADecisionHandsTheFrameToTheSequenceAndLaterChecksWait) {
    // One member standing and one enemy dying is the smallest battle that the common rules call
    // won.
    PLNODE* member = Member(50);
    ENNODE* enemy = Enemy(50, 5, 5, ACT_DYING);
    // From here to the range flags, values differ from the expected ones, so a reset that is left
    // out shows up.
    gTurnPhase = PHASE_ENEMY;
    gBattleMenu->menuState = MENU_COMMAND;
    gBattleMenu->hoveredAlly = gBattleMenu->clickedAlly = member;
    gBattleMenu->hoveredEnemy = gBattleMenu->clickedEnemy = enemy;
    gStageMap->rangeType = 1;
    gStageMap->showRange = 1;
    ASSERT_TRUE(CheckStageEnd());
    // Milliseconds until the sequence starts: at 16 ms a frame, 125 frames.
    EXPECT_EQ(gEndCountdown, 2000);
    EXPECT_EQ(gTurnPhase, PHASE_PARTY);
    EXPECT_EQ(gBattleMenu->menuState, MENU_IDLE);
    EXPECT_EQ(gBattleMenu->hoveredAlly, nullptr);
    EXPECT_EQ(gBattleMenu->clickedAlly, nullptr);
    EXPECT_EQ(gBattleMenu->hoveredEnemy, nullptr);
    EXPECT_EQ(gBattleMenu->clickedEnemy, nullptr);
    EXPECT_EQ(gStageMap->rangeType, 0);
    EXPECT_EQ(gStageMap->showRange, 0);
    EXPECT_TRUE(env.TraceHas(" stage-end victory 30\n"));

    // Pending: the next check returns at once, even when the party has fallen meanwhile.
    member->action = ACTION_DYING;
    EXPECT_FALSE(CheckStageEnd());
    EXPECT_EQ(gStageEndKind, SEQ_VICTORY);

    // Outside the battle nothing is checked.
    gBattleCommand = BCMD_NONE;
    // The command is cleared as well, so the refusal below cannot come from a stage sequence still
    // being set.
    gStageScript->state = SCRIPT_RUN;
    EXPECT_FALSE(CheckStageEnd());
    Clear();
}

// Stage 1 with branch 30 and the bonus pays two rows: gold goes from 1000 over 1700 to 2500, and
// item 2, part of both rows, from 1 to 3. Branch 31 pays the alternative row instead. Stage 105
// names item 0 three times, so its count rises from 1 to 4.
TEST_F(StageEndTest, RewardsPayTheBranchAndBonusRowsOnce) {
    struct RewardCase {
        int32_t stage;
        int8_t branch;
        int32_t bonus;
        // The expected log in order: the notice kind, three item ids with -1 for an empty slot,
        // and the gold.
        std::vector<NoticeRecord> notices;
        int32_t bag[5];  // counts of items 0, 2, 3, 4, 19 afterwards (all 1 before)
    };
    const RewardCase cases[] = {
        {1, 30, 0, {{NOTICE_DROPS, 4, 2, 0, 700}}, {2, 2, 1, 2, 1}},
        {1, 30, 1, {{NOTICE_DROPS, 4, 2, 0, 700}, {NOTICE_MORE_DROPS, 19, 2, -1, 800}}, {2, 3, 1, 2, 2}},
        {1, 31, 0, {{NOTICE_DROPS, 3, 0, 0, 400}}, {3, 1, 2, 1, 1}},
        {105, 30, 0, {{NOTICE_DROPS, 0, 0, 0, 0}}, {4, 1, 1, 1, 1}},  // 0 gold still opens it
    };
    for (const RewardCase& c : cases) {
        // Folds the three keys into one number, such as 161 for stage 1, branch 30 with the bonus.
        SCOPED_TRACE(c.stage * 100 + c.branch * 2 + c.bonus);
        ClearNoticeLog();
        // Reopens the payment, which the row before has closed.
        gRewardsGiven = 0;
        gStage = c.stage;
        gScriptBranch = c.branch;
        gStageBonus = c.bonus;
        gGold = 1000;
        for (int32_t& n : gPartyUnitGroup->bag) n = 1;
        GiveStageRewards();
        GiveStageRewards();  // a second call does nothing
        // Also proves the second call silent, as it would have logged its notices again.
        ASSERT_EQ(gNoticeLogCount, static_cast<int32_t>(c.notices.size()));
        int32_t gold = 1000;
        for (size_t i = 0; i < c.notices.size(); ++i) {
            const NoticeRecord& want = c.notices[i];
            const NoticeRecord& got = gNoticeLog[i];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ((std::vector<int32_t>{got.a, got.b, got.c, got.value}),
                      (std::vector<int32_t>{want.a, want.b, want.c, want.value}));
            gold += want.value;
        }
        EXPECT_EQ(gGold, gold);
        // With two notices the menu is left on the later one, the bonus.
        EXPECT_EQ(gBattleMenu->noticeKind, c.notices.back().kind);
        const int ids[5] = {0, 2, 3, 4, 19};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(gPartyUnitGroup->bag[ids[i]], c.bag[i]) << "item " << ids[i];
            // The test never sets ItemBag itself, so equal counts show that whole counts are
            // carried over, not just the gains.
            EXPECT_EQ(ItemBag[ids[i]], c.bag[i]) << "the bag is copied into the party's";
        }
        EXPECT_EQ(gPartyUnitGroup->bag[1], 1) << "-1 adds nothing";
    }
}

// Runs the check and the payment in their real order: GiveStageRewards reads the branch that
// CheckStageEnd has stored.
TEST_F(StageEndTest, StageFourWithSevenAlliesPaysTheDefaultRowAndJumpsToSix) {
    gStage = 4;
    Member(50);
    for (int i = 0; i < 7; ++i) Ally(42, i, 3);
    ASSERT_TRUE(CheckStageEnd());
    EXPECT_EQ(gScriptBranch, 30);
    EXPECT_EQ(gStageOverride, 7);
    ClearNoticeLog();
    GiveStageRewards();
    ASSERT_EQ(gNoticeLogCount, 1);
    // Taken from the table, so this proves which row is paid and leaves the amounts to the table's
    // own test.
    const StageReward& a = StageInfoTable[4].rewardA;
    EXPECT_EQ(gNoticeLog[0].a, a.items[0]);
    EXPECT_EQ(gNoticeLog[0].value, a.gold);
    // The payment moves gStage itself, to one below the override of 7.
    EXPECT_EQ(gStage, 6);
    Clear();
}

// A jump depends on the outcome as well as the stage: 33 moves to 35 on branch 30 but stays on 31,
// and 81 moves to 82 only without the bonus.
TEST_F(StageEndTest, StoryJumpsAndJoiningMembers) {
    struct Jump {
        int32_t stage;
        int8_t branch;
        int32_t bonus;
        int32_t after;
    } jumps[] = {{4, 31, 1, 4}, {33, 30, 0, 35}, {33, 31, 0, 33}, {40, 30, 0, 41}, {81, 30, 0, 82}, {81, 30, 1, 81}, {10, 30, 0, 10}};
    for (const Jump& j : jumps) {
        gRewardsGiven = 0;
        gStage = j.stage;
        gScriptBranch = j.branch;
        gStageBonus = j.bonus;
        GiveStageRewards();
        EXPECT_EQ(gStage, j.after) << j.stage;
    }

    // After stage 62 the members of types 2 and 9 join and are written into the roster.
    InitPartyRoster();
    // Marked as absent first, so that the 1 found later must come from the payment.
    for (int type : {2, 9}) PartyRoster[RosterSlotOfType(type)].joined = 0;
    PLNODE* member = Member(50);
    member->level = 7;
    gRewardsGiven = 0;
    gStage = 62;
    GiveStageRewards();
    ASSERT_EQ(gPartyUnitGroup->units.Count(), 3u);
    std::vector<int> types;
    for (LPPLNODE u : gPartyUnitGroup->units) types.push_back(u->type);
    // Sorted because the order in which the two join is not part of the check.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{2, 9, 50}));
    for (int type : {2, 9}) EXPECT_EQ(PartyRoster[RosterSlotOfType(type)].joined, 1) << type;
    // Occupancy is added to the cell's own value, not set as a flag, so two units on one tile
    // count twice and each has to be taken off again.
    EXPECT_EQ(gStageMap->mapGrid[0][0], 1 + 2 * OCCUPY_PARTY) << "both stand on tile (0, 0)";
    Clear();
}

// Removal must subtract what each unit added, leaving 1 on open tiles and 0 on the wall. Setting
// cells to 1 instead would open the wall under the second member.
TEST_F(StageEndTest, RemoveAllUnitsClearsTheGridOnce) {
    Member(50, 1, 1);
    Member(51, 16, 19);  // the last tile is a wall: 0 + 20
    Ally(42, 2, 2);
    Enemy(12, 5, 5);
    Enemy(13, 6, 5);
    auto* stray = new PLNODE();  // a unit whose tile lies off the grid changes no cell
    stray->col = 99;
    stray->row = -3;
    // Pushed straight into the list, as there is no cell for it to occupy.
    gAllyUnitGroup->units.PushBack(stray);
    RemoveAllUnits();
    EXPECT_TRUE(gPartyUnitGroup->units.Empty());
    EXPECT_TRUE(gAllyUnitGroup->units.Empty());
    EXPECT_TRUE(gEnemyUnitGroup->units.Empty());
    for (int32_t row = 0; row < gStageMap->rows; ++row)
        for (int32_t col = 0; col < gStageMap->cols; ++col)
            ASSERT_EQ(gStageMap->mapGrid[row][col], col == gStageMap->cols - 1 && row == gStageMap->rows - 1 ? 0 : 1)
                << col << "," << row;
    Member(50, 3, 3);
    RemoveAllUnits();  // the second call in a sequence does nothing
    EXPECT_EQ(gPartyUnitGroup->units.Count(), 1u);
    // RemoveAllUnits is spent by now, so the last member has to go through the groups.
    Clear();
}

// The stage rows: a battle exactly on the listed stages, condition ids in range, rewards in
// range, and the alternative and bonus rows filled exactly where a rule can pay them.
TEST(StageInfoTableTest, RowsAgreeWithTheStageListAndTheRules) {
    const std::vector<int32_t> battles = {1,  2,  3,  4,  6,  7,  8,  10, 12, 14, 15, 17, 18, 20, 21, 22, 24, 25,
                                          27, 28, 29, 31, 32, 33, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45, 47, 48,
                                          51, 52, 54, 56, 58, 59, 60, 61, 62, 64, 65, 67, 68, 69, 70, 72, 74, 75,
                                          78, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 97, 105};
    // Guards the list above against a number lost or doubled in editing.
    ASSERT_EQ(battles.size(), 72u);
    // Independent of the rule tables: the stages whose rules can give branch 31 or a bonus.
    const std::vector<int32_t> branchB = {1, 2, 4, 7, 22, 36, 43, 52, 65, 69, 80, 88};
    const std::vector<int32_t> bonus = {1, 3, 4, 7, 8, 12, 18, 20, 28, 31, 33, 39, 43, 44, 81, 83};
    const auto has = [](const std::vector<int32_t>& v, int32_t s) { return std::find(v.begin(), v.end(), s) != v.end(); };
    const auto empty = [](const StageReward& r) {
        return r.items[0] == -1 && r.items[1] == -1 && r.items[2] == -1 && r.gold == -1;
    };
    // Slots may be -1 here, but gold may not, so a row is never both paid and empty. A half-filled
    // row is neither, which is why both are tested below.
    const auto paid = [](const StageReward& r) {
        for (int32_t item : r.items)
            if (item < -1 || item > 19) return false;
        return r.gold >= 0 && r.gold <= 21000;
    };
    for (int32_t s = 0; s < STAGE_INFO_ROWS; ++s) {
        SCOPED_TRACE(s);
        const StageInfo& row = StageInfoTable[s];
        if (!has(battles, s)) {
            // A zero first win condition marks a stage without a battle.
            EXPECT_EQ(row.win1, 0);
            continue;
        }
        ASSERT_NE(row.win1, 0);
        // Its condition ids are all 1 and its rewards all 0, which the general checks would
        // reject; it is compared by itself at the end.
        if (s == 105) continue;
        for (int32_t id : {row.win1, row.lose1}) EXPECT_TRUE(id >= 1 && id <= 45);
        // The second conditions are optional, with 0 for none.
        for (int32_t id : {row.win2, row.lose2}) EXPECT_TRUE(id >= 0 && id <= 45);
        EXPECT_EQ(row.lose1, 21);
        EXPECT_TRUE(paid(row.rewardA));
        EXPECT_EQ(paid(row.rewardB), has(branchB, s));
        EXPECT_EQ(empty(row.rewardB), !has(branchB, s));
        EXPECT_EQ(paid(row.bonus), has(bonus, s));
        EXPECT_EQ(empty(row.bonus), !has(bonus, s));
    }
    // Spelled out in full because the reward test relies on these same amounts.
    const StageInfo& one = StageInfoTable[1];
    EXPECT_EQ((std::vector<int32_t>{one.win1, one.win2, one.lose1, one.lose2, one.rewardA.items[0], one.rewardA.items[1],
                                    one.rewardA.items[2], one.rewardA.gold, one.rewardB.items[0], one.rewardB.items[1],
                                    one.rewardB.items[2], one.rewardB.gold, one.bonus.items[0], one.bonus.items[1],
                                    one.bonus.items[2], one.bonus.gold}),
              (std::vector<int32_t>{1, 2, 21, 22, 4, 2, 0, 700, 3, 0, 0, 400, 19, 2, -1, 800}));
    const StageInfo& last = StageInfoTable[105];
    EXPECT_EQ((std::vector<int32_t>{last.win1, last.win2, last.lose1, last.lose2, last.rewardA.gold, last.rewardB.gold,
                                    last.bonus.gold, last.rewardA.items[0], last.bonus.items[2]}),
              (std::vector<int32_t>{1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

}  // namespace
