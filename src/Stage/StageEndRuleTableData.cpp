/*
 * Holds the two rule tables that CheckStageEnd runs through ApplyRules, written with constexpr
 * helpers for the common conditions and endings. VictoryRuleTable is read once every enemy is down
 * and supplies branch, bonus and next stage; StageRuleTable is read while both sides stand and can
 * end the battle itself. The last matching row of a stage gives the outcome, so row order within a
 * stage is part of the rules.
 */
#include "Stage/StageEndRules.h"
#include "Stage/StageSequence.h"

namespace {

constexpr StageCondition Count(StageCount count, int32_t type, int32_t min, int32_t max) {
    return {count, type, min, max, 0, 0, 0, 0};
}
// CountOf returns min for this, here 0, and min - 1 for Never, here -1, so the range 0..0 accepts
// the one and rejects the other.
constexpr StageCondition Always() { return Count(COUNT_ALWAYS, 0, 0, 0); }
constexpr StageCondition Never() { return Count(COUNT_NEVER, 0, 0, 0); }
// Dying units still count, so this waits until the group has removed the last one; it also holds
// when the type was never on the map.
constexpr StageCondition NoEnemy(int32_t type) { return Count(COUNT_ENEMY_TYPE, type, 0, 0); }
constexpr StageCondition NoAlly(int32_t type) { return Count(COUNT_ALLY_TYPE, type, 0, 0); }
constexpr StageCondition NoMember(int32_t type) { return Count(COUNT_PARTY_TYPE, type, 0, 0); }
constexpr StageCondition Allies(int32_t type, int32_t min, int32_t max = kCountMax) {
    return Count(COUNT_ALLY_TYPE, type, min, max);
}
// Holds during that one turn, not from it onward.
constexpr StageCondition Turn(int32_t turn) { return Count(COUNT_TURN, 0, turn, turn); }
// One member inside the rectangle is enough.
constexpr StageCondition MemberOn(int32_t colMin, int32_t colMax, int32_t rowMin, int32_t rowMax) {
    return {COUNT_PARTY_ON_TILES, 0, 1, kCountMax, colMin, colMax, rowMin, rowMax};
}

constexpr StageEnding Victory(int8_t branch, int32_t nextStage = 0) { return {SEQ_VICTORY, branch, nextStage}; }
constexpr StageEnding GameOver() { return {SEQ_GAME_OVER, 0, 0}; }

// A rule with one ending.
constexpr StageRule Rule(int32_t stage, StageCondition when, StageEnding ending, StageCondition bonus = Never(),
                         int32_t route = 0) {
    // Always selects the chosen ending, so the second copy just fills the other field.
    return {stage, when, bonus, Always(), ending, ending, route};
}
// A victory rule of table A: the bonus condition, and the branch it keeps.
constexpr StageRule Bonus(int32_t stage, StageCondition bonus, int8_t branch = 30) {
    // Needs no condition of its own, since the table is read after the last enemy has fallen.
    return Rule(stage, Always(), Victory(branch), bonus);
}

constexpr StageCondition kEightAllies = Count(COUNT_ALLIES_STANDING, 0, 8, 8);
constexpr StageCondition kEightMembers = Count(COUNT_PARTY_SIZE, 0, 8, 8);
constexpr StageCondition kNoneArrived = Count(COUNT_ARRIVED, 0, 0, 0);

}  // namespace

// Stage 4 with eight allies standing gives the bonus and branch 31; with seven it gives no bonus,
// branch 30 and stage 7 next. A stage without a row, such as 5, still ends in victory with
// gScriptBranch unchanged.
const StageRule VictoryRuleTable[] = {
    Bonus(1, Count(COUNT_ESCORTS_SAVED, 0, 4, 4)),
    Bonus(3, Count(COUNT_ESCORTS_SAVED, 0, 2, kCountMax)),
    {4, Always(), kEightAllies, kEightAllies, Victory(31), Victory(30, 7), 0},
    Bonus(7, Allies(45, 1)),
    Bonus(8, Allies(63, 1)),
    Bonus(12, Allies(46, 2, 2)),
    Bonus(18, Allies(85, 2)),
    Bonus(20, Allies(55, 2, 2)),
    Bonus(28, Allies(18, 1)),
    Bonus(31, Allies(19, 1)),
    Bonus(33, Allies(49, 4, 4)),
    Bonus(39, Count(COUNT_ESCORTS_SAVED, 0, 2, kCountMax), 0),  // leaves the branch as it is
    Bonus(81, Allies(16, 1)),
    Bonus(83, Allies(33, 1)),
    {88, Always(), Never(), Count(COUNT_ALLY_TYPE_IDLE, 32, 1, kCountMax), Victory(30), Victory(31, 90), 0},
};
const int32_t VICTORY_RULE_COUNT = sizeof VictoryRuleTable / sizeof VictoryRuleTable[0];

