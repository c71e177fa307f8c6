// The enemies' per-frame action machine: walking, weapon swings, the spear's thrust, hit
// reactions, casting, special attacks, dying and the turn gate; and its fixed tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestEnv.h"
#include "SpellSheetWriter.h"
#include "Engine/Surface.h"
#include "Story/StageScript.h"
#include "Units/BossTables.h"
#include "Units/SkillHitTable.h"
#include "Units/UnitMotion.h"
#include "Units/UnitMotionTables.h"

namespace enemytest {
namespace {

using ActionTest = EnemyTest;

// Lays a walk to (col, row) for the unit as the AI does and starts it.
bool StartWalkTo(LPENNODE unit, int32_t col, int32_t row) { return StartGroupWalk(*gEnemyUnitGroup, unit, col, row); }

// Frames of 1 ms make the returned time exact. A tile is 56 pixels wide and 48 high, so 249 and
// 214 ms both come to about 0.225 pixels per ms. With the right mouse button held, 75 and 64 ms
// come to about 0.75, so a change to the speed or the tile size moves all four numbers.
TEST_F(ActionTest, AWalkerCrossesATileIn249MsAcrossAnd214Down) {
    struct Case {
        int32_t col, row;
        bool fast;
        int32_t ms;
    };
    for (const Case& c : {Case{3, 5, false, 249}, Case{2, 6, false, 214}, Case{3, 5, true, 75}, Case{2, 6, true, 64}}) {
        ClearStageUnits();
        Open(12, 10);
        LPENNODE unit = Enemy(2, 5, kWalker);
        gMouseRight = c.fast ? 1 : 0;
        ASSERT_TRUE(StartWalkTo(unit, c.col, c.row));
        EXPECT_EQ(unit->action, ACT_WALK);
        // The first step is already counted when the walk starts, before any frame has run.
        EXPECT_EQ(unit->walkUsed, 1);
        EXPECT_EQ(RunUntil([&] { return unit->col == c.col && unit->row == c.row; }, 1), c.ms);
        EXPECT_EQ(unit->action, ACT_IDLE);
        // The unit must stand exactly on the tile's anchor, with no overshoot left from the last
        // frame: column 3 gives x = 3 * 56 + 28 = 196, row 5 gives y = 5 * 48 + 29 = 269.
        EXPECT_EQ(unit->x, c.col * 56 + 28);
        EXPECT_EQ(unit->y, c.row * 48 + 29);
        // A cell holds its terrain plus the mark of whoever stands there. Open lays terrain 1, so
        // the tile left behind reads 1 again and the tile reached reads 1 + 10 = 11 for an enemy.
        EXPECT_EQ(Cell(2, 5), 1);
        EXPECT_EQ(Cell(c.col, c.row), 11);
        EXPECT_EQ(gEnemyUnitGroup->current, nullptr);  // no target: the turn ends with the walk
    }
    gMouseRight = 0;
    const std::vector<std::string> walks = TraceLines("walk");
    // The event log runs on through all four cases, so one line per case also shows that a walk is
    // logged once, at any speed.
    ASSERT_EQ(walks.size(), 4u);
    EXPECT_EQ(walks[0], "walk enemy 21 3 5");
    EXPECT_EQ(walks[1], "walk enemy 21 2 6");
}

TEST_F(ActionTest, AWalkerStopsBeforeAHeldTileAndAPathThatRunsOutEndsTheWalk) {
    LPENNODE unit = Enemy(1, 5, kWalker);
    ASSERT_TRUE(StartWalkTo(unit, 5, 5));
    // The blocker must come after StartWalk: had it stood there earlier, the path would have been
    // laid around it. The walker therefore meets it only on the way, finishes the step to column 2
    // and gives up the rest.
    LPENNODE blocker = Enemy(3, 5, kWalker);  // steps in after the path was laid
    // RunUntil returns -1 when its time limit passes, so a result of 0 or more means that the walk
    // really ended.
    EXPECT_GE(RunUntil([&] { return unit->action == ACT_IDLE; }), 0);
    EXPECT_EQ(unit->col, 2);
    EXPECT_EQ(unit->walkUsed, 0);
    EXPECT_EQ(unit->facing, DIR_RIGHT);
    EXPECT_EQ(Cell(2, 5), 11);
    EXPECT_EQ(Cell(3, 5), 11);
    gEnemyUnitGroup->DismissUnit(blocker);

    // The path buffer empties a tile before the walk's end: the walk ends there.
    Open(12, 10);
    ClearStageUnits();
    unit = Enemy(1, 5, kWalker);
    ASSERT_TRUE(StartWalkTo(unit, 5, 5));
    // StartWalk has already used the first step, so emptying the buffer now doesn't stop the unit
    // between tiles: it still reaches column 2 and finds no further step there.
    gStageMap->pathLength = 0;
    EXPECT_GE(RunUntil([&] { return unit->action == ACT_IDLE; }), 0);
    EXPECT_EQ(unit->col, 2);
    EXPECT_EQ(unit->vx, 0);
    EXPECT_EQ(unit->facing, DIR_RIGHT);
}

// The two party members fill the straight row between start and goal, so only a unit that passes
// over others can reach column 4 this way. Movement 6 leaves room for the 3 tiles.
TEST_F(ActionTest, AFlyerRisesPassesOverUnitsAndLands) {
    LPENNODE unit = Enemy(1, 5, kFlyer, 4, 100, 6);
    Member(2, 5);
    Member(3, 5);
    gEnemyUnitGroup->current = unit;
    unit->walkCol = 4;
    unit->walkRow = 5;
    gStageMap->ClearDirectionTable();
    gStageMap->InitRangeTile(1, 5, 6);
    gStageMap->TracePath(4, 5);
    // The flight step is the AI's; here its walk start is run by the approach to a goal.
    unit->goalCol = 4;
    unit->goalRow = 5;
    unit->aiType = AI_GOAL;
    ASSERT_TRUE(gEnemyUnitGroup->MoveToward(100));
    EXPECT_EQ(unit->action, ACT_RISE);
    double top = 0;
    EXPECT_GE(RunUntil([&] {
                  // The condition runs before each frame and once more at the end, which makes it
                  // a place to sample the greatest height without a loop of its own.
                  top = std::max(top, unit->height);
                  return unit->action == ACT_IDLE;
              }),
              0);
    // The flyer moves while it rises; its first tile cuts the rise short (kept as it is).
    EXPECT_GT(top, 20);
    EXPECT_EQ(unit->height, 0);
    EXPECT_EQ(unit->col, 4);
    // The tile flown over keeps its party mark, 1 + 20 = 21. A flight that marked or cleared the
    // tiles below it would spoil this value and let others walk into the member.
    EXPECT_EQ(Cell(2, 5), 21);
    EXPECT_EQ(Cell(4, 5), 11);
}

// The attack is set up by hand instead of through TryAttack, so the swing count is known. Each
// swing takes 1000 ms with its hit a little after the middle, hence hits near 510 and 1510 ms and
// an end near 2000. The target's 5000 HP keep it alive through both.
TEST_F(ActionTest, ATwoSwingAttackHitsInEachSwingAndLastsTwoSeconds) {
    LPENNODE unit = Enemy(4, 4, kWalker, 4);
    LPPLNODE target = Member(5, 4, 0, 3, 5000);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->playerTarget = target;
    unit->action = ACT_ATTACK;
    unit->swingCount = 2;
    unit->swingNo = 1;
    std::vector<int32_t> hits;
    int32_t t = 0;
    for (; unit->action == ACT_ATTACK && t < 5000; t += 10) {
        // A hit is noticed by the log growing across one frame. The frame has then been spent, so
        // its time is t + 10 rather than t.
        const std::size_t before = TraceLines("attack").size();
        Frame(10);
        if (TraceLines("attack").size() > before) hits.push_back(t + 10);
    }
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0], 510, 10);
    EXPECT_NEAR(hits[1], 1510, 10);
    EXPECT_NEAR(t, 2000, 10);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // attacker's type 21 and its tile (4, 4). The rest of the line is left open.
    EXPECT_EQ(TraceLines("attack")[0].rfind("attack enemy 21 4 4 ", 0), 0u);

