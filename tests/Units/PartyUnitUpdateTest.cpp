// The party's per-frame update: animation rates, walking tile by tile, weapon attacks, hit
// shakes, deaths and the end of the phase.
#include <cmath>

#include "BattleUI/BattleEffects.h"
#include "KvsWriter.h"
#include "PartyUpdateTestEnv.h"
#include "Units/CharacterTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUpdateTables.h"
#include "Units/UnitMotionTables.h"

namespace {

using partytest::PartyBattleTest;
using partytest::PartyUpdateTest;

// Updates of 10 ms until a frame that starts at `from` reaches `to` at `rate` per ms.
int UpdatesToReach(double& frame, double to, double rate) {
    // Adds step by step instead of dividing, so the rounding builds up as it does in a frame
    // counter: 8 / 0.1 is 80 on paper, but a sum of 0.1s can fall just short and need one more.
    // `frame` is left where it stopped, so a second call can carry on from there at another rate.
    int n = 0;
    while (frame < to) {
        frame += rate * 10;
        ++n;
    }
    return n;
}
using partytest::kSpear;
using partytest::kWolf;

// Each case runs a single update from a given start frame, once with 50 ms and once with 250 ms. A
// capped action counts at most 100 ms: a walk from 0 at 0.008 reaches 0.4 and then 0.8, not 2.0.
// An uncapped idle reaches 0.25 and then 1.25.
TEST_F(PartyUpdateTest, FrameRatesByActionWithTheirCaps) {
    // The skill cases need a sprite set with a known length. With 30 frames the start at 29 lies
    // on the last one, and the fastest case, 0.08 x 250 = 20, stays short of the end.
    ASSERT_TRUE(WriteKvs(env.root() / "skill30.kvs", SkillSpriteSet(30, 1)));
    group->skillSprites = new Surface(".\\skill30.kvs", 1);
    ASSERT_EQ(group->skillSprites->GetFrameCount(), 30);
    const LPPLNODE u = Add(0, 3, 4);
    // A new member's rate is known only to lie between 0.004 and 0.007, while the idle, target and
    // hit cases expect exactly this value.
    u->frameRate = 0.005;
    struct Case {
        UnitAction action;
        int type;
        int32_t hitIndex;
        double start;
        double rate;
        bool capped;
    };
    const Case cases[] = {
        {ACTION_COUNTER, 0, 1, 1, 0.01, true},       {ACTION_AI_ATTACK, 0, 1, 1, 0.01, true},
        {ACTION_CAST_MOTION, 0, 1, 1, 0.01, true},   {ACTION_ATTACK, 0, 1, 1, 0.01, true},
        {ACTION_ATTACK, 0, 2, 1, 0.014, true},       {ACTION_WALK, 0, 1, 0, 0.008, true},
        {ACTION_FLOURISH, 0, 1, 0, 0.002, true},     {ACTION_FLOURISH, 0, 1, 4, 0.001, true},
        {ACTION_FLOURISH, 0, 1, 1, 0.008, true},     {ACTION_DYING, 0, 1, 0, 0.001, true},
        {ACTION_DYING, 0, 1, 4, 0.001, true},        {ACTION_DYING, 0, 1, 2, 0.003, true},
        {ACTION_SKILL, 6, 1, 0, 0.08, false},        {ACTION_SKILL, 0, 1, 0, 0.004, true},
        {ACTION_SKILL, 0, 1, 29, 0.002, true},       {ACTION_SKILL, 0, 1, 5, 0.01, true},
        {ACTION_IDLE, 0, 1, 0, 0.005, false},        {ACTION_CHOOSE_TARGET, 0, 1, 0, 0.005, false},
        {ACTION_HIT, 0, 1, 0, 0.005, false},
    };
    for (const Case& c : cases) {
        for (const uint32_t dt : {50u, 250u}) {
            SCOPED_TRACE(testing::Message() << "action " << int{c.action} << " type " << c.type << " from " << c.start
                                            << " dt " << dt);
            u->action = c.action;
            u->type = static_cast<uint8_t>(c.type);
            u->hitIndex = c.hitIndex;
            // Two swings make hitIndex 1 a first swing with one to follow and hitIndex 2 the last,
            // which separates the 0.01 and 0.014 attack cases.
            u->hitCount = 2;
            u->frame = c.start;
            // Member and fields are reused from case to case, so whatever an earlier update
            // changed is put back. Positive hp matters because hp below zero starts a death, as
            // the death test relies on.
            u->hp = 100;
            u->actionTimer = 0;
            const double expected = c.start + c.rate * (c.capped && dt > 100 ? 100 : dt);
            gFrameDelta = dt;
            group->Update();
            if (c.action == ACTION_HIT) {
                EXPECT_EQ(u->frame, 0);  // a shake holds frame 0 whatever the advance
                EXPECT_DOUBLE_EQ(u->prevFrame, c.start);
            } else {
                EXPECT_NEAR(u->frame, expected, 1e-9);
            }
        }
    }
    u->type = 0;
    u->action = ACTION_IDLE;
}

TEST_F(PartyUpdateTest, ALongFrameMovesAWalkerByTheWholeTimeButItsFrameByAtMost100Ms) {
    const LPPLNODE u = Add(0, 3, 4);
    OrderWalk(u, 8, 4);
    ASSERT_EQ(u->action, ACTION_WALK);
    // From 196 to 156: the 56.25 px of this frame then end at 212.25, left of tile 4, which begins
    // at 224. From 196 they would end at 252.25, past that tile's centre at 252, and a snap would
    // spoil the exact distance.
    u->x -= 40;  // short of the next border, so no step snaps it
    const double x0 = u->x;
    Frame(250);
    EXPECT_DOUBLE_EQ(u->x - x0, 250 * 0.15 * 1.5);  // 56.25
    // 100 ms at 0.008; the full 250 ms would give 2.0. Position and animation take different times
    // from the same frame.
    EXPECT_DOUBLE_EQ(u->frame, 0.8);
    EXPECT_EQ(u->col, 3);
}

TEST_F(PartyUpdateTest, AFrameAcrossTwoBordersMovesOneTileAndSnaps) {
    const LPPLNODE u = Add(0, 3, 4);
    OrderWalk(u, 8, 4);
    Frame(500);  // 112.5 px: two borders
    EXPECT_EQ(u->col, 4);
    // The walker is set on the centre of tile 4, 56 px on, and the other 56.5 px of the frame are
    // dropped. It therefore cannot skip a tile, nor that tile's sound and occupancy.
    EXPECT_DOUBLE_EQ(u->x, 4 * 56 + 28);
    // An open tile reads 1 and a party member standing on it adds 20, so the mark has moved along
    // and the tile left behind is free again.
    EXPECT_EQ(Cell(4, 4), 21);
    EXPECT_EQ(Cell(3, 4), 1);
    EXPECT_EQ(u->action, ACTION_WALK);
}

TEST_F(PartyUpdateTest, AWalkSoundsEachTileOnceAtBothSpeedsAndEndsInTheCommandMenu) {
    int frames[2] = {};
    for (int fast = 0; fast < 2; ++fast) {
        SCOPED_TRACE(fast);
        // The first walker stays on (7, 4), so the fast pass uses row 6 to have a clear path.
        const LPPLNODE u = Add(0, 3, 4 + 2 * fast);
        const int sounds = Count(" sound 1\n");
        // Setting the previous state as well means no new press is seen. The held button gives the
        // walk its faster speed of 5.0 times the step velocity.
        gMouseRight = gMouseRightPrev = fast;  // held, not clicked
        OrderWalk(u, 7, 4 + 2 * fast);
        frames[fast] = Until([&] { return u->action != ACTION_WALK; });
        gMouseRight = gMouseRightPrev = 0;
        // One sound for each of the tiles 4, 5, 6 and 7. The fast walk must not lose any, though
        // it spends fewer updates on each tile.
        EXPECT_EQ(Count(" sound 1\n") - sounds, 4);
        EXPECT_EQ(u->col, 7);
        EXPECT_EQ(u->action, ACTION_IDLE);
        EXPECT_EQ(u->walkCol, 0);
        EXPECT_EQ(u->vx, 0);
        EXPECT_EQ(Cell(7, 4 + 2 * fast), 21);
        EXPECT_EQ(Cell(3, 4 + 2 * fast), 1);
        EXPECT_TRUE(env.TraceHas(" walk party 0 7 " + std::to_string(4 + 2 * fast) + "\n"));
        EXPECT_EQ(gBattleMenu->menuState, MENU_COMMAND);
        EXPECT_EQ(gBattleMenu->actingUnit, u);
        // Closes the menu that this arrival opened, so the checks of the second pass can only be
        // met by the second arrival.
        gBattleMenu->menuState = MENU_IDLE;
        gBattleMenu->actingUnit = nullptr;
    }
    // 5.0 against 1.5 times the step velocity.
    EXPECT_NEAR(static_cast<double>(frames[0]) / frames[1], 5.0 / 1.5, 0.5);
}

TEST_F(PartyUpdateTest, APathThatRunsOutEndsTheWalkOnTheTileReached) {
    const LPPLNODE u = Add(0, 3, 4);
    OrderWalk(u, 7, 4);
    gStageMap->pathLength = 0;  // no step left after the first
    Until([&] { return u->action != ACTION_WALK; }, 16, 200);
    EXPECT_EQ(u->action, ACTION_IDLE);
    // The order was for tile 7. Stopping early still clears the velocity and opens the command
    // menu, so the member is not left stuck in its walk.
    EXPECT_EQ(u->col, 4);
    EXPECT_EQ(u->vx, 0);
    EXPECT_EQ(gBattleMenu->menuState, MENU_COMMAND);
}

TEST_F(PartyUpdateTest, AFlyerRisesWalksAndLandsBeforeItsCommandMenu) {
    const LPPLNODE u = Add(7, 3, 4);
    OrderWalk(u, 5, 4);
    EXPECT_EQ(u->action, ACTION_RISE);
    std::vector<int> actions;
    Until([&] {
        // The condition is evaluated again and again while the walk runs, so it also serves as a
        // recorder: an action is stored only when it differs from the last one, which leaves the
        // order of the states and not their lengths.
        if (actions.empty() || actions.back() != u->action) actions.push_back(u->action);
        return gBattleMenu->menuState == MENU_COMMAND;
    });
    // It moves while it rises: its first tile cuts the rise short.
    EXPECT_EQ(actions, (std::vector<int>{ACTION_RISE, ACTION_WALK, ACTION_LAND, ACTION_IDLE}));
    EXPECT_EQ(u->height, 0);
    EXPECT_EQ(u->col, 5);
}

TEST_F(PartyUpdateTest, SwingsPlayAtTheirRatesAndEachDealsAHit) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    // With 5000 hp the enemy outlives three swings; a kill would cut the attack short, as the next
    // test shows.
    const LPENNODE e = Enemy(6, 5, kWolf, 5000);
    StartAttack(u, e, 3);
    std::vector<int> ends;  // the update at which each swing's frame wrapped
    int32_t index = 1;
    for (int n = 1; n <= 300 && u->action == ACTION_ATTACK; ++n) {
        Frame(10);
        // A swing that is followed by another shows its end by the new hitIndex. The last one has
        // no successor, so leaving ACTION_ATTACK marks its end.
        if (u->hitIndex != index || u->action != ACTION_ATTACK) {
            ends.push_back(n);
            index = u->hitIndex;
        }
    }
    // 8 frames at 0.01 per ms, then twice at 0.014 (about 572 ms).
    double f = 0;
    const int first = UpdatesToReach(f, 8, 0.01);
    // Each swing starts again at frame 0 and the overshoot is not carried over: at 0.14 per
    // update, 58 updates reach 8.12, and the next swing needs 58 again.
    f = 0;
    const int later = UpdatesToReach(f, 8, 0.014);
    EXPECT_EQ(ends, (std::vector<int>{first, first + later, first + 2 * later}));
    EXPECT_EQ(Count(" attack party 0 5 5 "), 3);
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(group->selected, nullptr);
    EXPECT_EQ(group->enemyTarget, nullptr);
}