// On stage 1, once no escort is left on the map, three arrived win with branch 31 and four add the
// bonus. Rows of one stage act as alternatives, like the two areas of stage 69. When both rows of
// stage 93 hold, the later one turns game over into victory.
const StageRule StageRuleTable[] = {
    // Every escort gone: lost when none arrived, else won by the other branch.
    {1, Count(COUNT_ESCORTS, 0, 0, 0), Count(COUNT_ARRIVED, 0, 4, 4), kNoneArrived, GameOver(), Victory(31), 0},
    Rule(2, NoEnemy(26), Victory(30)),
    Rule(2, MemberOn(0, 0, 4, 10), Victory(31)),
    Rule(4, NoAlly(42), GameOver()),
    Rule(6, NoAlly(42), GameOver()),
    Rule(7, NoAlly(29), GameOver()),
    Rule(7, NoEnemy(24), Victory(30)),
    Rule(7, Turn(16), Victory(31)),
    Rule(8, NoAlly(4), GameOver()),
    Rule(14, NoAlly(13), GameOver()),
    Rule(15, NoEnemy(26), Victory(30)),
    Rule(17, NoMember(6), GameOver()),
    Rule(18, NoAlly(14), GameOver()),
    Rule(20, NoEnemy(38), Victory(30)),
    Rule(20, NoAlly(17), GameOver()),
    Rule(21, Turn(13), GameOver()),
    Rule(22, NoAlly(16), GameOver()),
    Rule(22, Turn(16), Victory(31)),
    Rule(24, NoEnemy(34), Victory(30)),
    Rule(24, NoAlly(15), GameOver()),
    Rule(25, NoEnemy(34), Victory(30), Never(), 1),
    Rule(25, NoMember(0), GameOver()),
    Rule(28, NoAlly(8), GameOver()),
    Rule(29, NoEnemy(31), Victory(30)),
    Rule(29, NoAlly(19), GameOver()),
    Rule(33, NoEnemy(79), Victory(30)),
    Rule(33, NoAlly(21), GameOver()),
    Rule(36, MemberOn(8, 10, 14, 14), Victory(31, 39)),
    Rule(41, NoEnemy(25), Victory(30)),
    {43, NoEnemy(40), kEightMembers, Count(COUNT_PARTY_TYPE_IDLE, 3, 1, kCountMax), Victory(30), Victory(31, 45), 0},
    Rule(44, NoEnemy(41), Victory(30), kEightMembers),
    Rule(47, NoEnemy(36), Victory(30)),
    Rule(52, Turn(11), Victory(31)),
    Rule(54, NoEnemy(27), Victory(30)),
    Rule(56, NoEnemy(2), Victory(30)),
    Rule(56, NoMember(0), GameOver()),
    Rule(60, NoEnemy(91), Victory(30)),
    Rule(60, NoMember(0), GameOver()),
    Rule(61, NoEnemy(30), Victory(30)),
    Rule(64, NoAlly(35), GameOver()),
    Rule(65, NoAlly(34), GameOver()),
    Rule(65, Turn(11), Victory(31)),
    Rule(69, MemberOn(0, 0, 17, kCountMax), Victory(31)),
    Rule(69, MemberOn(1, 4, 19, 19), Victory(31)),
    Rule(70, NoAlly(43), GameOver()),
    Rule(72, NoAlly(43), GameOver()),
    Rule(78, NoAlly(30), GameOver()),
    Rule(80, NoEnemy(76), Victory(31)),
    Rule(80, NoAlly(91), GameOver()),
    Rule(81, NoAlly(15), GameOver()),
    Rule(83, NoAlly(32), GameOver()),
    Rule(91, NoEnemy(25), Victory(30)),
    Rule(93, NoEnemy(11), GameOver()),
    Rule(93, NoEnemy(40), Victory(30)),
    Rule(94, NoEnemy(41), Victory(30)),
};
// CheckStageEnd consults this table for stages 1 to 94 alone, so a row for a higher stage needs
// that range widened too.
const int32_t STAGE_RULE_COUNT = sizeof StageRuleTable / sizeof StageRuleTable[0];