    // A frame of 250 ms moves a swing on by 0.8 frames only.
    unit->action = ACT_ATTACK;
    unit->frame = 0;
    Frame(250);
    EXPECT_DOUBLE_EQ(unit->frame, 0.8);
}

// The attacker stands at (3, 4), and the second unit lies as far beyond the target as the target
// lies from the attacker. For a target at (4, 5) that is (5, 6), so diagonals thrust through as
// well. A target two tiles off, at (5, 4), gets no second hit at (7, 4), and an ally behind the
// target is spared.
TEST_F(ActionTest, ASpearThrustsThroughToAPartyMemberBehindItsTarget) {
    struct Case {
        int32_t tcol, trow, bcol, brow;
        bool ally;
        size_t lines;
    };
    for (const Case& c : {Case{4, 4, 5, 4, false, 2}, Case{4, 4, 5, 4, true, 1}, Case{4, 5, 5, 6, false, 2},
                          Case{3, 5, 3, 6, false, 2}, Case{5, 4, 7, 4, false, 1}}) {
        ClearStageUnits();
        Open(12, 10);
        // The log isn't emptied between cases, so each case counts only the lines added since this
        // point.
        const std::size_t before = TraceLines("attack").size();
        LPENNODE unit = Enemy(3, 4, kSpear, 4);
        LPPLNODE target = Member(c.tcol, c.trow, 0, 3, 5000);
        if (c.ally) Ally(c.bcol, c.brow, 25, 5000);
        else Member(c.bcol, c.brow, 1, 3, 5000);
        gEnemyUnitGroup->current = unit;
        gEnemyUnitGroup->playerTarget = target;
        unit->action = ACT_ATTACK;
        RunUntil([&] { return unit->action == ACT_IDLE; }, 10);
        EXPECT_EQ(TraceLines("attack").size() - before, c.lines) << c.tcol << "," << c.trow << " " << c.ally;
    }
}