TEST_F(PartyBattleTest, AKillInTheFirstSwingEndsTheAttackAndItsCheckDecidesTheStage) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    // 500 attack against 1 hp makes the first hit a kill, so two of the three swings ordered must
    // never be dealt.
    u->attack = 500;
    const LPENNODE e = Enemy(6, 5, kWolf, 1);
    StartAttack(u, e, 3);
    const int updates = Until([&] { return u->action != ACTION_ATTACK; }, 10, 300);
    // The swing lands past frame 4; the kill makes it the last swing, which plays at 0.014.
    double f = 0;
    // The hit needs a frame beyond 4, not equal to it. The small margin keeps a sum that is 4 but
    // for rounding from counting, so update 41 lands at about 4.1. From there 28 updates of 0.14
    // pass 8, which makes 69 in all.
    const int landing = UpdatesToReach(f, 4 + 1e-9, 0.01);
    EXPECT_EQ(updates, landing + UpdatesToReach(f, 8, 0.014));
    EXPECT_EQ(Count(" attack party 0 5 5 "), 1);
    // The enemy is still on the field playing its death when the stage is decided; the check does
    // not wait for its removal.
    EXPECT_EQ(e->action, ACT_DYING);
    // The attack's end checks the stage: its only enemy is falling.
    EXPECT_TRUE(Decided("victory")) << env.Trace();
}