TEST_F(ActionTest, AnArcherShootsAndTheArrowResolvesTheHit) {
    LPENNODE unit = Enemy(2, 4, kBow, 4);
    LPPLNODE target = Member(6, 4, 0, 3, 5000);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->playerTarget = target;
    unit->action = ACT_ATTACK;
    // The archer may be idle again while its arrow is still in the air, so the hit is awaited
    // separately below. The limit of 300 ms gives 30 frames, enough for the arrow's 14 updates.
    RunUntil([&] { return unit->action == ACT_IDLE; }, 10);
    // The arrow resolves the hit when it lands, 14 updates after it was shot.
    EXPECT_GE(RunUntil([&] { return !TraceLines("attack").empty(); }, 10, 300), 0);
    const std::vector<std::string> lines = TraceLines("attack");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("attack enemy 16 2 4 ", 0), 0u);
}

TEST_F(ActionTest, HitReactionsShakeAlongTheAttackersFacingAndEnd) {
    LPENNODE unit = Enemy(4, 4, kWalker, 3);
    const double x0 = unit->x;
    const double y0 = unit->y;
    // Pushed right (facing 4: x - offset); at 21 ms a frame each frame passes the next time.
    unit->action = ACT_HIT;
    unit->shakeDir = 4;
    // These are moves from the last position, not from the start. Subtracted in turn they put the
    // unit at +10, -9, +8, -7 and so on down to -1 and 0. The eleven values add up to zero, which
    // is why the unit ends exactly where it stood; a changed value must keep that sum.
    const int32_t offsets[11] = {-10, 19, -17, 15, -13, 11, -9, 7, -5, 3, -1};
    double expected = x0;
    for (int step = 0; step < 11; ++step) {
        Frame(21);
        expected -= offsets[step];
        EXPECT_EQ(unit->x, expected) << step;
        EXPECT_EQ(unit->y, y0);
    }
    EXPECT_EQ(unit->action, ACT_IDLE);
    // However the frames fall, the reaction ends where it began after 220 ms.
    ClearStageUnits();
    struct Case {
        UnitAction action;
        int8_t dir;
        uint32_t dt;
        UnitAction after;
    };
    // The cases cover each direction, frames shorter and longer than the 20 ms between pushes, and
    // the reaction that leads on to a counterattack instead of idling.
    for (const Case& c : {Case{ACT_HIT, 1, 7, ACT_IDLE}, Case{ACT_GUARD, 2, 16, ACT_IDLE},
                          Case{ACT_HIT_COUNTER, 3, 30, ACT_COUNTER}, Case{ACT_HIT, 4, 1000, ACT_IDLE}}) {
        unit = Enemy(4, 4, kWalker, 3);
        unit->action = c.action;
        unit->shakeDir = c.dir;
        // The extremes start from the resting position and both axes are tracked, so one check
        // serves all directions. The first push reaches 10 to one side and the second 9 to the
        // other, a span of 19 that later, smaller swings never widen.
        double minX = unit->x, maxX = unit->x, minY = unit->y, maxY = unit->y;
        int frames = 0;
        while (unit->action == c.action && frames < 1000) {
            Frame(c.dt);
            ++frames;
            minX = std::min(minX, unit->x);
            maxX = std::max(maxX, unit->x);
            minY = std::min(minY, unit->y);
            maxY = std::max(maxY, unit->y);
        }
        EXPECT_EQ(unit->action, c.after);
        EXPECT_EQ(unit->x, x0);
        EXPECT_EQ(unit->y, y0);
        EXPECT_EQ(unit->actionTimer, 0);
        EXPECT_EQ(unit->shakeStep, 0);
        EXPECT_EQ(std::max(maxX - minX, maxY - minY), 19);  // from the first push to the first swing back
        if (c.dt == 1000) {
            EXPECT_EQ(frames, 11);  // a long frame takes one step only
        }
        if (c.dt == 7) {
            // The last push is due at 220 ms, and the first multiple of 7 to reach it is 32 * 7 =
            // 224.
            EXPECT_NEAR(frames * 7, 224, 7);
        }
        gEnemyUnitGroup->DismissUnit(unit);
        // The negative amount takes the enemy's mark off the tile again, so the next case can put
        // its own unit on the same spot with plain ground beneath.
        MarkOccupied(4, 4, -OCCUPY_ENEMY);
    }
}

// The cast advances through a state shared by the unit, the battle effects and the spell manager:
// running, done, spell, idle. Each part waits for the one before it, so the states must be met in
// this order, and the turn ends only with the last.
TEST_F(ActionTest, ACastRunsTheHandshakeToItsEnd) {
    ASSERT_TRUE(WriteSpellSheetsOf(env.root(), 5, 3));
    LPENNODE unit = Enemy(4, 4, kWalker);
    gEnemyUnitGroup->current = unit;
    unit->action = ACT_CAST;
    gMagicEffects->spellId = 5;
    gMagicEffects->snapshotFilter = 6;
    Frame();
    EXPECT_EQ(gSpellSnapshotPending, 1);
    EXPECT_EQ(gBattleEffects->castState, CAST_RUNNING);  // the cast animation plays
    // The test clears the request itself, in place of the code that would take the snapshot.
    gSpellSnapshotPending = 0;
    // Strictly more than 0 means that at least one frame was needed, so the state had not been
    // reached too early.
    EXPECT_GT(RunUntil([] { return gBattleEffects->castState == CAST_DONE; }), 0);
    gBattleCommand = BCMD_CAMERA_GLIDE;
    Frame();
    EXPECT_EQ(gBattleEffects->castState, CAST_DONE);  // the glide holds the cast
    gBattleCommand = BCMD_NONE;
    Frame();
    EXPECT_EQ(gBattleEffects->castState, CAST_SPELL);
    EXPECT_EQ(gMagicEffects->idle, 0);  // the spell plays
    EXPECT_GT(RunUntil([] { return gBattleEffects->castState == CAST_IDLE; }), 0);
    EXPECT_EQ(gMagicEffects->idle, 1);
    EXPECT_EQ(unit->action, ACT_IDLE);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
}