TEST_F(PartyUpdateTest, ASpearStrikesTheEnemyBehindItsTargetButNotAnAlly) {
    for (const bool allyBehind : {false, true}) {
        SCOPED_TRACE(allyBehind);
        const LPPLNODE u = Add(kSpear, 5, 5, 4);
        // Attacker, target and the unit behind stand in one line on tiles 5, 6 and 7 of the row.
        // With 5000 hp neither enemy dies, so the number of attack lines shows who was struck.
        const LPENNODE first = Enemy(6, 5, kWolf, 5000);
        if (allyBehind) {
            Ally(7, 5);
        } else {
            Enemy(7, 5, kWolf, 5000);
        }
        // The trace keeps growing over both passes, so only the difference counts: two lines from
        // one swing with an enemy behind, one with an ally there.
        const int before = Count(" attack party 2 5 5 ");
        StartAttack(u, first, 1);
        Until([&] { return u->action != ACTION_ATTACK; }, 10, 300);
        EXPECT_EQ(Count(" attack party 2 5 5 ") - before, allyBehind ? 1 : 2);
        ClearField();
    }
}

TEST_F(PartyUpdateTest, AHitShakeStepsThroughItsTableAndEndsWhereItBegan) {
    const LPPLNODE u = Add(0, 5, 5);
    u->action = ACTION_DODGE;
    u->shakeDir = DIR_LEFT;
    const double x0 = u->x;
    const double y0 = u->y;
    const int dodges = Count(" sound 18\n");
    // Updates of 10 ms: a step at the first update past each threshold.
    struct Step {
        int update;
        double dx;
    };
    // The table holds time and movement in pairs, and the offsets here are running sums: -10, then
    // -10 + 19 = 9, then 9 - 17 = -8, down to 0. A time must be passed, not just reached, so the
    // step of 20 ms comes at update 3 (30 ms) and that of 220 ms at update 23.
    const Step steps[] = {{3, -10}, {5, 9}, {7, -8}, {9, 7}, {11, -6}, {13, 5},
                          {15, -4}, {17, 3}, {19, -2}, {21, 1}, {23, 0}};
    int n = 0;
    for (const Step& s : steps) {
        while (n < s.update) {
            Frame(10);
            ++n;
            if (n == 6) {
                EXPECT_EQ(Count(" sound 18\n") - dodges, 0) << "before 60 ms";
            }
            if (n == 7) {
                EXPECT_EQ(Count(" sound 18\n") - dodges, 1) << "the first update after 60 ms";
            }
        }
        SCOPED_TRACE(s.update);
        EXPECT_DOUBLE_EQ(u->x - x0, s.dx);
        EXPECT_DOUBLE_EQ(u->y, y0);
    }
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(u->actionTimer, 0);
    EXPECT_EQ(u->shakeStep, 0);
    EXPECT_EQ(Count(" sound 18\n") - dodges, 1);

    // A hit that counters: the shake goes on into the counter-attack.
    u->action = ACTION_HIT_COUNTER;
    // Up shakes along y instead of x. The counter-attack must begin from the old position, or the
    // member would stay displaced on its tile.
    u->shakeDir = DIR_UP;
    Until([&] { return u->action != ACTION_HIT_COUNTER; }, 10, 100);
    EXPECT_EQ(u->action, ACTION_COUNTER);
    EXPECT_DOUBLE_EQ(u->y, y0);
}