TEST_F(ActionTest, ASpecialAttackDealsItsHitsAndZoomsOut) {
    ASSERT_TRUE(WriteCharSprites(env.root(), 1));
    // Set number 5 with 18 frames is what the attack must load: type 1 with sprite 15 and facing 4
    // names s05_4. The frame count also fixes the length of the attack below.
    ASSERT_TRUE(WriteSkillSprites(env.root(), 5, 18));
    LPENNODE unit = Enemy(4, 4, 1, 4);
    LPPLNODE target = Member(5, 4, 0, 3, 5000);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->playerTarget = target;
    gEnemyUnitGroup->skillId = 64;
    gEnemyUnitGroup->skillSprite = 15;
    unit->action = ACT_SKILL_START;
    Frame();
    EXPECT_EQ(unit->action, ACT_SKILL_START);  // waits for the zoom to hold
    // Nothing here runs the zoom, so the test sets the state the attack is waiting for.
    gZoomState = ZOOM_HELD;
    Frame();
    EXPECT_EQ(unit->action, ACT_SKILL_HIT);
    ASSERT_NE(gPartyUnitGroup->skillSprites, nullptr);
    EXPECT_EQ(gPartyUnitGroup->skillSprites->fileName, ".\\Common\\_skill\\s05_4.kvs");
    EXPECT_EQ(gPartyUnitGroup->skillSprites->GetFrameCount(), 18u);
    // The damage is settled when the hits begin, before the target loses any HP. Both values are
    // read here because the end of the attack is compared with them.
    const int32_t damage = gEnemyUnitGroup->skillDamage;
    ASSERT_GT(damage, 0);
    const int32_t hp = target->hp;

    int32_t t = RunUntil([&] { return unit->action == ACT_IDLE; }, 10);
    EXPECT_NEAR(t, 18 / 0.008, 20);
    EXPECT_EQ(gZoomState, ZOOM_OUT);
    EXPECT_EQ(gPartyUnitGroup->skillSprites, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->skillId, 0);
    // Unlike the skill id, the sprite number doesn't return to 0 but rests at 3.
    EXPECT_EQ(gEnemyUnitGroup->skillSprite, 3);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
    // The target loses the whole damage even where a quarter of it is rounded down: with 102, four
    // numbers of 25 show only 100, yet 102 HP must go.
    EXPECT_EQ(target->hp, hp - damage);
    // Row 3: four hits, each a quarter of the damage over the target.
    const std::string share = " " + std::to_string(damage / 4);
    int numbers = 0;
    for (const std::string& line : TraceLines("effect"))
        if (line.rfind("effect 37 ", 0) == 0 && line.size() > share.size() &&
            line.compare(line.size() - share.size(), share.size(), share) == 0)
            ++numbers;
    EXPECT_EQ(numbers, 4);
    EXPECT_EQ(target->shakeDir, 4);
}

TEST_F(ActionTest, ADyingEnemyLeavesItsCorpseAfterAboutOneAndAHalfSeconds) {
    LPENNODE unit = Enemy(4, 4, kWalker);
    // The menu points at the unit that is about to be removed. Unless that pointer is cleared
    // along with the unit, the menu would be left with a dangling one, which the check further
    // down guards against.
    gBattleMenu->hoveredEnemy = unit;
    unit->action = ACT_HIT;
    unit->hp = 0;
    Frame(10);
    EXPECT_EQ(unit->action, ACT_DYING);
    const int32_t t = RunUntil([&] { return gEnemyUnitGroup->units.Empty(); }, 10);
    EXPECT_NEAR(t, 1500, 20);
    EXPECT_EQ(gCorpseCount, 1);
    EXPECT_EQ(CorpseTable[0].frame, kWalker);
    EXPECT_EQ(CorpseTable[0].x, 4 * 56 + 28);
    EXPECT_EQ(Cell(4, 4), 1);
    EXPECT_EQ(gBattleMenu->hoveredEnemy, nullptr);
    EXPECT_EQ(TraceLines("death"), std::vector<std::string>{"death enemy 21 4 4"});
    // This was the only unit of its type, so its sprite set is released with it.
    EXPECT_EQ(gCharSpriteCache[kWalker].loaded, 0);

    // A boss leaves no corpse and goes at frame 3.
    LPENNODE boss = Enemy(6, 4, 40);
    // No hit reaction is started here: HP of 0 on an idle boss is enough to set off its death. At
    // 0.005 frames per ms, frame 3 comes after 3 / 0.005 = 600 ms.
    boss->hp = 0;
    boss->frameRate = 0.005;
    const int32_t gone = RunUntil([&] { return gEnemyUnitGroup->units.Empty(); }, 10);
    EXPECT_NEAR(gone, 600, 20);
    EXPECT_EQ(gCorpseCount, 1);
    EXPECT_EQ(Cell(6, 4), 1);
}

TEST_F(ActionTest, TurnsStartOneAtATimeAndAHeldUnitLosesItsTurn) {
    // With no enemies the update never ends the phase.
    gTurnPhase = PHASE_ENEMY;
    Frame();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY);

    LPENNODE frozen = Enemy(2, 2, kWalker);
    frozen->status = STATUS_FREEZE;
    gBattleCommand = BCMD_HOLD;
    Frame();
    EXPECT_EQ(frozen->acted, 0);  // the hold lets no turn start
    gBattleCommand = BCMD_NONE;
    gUnitBusy = 1;
    // Update is called alone because Frame would also clear the busy mark and draw.
    gEnemyUnitGroup->Update();
    EXPECT_EQ(frozen->acted, 0);  // nor does a unit that was busy last frame
    gUnitBusy = 0;
    Frame();
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER);  // the frozen unit's turn was spent and the phase ended
}

TEST_F(ActionTest, WalkCycleStatusIconAndSkillSetNames) {
    // The walk cycle steps on each whole frame: 0, 1, 0, 2 (large types 0, 1, 2, 1).
    for (int type : {kWalker, 7}) {
        ENNODE unit;
        unit.largeSprite = type == 7 ? 1 : 0;
        std::vector<double> frames;
        for (int i = 0; i < 5; ++i) {
            // The step is found by comparing the frame with the previous one, so the old value
            // must be saved before the frame moves on. The fifth result equals the first, which
            // shows the cycle of four wrapping.
            unit.prevFrame = unit.frame;
            unit.frame += 1;
            ASSERT_TRUE(StepWalkCycle(unit));
            frames.push_back(unit.frame);
        }
        const std::vector<double> expected =
            type == 7 ? std::vector<double>{0, 1, 2, 1, 0} : std::vector<double>{0, 1, 0, 2, 0};
        EXPECT_EQ(frames, expected);
    }
    // The status icon loops over 6 frames, 4 for confusion, at 0.007 frames per ms.
    for (UnitStatus status : {STATUS_POISON, STATUS_CONFUSION, STATUS_FREEZE, STATUS_PARALYSIS}) {
        ENNODE unit;
        unit.status = status;
        double top = 0;
        // 100 steps of 10 ms at 0.007 make 7 frames, past both loop lengths, so each icon wraps at
        // least once. A step is 0.07 frames, which is why the top must come within 0.1 of the
        // limit without reaching it.
        for (int i = 0; i < 100; ++i) {
            StepStatusIcon(unit, 10);
            top = std::max(top, unit.statusFrame);
        }
        EXPECT_LT(top, status == STATUS_CONFUSION ? 4 : 6);
        EXPECT_GT(top, status == STATUS_CONFUSION ? 3.9 : 5.9);
    }
    // Special-attack sets: types 1, 2 and 5 draw their own; the facing names the file.
    struct Case {
        int type, facing, sprite;
        const char* name;
    };
    // Sprite 15 becomes s05 for type 1, while a type without a set of its own uses the sprite
    // number directly: 7 gives s07 and 21 gives s21.
    for (const Case& c : {Case{1, 1, 15, "s05_1"}, Case{2, 3, 19, "s09_3"}, Case{5, 4, 5, "s22_4"},
                          Case{kWalker, 2, 7, "s07_2"}, Case{kWalker, 3, 21, "s21_3"}}) {
        ENNODE unit;
        unit.type = static_cast<uint8_t>(c.type);
        unit.facing = static_cast<uint8_t>(c.facing);
        gEnemyUnitGroup->LoadSkillSprite(&unit, c.sprite);  // the set it replaces is released
        ASSERT_NE(gPartyUnitGroup->skillSprites, nullptr);
        EXPECT_EQ(gPartyUnitGroup->skillSprites->fileName, std::string(".\\Common\\_skill\\") + c.name + ".kvs");
        EXPECT_EQ(unit.action, ACT_SKILL_HIT);
    }
    DeleteSurface(gPartyUnitGroup->skillSprites);
}