TEST_F(PartyBattleTest, ADeathLeavesACorpseWritesBackRemovesAndChecksTheStageEnd) {
    const LPPLNODE u = Add(0, 5, 5);
    // With no enemy on the field the end check could find a victory, as the cast test shows; this
    // one leaves the defeat to be found.
    Enemy(9, 9);
    const int32_t corpses = gCorpseCount;
    // Nothing sets the dying action here: the update has to notice the negative hp by itself.
    u->hp = -3;
    group->selected = u;
    int frames = 0;
    // The member is freed when its death has played out, so the loop asks the list for the
    // pointer, and from then on `u` must not be read.
    while (group->units.Contains(u) && frames < 1000) {
        Frame(16);
        ++frames;
    }
    ASSERT_FALSE(group->units.Contains(u));
    EXPECT_EQ(group->selected, nullptr);
    // Removing a unit does not touch the grid, so the death has to take the occupancy off itself;
    // otherwise the tile would stay blocked.
    EXPECT_EQ(Cell(5, 5), 1);
    EXPECT_EQ(gCorpseCount, corpses + 1);
    EXPECT_EQ(CorpseTable[gCorpseCount - 1].frame, 0);
    EXPECT_EQ(CorpseTable[gCorpseCount - 1].x, 5 * 56 + 28);
    EXPECT_EQ(CorpseTable[gCorpseCount - 1].y, 5 * 48 + 29);
    EXPECT_LE(PartyRoster[0].hp, 0);
    // The last member's removal is checked at once: the next event is the lost stage.
    const std::string log = env.Trace();
    const std::size_t death = log.find(" death party 0 5 5\n");
    ASSERT_NE(death, std::string::npos) << log;
    // Cuts out exactly the line after the death, so any other event logged between the death and
    // the defeat fails the test.
    const std::size_t next = log.find('\n', death) + 1;
    EXPECT_NE(log.substr(next, log.find('\n', next) - next).find(" stage-end defeat"), std::string::npos) << log;
    // 0.001 per ms on frames 0 and 4, 0.003 on 1 to 3: 1000 + 3 x 333.3 + 1000 ms.
    EXPECT_NEAR(frames * 16, 3000, 20);
}