TEST_F(ActionTest, BossesDrawTheirOwnPoses) {
    LPENNODE boss = Enemy(5, 5, 40, 2, 1000);
    struct Case {
        UnitAction action;
        double frame;
        uint32_t picture;
        uint32_t mode;
    };
    // Boss 0: struck from 6 (1 frame), area from 7 (15), spell from 22 (11).
    for (const Case& c : {Case{ACT_IDLE, 3.5, 3, DRAW_PLAIN}, Case{ACT_IDLE, 6.2, 0, DRAW_PLAIN},
                          Case{ACT_BOSS_AREA, 4.5, 11, DRAW_PLAIN}, Case{ACT_BOSS_AREA, 15.5, 21, DRAW_PLAIN},
                          Case{ACT_BOSS_SPELL, 3.2, 25, DRAW_BRIGHTEN}, Case{ACT_BOSS_SPELL, 11.5, 32, DRAW_BRIGHTEN},
                          Case{ACT_BOSS_HIT, 0.5, 6, DRAW_PLAIN}, Case{ACT_BOSS_HIT, 2.5, 6, DRAW_PLAIN},
                          Case{ACT_BOSS_DYING, 2, 0, DRAW_PLAIN}}) {
        boss->action = c.action;
        boss->frame = c.frame;
        boss->facing = 1;
        gBattleEffects->castState = CAST_RUNNING;  // the spell pose waits
        // No time passes and only Draw is called, so the frame set above is the one drawn.
        gFrameDelta = 0;
        gEnemyUnitGroup->Draw();
        bool found = false;
        // The queue may hold other requests, so the boss is picked out by its sprite set. The flag
        // is needed because a boss that wasn't drawn at all would otherwise pass unnoticed.
        for (DRAWNODE* n = gDrawQueue->next; n != gDrawQueue; n = n->next) {
            if (n->surface != CharSpriteOf(40)) continue;
            found = true;
            EXPECT_EQ(n->frame, c.picture) << int(c.action) << " " << c.frame;
            EXPECT_EQ(static_cast<uint32_t>(n->mode), c.mode);
        }
        EXPECT_TRUE(found) << int(c.action);
        FlushDrawQueue();
    }
    gBattleEffects->castState = CAST_IDLE;
}