TEST_F(PartyUpdateTest, ThePhaseEndsOnlyWhenEveryMemberIsDoneAndNothingAnimates) {
    const LPPLNODE a = Add(0, 3, 4);
    const LPPLNODE b = Add(1, 5, 4);
    a->acted = 1;
    b->acted = 0;
    b->status = STATUS_FREEZE;  // out of command: counts as done
    struct Case {
        const char* what;
        int32_t busyMark;
        int8_t command;
        bool selection;
        UnitAction action;
        bool ends;
    };
    // The first four cases each break one condition while the others hold, so a failure names the
    // check that is missing. The last one breaks none.
    const Case cases[] = {
        {"a unit animates", 1, BCMD_NONE, false, ACTION_IDLE, false},
        {"the battle is held", 0, BCMD_HOLD, false, ACTION_IDLE, false},
        {"a member is selected", 0, BCMD_NONE, true, ACTION_IDLE, false},
        {"an acted member is not idle", 0, BCMD_NONE, false, ACTION_SPELL_STRUCK, false},
        {"all done", 0, BCMD_NONE, false, ACTION_IDLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, since a case that ends the phase would otherwise leave the next
        // one in the allies' turn.
        gTurnPhase = PHASE_PARTY;
        gUnitBusy = c.busyMark;
        gBattleCommand = c.command;
        group->selected = c.selection ? a : nullptr;
        a->action = c.action;
        gFrameDelta = 16;
        group->Update();
        EXPECT_EQ(gTurnPhase, c.ends ? PHASE_ALLY : PHASE_PARTY);
    }
    gBattleCommand = BCMD_NONE;

    // A member that has not acted keeps the phase open.
    gTurnPhase = PHASE_PARTY;
    // Once the freeze is gone, `b` can be commanded again and still has acted at 0, so the same
    // update that ended the phase before must now leave it open.
    b->status = STATUS_NONE;
    group->Update();
    EXPECT_EQ(gTurnPhase, PHASE_PARTY);
}

TEST_F(PartyUpdateTest, TheStaticTablesAreTheSharedMotionTablesAndTheSkillLists) {
    const int32_t walk[2][4] = {{0, 1, 0, 2}, {0, 1, 2, 1}};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(WalkFrameTable[r][i], walk[r][i]);
    // Eleven pairs of time in ms and movement in px, then a closing 0: 23 entries. The movements
    // add up to 0, which is why a shake ends where it began.
    const int32_t shake[] = {20, -10, 40, 19, 60, -17, 80, 15, 100, -13, 120, 11, 140, -9, 160, 7, 180, -5, 200, 3, 220, -1, 0};
    ASSERT_EQ(std::size(shake), static_cast<std::size_t>(HIT_SHAKE_ENTRIES));
    for (int i = 0; i < HIT_SHAKE_ENTRIES; ++i) EXPECT_EQ(HitShakeTable[i], shake[i]);
    // The direction is the index: row 0 stands still, followed by up, down, left and right. Rows
    // are numbered downwards, so up is negative.
    const double v[5][2] = {{0, 0}, {0, -0.15}, {0, 0.15}, {-0.15, 0}, {0.15, 0}};
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(StepVelocityTable[d].vx, v[d][0]);
        EXPECT_EQ(StepVelocityTable[d].vy, v[d][1]);
    }
    for (int id = 0; id < 90; ++id) {
        SCOPED_TRACE(id);
        const bool zoom = id == 54 || id == 56 || id == 61 || id == 62 || id == 64 || id == 65 || id == 66 ||
                          id == 68 || id == 69;
        // The two groups overlap: 56 both zooms and deals its own hits, while 53, 67 and 70 deal
        // their own without a zoom.
        EXPECT_EQ(IsZoomSkill(id), zoom);
        EXPECT_EQ(IsSelfResolvingSkill(id), id == 53 || id == 56 || id == 67 || id == 70);
    }
    const int32_t announce[] = {65, 67, 69, 0, 0, 75, 77, 79, 0, 0, 0};
    for (int type = 0; type <= 10; ++type) EXPECT_EQ(AnnounceSoundOf(type), announce[type]) << type;
}

}  // namespace

namespace {

using partytest::PartyBattleTest;
using partytest::PartyUpdateTest;
using partytest::kWolf;

TEST_F(PartyUpdateTest, ASpecialAttackEndsWithAClosingHitUnlessItDealsItsOwn) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    // Enough mp and enemy hp for fourteen attacks in a row, so neither runs out and changes the
    // course of a later id.
    u->mp = 1000;
    const LPENNODE e = Enemy(6, 5, kWolf, 50000);
    for (const int id : {53, 54, 56, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}) {
        SCOPED_TRACE(id);
        // Where the last one left it (the dash moves the member), aimed at the enemy.
        u->col = u->row = 5;
        u->x = TileCentreX(5);
        u->y = TileCentreY(5);
        u->facing = DIR_RIGHT;
        group->targetCol = 6;
        group->targetRow = 5;
        const int before = Count(" attack party 0 5 5 ");
        group->skillCommand = static_cast<uint8_t>(id);
        group->enemyTarget = e;
        group->selected = u;
        // Starting from a held zoom shows both outcomes: a zooming id must turn it to ZOOM_OUT,
        // and the others must leave it as it is.
        gZoomState = ZOOM_HELD;
        u->action = ACTION_SKILL;  // no sprite set: it has played out at the first update
        u->frame = 0;              // before any event of its row
        u->shakeStep = 0;
        // A value other than 0, so that the 0 expected after the attack proves a reset.
        u->actionTimer = 7;
        Frame();
        const bool selfResolving = id == 53 || id == 56 || id == 67 || id == 70;
        const bool zoom = id == 54 || id == 56 || id == 61 || id == 62 || id == 64 || id == 65 || id == 66 ||
                          id == 68 || id == 69;
        EXPECT_EQ(Count(" attack party 0 5 5 ") - before, selfResolving ? 0 : 1);
        EXPECT_EQ(gZoomState, zoom ? ZOOM_OUT : ZOOM_HELD);
        EXPECT_EQ(u->action, ACTION_IDLE);
        EXPECT_EQ(u->actionTimer, 0);
        EXPECT_EQ(group->skillCommand, 0);
        EXPECT_EQ(group->enemyTarget, nullptr);
        EXPECT_EQ(group->selected, nullptr);
        // The closing hit may leave the enemy in a reaction, so it is put back to idle before the
        // next id.
        e->action = ACT_IDLE;
    }
    gZoomState = ZOOM_OFF;
}