TEST_F(ActionTest, MotionTablesHoldTheirValues) {
    // The row is the facing: 0 stands still, then up, down, left and right, in pixels per ms. The
    // values are compared exactly, as both sides are plain constants.
    const double velocity[5][2] = {{0, 0}, {0, -0.15}, {0, 0.15}, {-0.15, 0}, {0.15, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StepVelocityTable[i].vx, velocity[i][0]);
        EXPECT_EQ(StepVelocityTable[i].vy, velocity[i][1]);
    }
    const int32_t walk[2][4] = {{0, 1, 0, 2}, {0, 1, 2, 1}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(WalkFrameTable[i][j], walk[i][j]);
    // Pairs of a time in ms and the move due then, closed by a single 0: 11 * 2 + 1 = 23 entries.
    const int32_t shake[] = {20, -10, 40, 19, 60, -17, 80, 15, 100, -13, 120, 11,
                             140, -9, 160, 7, 180, -5, 200, 3, 220, -1, 0};
    // The sizes must agree before the loop, or it would read past the end of the shorter array.
    ASSERT_EQ(std::size(shake), static_cast<std::size_t>(HIT_SHAKE_ENTRIES));
    for (int i = 0; i < HIT_SHAKE_ENTRIES; ++i) EXPECT_EQ(HitShakeTable[i], shake[i]) << i;
}

TEST_F(ActionTest, SkillHitTableHoldsEveryRow) {
    struct Row {
        int32_t count;
        std::vector<double> pairs;
    };
    // Only the meaningful pairs are written out here; the end mark and the zero padding are added
    // in the loop. The count stands on its own and isn't derived from the pairs: row 10 has a
    // count of 1 and no pairs listed.
    const Row rows[SKILL_HIT_ROWS] = {
        {4, {3, 0, 6, 3, 11, 0, 12, 0}},
        {11, {3, 0, 8, 0, 12, 0, 15, 0, 18, 0, 20, 0, 22, 0, 24, 0, 26, 0, 28, 0, 31, 0}},
        {3, {6, 0, 7, 0, 8, 0}},
        {4, {3, 3, 7, 3, 13, 3, 14, 3}},
        {5, {3, 3, 6, 3, 9, 3, 12, 3, 15, 3}},
        {4, {6, 3, 10, 3, 15, 3, 16, 3}},
        {3, {3, 0, 5, 3, 9, 4}},
        {7, {7, 4, 9, 4, 11, 4, 13, 4, 15, 4, 17, 4, 18, 4}},
        {7, {11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0, 17, 0}},
        {5, {2, 56, 8, 56, 14, 6, 15, 6, 16, 6}},
        {1, {}},
        {7, {4, 56, 6, 56, 8, 56, 10, 56, 12, 56, 14, 56, 16, 56}},
        {5, {5, 0, 6, 0, 11, 2, 12, 2, 13, 2}},
        {5, {2, 56, 8, 56, 14, 6, 15, 6, 16, 6}},
        {1, {}},
        {1, {}},
        {1, {}},
        {8, {5, 3, 6, 3, 7, 3, 8, 3, 9, 3, 10, 3, 11, 3, 12, 3}},
        {1, {6, 3}},
        {3, {5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0, 17, 0}},
        {1, {8, 0}},
        {6, {6, 4, 8, 4, 10, 4, 12, 4, 14, 4, 16, 4}},
        {1, {2, 4}},
        {1, {30, 2}},
    };
    for (int r = 0; r < SKILL_HIT_ROWS; ++r) {
        const SkillHitRow& row = SkillHitTable[r];
        EXPECT_EQ(row.hitCount, rows[r].count) << r;
        EXPECT_EQ(row.unused, 0);
        std::vector<double> expected = rows[r].pairs;
        if (expected.empty()) expected = {0, 100};  // rows 10, 14, 15, 16: one (0, 100) pair
        else expected.push_back(100);
        // Row 0 has 8 values, so 100 lands at index 8 and zeros fill the rest. Checking the
        // padding too catches a stray value behind the end mark.
        expected.resize(SKILL_HIT_VALUES, 0);
        for (int i = 0; i < SKILL_HIT_VALUES; ++i) EXPECT_EQ(row.pairs[i], expected[i]) << r << ":" << i;
    }
}

TEST_F(ActionTest, BossTablesHoldTheirValues) {
    const int32_t records[3][11] = {{6, 1, 7, 15, 22, 11, 12, 14, 3, 0, 106},
                                    {6, 3, 9, 6, 15, 4, 3, 4, 7, 67, 110},
                                    {8, 1, 8, 5, 8, 5, 4, 5, 0, 0, 50}};
    for (int b = 0; b < BOSS_COUNT; ++b) {
        const BossRecord& r = BossRecordTable[b];
        // The fields must stay in the order of the columns above, as they are matched by position
        // alone.
        const int32_t got[11] = {r.hitFirst,   r.hitFrames,       r.areaFirst,    r.areaFrames,
                                 r.spellFirst, r.spellFrames,     r.areaStrikeAfter, r.areaHitAfter,
                                 r.patternCells, r.castOffsetX,  r.castOffsetY};
        for (int i = 0; i < 11; ++i) EXPECT_EQ(got[i], records[b][i]) << b << ":" << i;
    }
    const std::vector<std::vector<int32_t>> cells = {
        {1, 0, 4, 0, 1, 2, -1, 0, 3},
        {2, 0, 4, 2, 1, 4, 1, 1, 2, 0, 1, 2, 1, -1, 2, -2, 1, 3, -2, 0, 3},
        {},
    };
    for (int b = 0; b < BOSS_COUNT; ++b) {
        // Each cell is a triple of dx, dy and facing. Boss 0 has 9 / 3 = 3 cells and boss 1 has 21
        // / 3 = 7, the same as the pattern counts in their records.
        const std::size_t n = cells[b].size() / 3;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(BossPatternTable[b][i].dx, cells[b][3 * i]);
            EXPECT_EQ(BossPatternTable[b][i].dy, cells[b][3 * i + 1]);
            EXPECT_EQ(BossPatternTable[b][i].facing, cells[b][3 * i + 2]);
        }
        // The end mark must follow the last cell directly. For boss 2, which has no cells, it is
        // the very first entry.
        EXPECT_EQ(BossPatternTable[b][n].dx, BOSS_PATTERN_END);
    }
}

}  // namespace
}  // namespace enemytest