TEST_F(PartyUpdateTest, AZoomingSpecialAttackWaitsForTheZoomBeforeItsSprite) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    // One id for each path: 61 zooms, 63 does not, and 67 neither zooms nor starts with a trail.
    // Under ZOOM_IN only 61 is held back; the other two go on to ACTION_SKILL in the first update.
    for (const int id : {61, 63, 67}) {
        SCOPED_TRACE(id);
        group->skillCommand = static_cast<uint8_t>(id);
        u->action = ACTION_SKILL_START;
        u->trailOn = 0;
        gZoomState = ZOOM_IN;
        Frame();
        if (id == 61) {
            EXPECT_EQ(u->action, ACTION_SKILL_START);
            gZoomState = ZOOM_HELD;
            Frame();
        }
        EXPECT_EQ(u->action, ACTION_SKILL);
        EXPECT_EQ(u->trailOn, id == 67 ? 0 : 1);  // 67 starts without its trail
        EXPECT_EQ(u->actionTimer, 0);
        u->action = ACTION_IDLE;
    }
    gZoomState = ZOOM_OFF;
    group->skillCommand = 0;
}

TEST_F(PartyBattleTest, ACastHandsTheSpellOnAndClosesWhenTheManagerIsIdle) {
    const LPPLNODE u = Add(0, 5, 5);
    u->action = ACTION_CAST;
    group->selected = u;
    // The cast state passes from running to done, spell and idle. The member waits while it runs,
    // starts the spell once it is done, waits again until the magic manager is idle, and only then
    // closes its action and drops the selection.
    gBattleEffects->castState = CAST_RUNNING;
    Frame();
    EXPECT_EQ(u->action, ACTION_CAST);
    gBattleEffects->castState = CAST_DONE;
    gMagicEffects->idle = 0;
    Frame();
    EXPECT_EQ(gBattleEffects->castState, CAST_SPELL);  // and the spell started
    gMagicEffects->idle = 0;  // it plays
    Frame();
    EXPECT_EQ(u->frame, 1);
    EXPECT_EQ(u->action, ACTION_CAST);
    gMagicEffects->idle = 1;
    Frame();
    EXPECT_EQ(gBattleEffects->castState, CAST_IDLE);
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(group->selected, nullptr);
    EXPECT_TRUE(Decided("victory"));  // the closing steps check the stage: no enemy is left
}

TEST_F(PartyUpdateTest, ALevelUpFlourishesAtTheFifthIdleCount) {
    const LPPLNODE u = Add(0, 5, 5);
    u->frameRate = 0.005;
    // The count starts at 1 and the flourish comes at 5, so four new idle frames are needed. At
    // 0.005 per ms each takes 200 ms, which gives 80 updates of 10 ms.
    u->idleCount = 1;
    // Each new idle frame (200 ms) counts one: four of them, 800 ms.
    const int updates = Until([&] { return u->action == ACTION_FLOURISH; }, 10, 200);
    EXPECT_NEAR(updates, 80, 1);
    // The count is cleared when the flourish starts; if it stayed at 5, the member could flourish
    // again on returning to idle.
    EXPECT_EQ(u->idleCount, 0);
    Until([&] { return u->action != ACTION_FLOURISH; }, 10, 400);
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(u->frame, 0);
}

}  // namespace
