// Arrows and bolts among real unit groups: their paths and direction frames, the fixed number of
// flying updates, and the landing's hit by the sides of shooter and target, the arrow rain's and
// the bolt's skill damage with their sound and burst.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../Units/CombatFixture.h"
#include "EffectsTestEnv.h"

namespace {

// Launches arrows and bolts between units placed on tiles, steps them with Age, and checks the
// path, the landing update and what the landing leaves: lost hp, numbers, bursts and sound 11.
// Points are tile centres, (col x 56 + 28, row x 48 + 29). The suite shares one folder of effect
// files, while each SetUp makes a new sound trace and enters that folder. Several tests call
// TearDown and SetUp in mid-body to get a fresh battle, so the two must undo each other exactly.
class ProjectileTest : public CombatTest {
protected:
    static void SetUpTestSuite() {
        CombatTest::SetUpTestSuite();
        // One folder serves the whole suite and is deleted after its last test; the traces made in
        // SetUp only borrow its path.
        soundTree_ = new testsupport::TempDir;
        ASSERT_TRUE(effectstest::WriteEffectTree(soundTree_->path()));
    }
    static void TearDownTestSuite() {
        delete soundTree_;
        soundTree_ = nullptr;
        CombatTest::TearDownTestSuite();
    }
    void SetUp() override {
        CombatTest::SetUp();
        sound_ = std::make_unique<effectstest::SoundTrace>(soundTree_->path());
        gFrameDelta = 16;
        // The bursts load their sets when they are spawned.
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(soundTree_->path());
    }
    void TearDown() override {
        // Must come back before the next SetUp, which would otherwise save the effect folder as
        // the one to return to.
        std::filesystem::current_path(oldCwd_);
        sound_.reset();
        CombatTest::TearDown();
    }

    static BattleEffects& fx() { return *gBattleEffects; }
    static EFFECTNODE* Newest() { return fx().effects.First(); }
    static void Age(int updates) {
        for (int i = 0; i < updates; ++i) fx().Update();
    }
    // Effects of a kind at a point.
    static int EffectsAt(int kind, double x, double y) {
        int count = 0;
        for (const EFFECTNODE* e : Effects()) count += e->kind == kind && e->x == x && e->y == y;
        return count;
    }
    // The newline ends the number, so a sound such as 110 is not counted.
    int Sounds11() const { return sound_->Count(" sound 11\n"); }

    std::unique_ptr<effectstest::SoundTrace> sound_;

private:
    static inline testsupport::TempDir* soundTree_ = nullptr;
    std::filesystem::path oldCwd_;
};

TEST(BernsteinBasis, IsTheBinomialTimesThePowers) {
    EXPECT_DOUBLE_EQ(BernsteinBasis(1, 0, 0.25), 0.75);
    EXPECT_DOUBLE_EQ(BernsteinBasis(1, 1, 0.25), 0.25);
    // Three ways to choose 1 of 3, times 0.5, times 0.5 squared: 3 x 0.5 x 0.25 = 0.375.
    EXPECT_DOUBLE_EQ(BernsteinBasis(3, 1, 0.5), 0.375);
    EXPECT_DOUBLE_EQ(BernsteinBasis(4, 2, 0.5), 0.375);
    // At both ends of the range a factor is 0 to the power 0, which has to count as 1 or the curve
    // would miss its end points.
    EXPECT_DOUBLE_EQ(BernsteinBasis(3, 0, 0), 1.0);
    EXPECT_DOUBLE_EQ(BernsteinBasis(3, 3, 1), 1.0);
    EXPECT_DOUBLE_EQ(BernsteinBasis(5, 2, 0.3), 10 * 0.09 * std::pow(0.7, 3));
    // An index above the degree has no term and gives 0.
    EXPECT_DOUBLE_EQ(BernsteinBasis(2, 3, 0.5), 0.0);
}

TEST_F(ProjectileTest, ArrowFliesAFixedNumberOfUpdatesAlongItsSegment) {
    struct Case {
        int col, row, tcol, trow;
        int flying;
    };
    // The flight time does not follow the distance: four rows down and one column left takes 7
    // updates, two rows straight down takes 13.
    const Case cases[] = {{5, 5, 6, 5, 7}, {5, 5, 7, 6, 7}, {5, 5, 4, 9, 7}, {5, 5, 5, 7, 13}, {5, 5, 8, 8, 13}, {2, 9, 9, 1, 13}};
    for (const Case& c : cases) {
        fx().RemoveAll();
        Srand(21);
        fx().LaunchArrow(c.col, c.row, c.tcol, c.trow, 0);
        // Seeding again replays the launch's first random number, the scatter of 0 to 39 pixels
        // added to the end point's x. The launch must draw it before other random numbers, or endX
        // no longer agrees.
        Srand(21);
        const double endX = c.tcol * 56 + 28 + Rand() % 40;
        EFFECTNODE* arrow = Newest();
        ASSERT_EQ(arrow->kind, FX_ARROW);
        // The step is in path points, of which the last is 100. Steps of 16 pass it on the 7th
        // update (112) and steps of 8 on the 13th (104); the position is then held at 100.
        EXPECT_EQ(arrow->pathStep, c.flying == 7 ? 16 : 8);
        EXPECT_EQ(arrow->startX, c.col * 56 + 28);
        EXPECT_EQ(arrow->startY, c.row * 48 + 29);
        EXPECT_EQ(arrow->vx, c.tcol * 56 + 28);
        EXPECT_EQ(arrow->vy, c.trow * 48 + 29);
        EXPECT_EQ(arrow->rate, 0);
        EXPECT_DOUBLE_EQ(arrow->pathX[0], c.col * 56 + 28);
        // The path starts 23 pixels above the tile's centre but ends level with the target's;
        // startY keeps the centre itself.
        EXPECT_DOUBLE_EQ(arrow->pathY[0], c.row * 48 + 29 - 23);
        EXPECT_DOUBLE_EQ(arrow->pathX[100], endX);
        EXPECT_DOUBLE_EQ(arrow->pathY[100], c.trow * 48 + 29);
        EXPECT_NEAR(arrow->pathX[37], 0.63 * arrow->pathX[0] + 0.37 * endX, 1e-9);
        Age(c.flying);
        ASSERT_TRUE(fx().effects.Contains(arrow));
        EXPECT_EQ(arrow->x, arrow->pathX[100]) << "the last flight position is the path's end";
        EXPECT_EQ(arrow->y, arrow->pathY[100]);
        // The landing takes an update of its own after the last flight position, and that one
        // removes the arrow.
        Age(1);
        EXPECT_FALSE(fx().effects.Contains(arrow)) << c.tcol << "," << c.trow;
    }
}

TEST_F(ProjectileTest, ArrowFramesTurnClockwiseFromTheShootersFacing) {
    struct Case {
        int facing;
        int tcol, trow;  // from (5, 5)
        int volley;
        int frame;
    };
    // Sixteen directions run clockwise, with 0 up, 4 right, 8 down and 12 left. The facing gives
    // the base and each tile off its line turns the arrow one frame: facing 1 to (7, 1) is 0 + 2,
    // and to (4, 2) is -1, wrapped to 15. Rain arrows, in the last row, keep the base frame.
    const Case cases[] = {
        {1, 5, 1, 0, 0},  {1, 7, 1, 0, 2},  {1, 4, 2, 0, 15}, {2, 5, 9, 0, 8},  {2, 6, 9, 0, 7},  {2, 3, 9, 0, 10},
        {3, 1, 5, 0, 12}, {3, 1, 4, 0, 13}, {3, 1, 7, 0, 10}, {4, 9, 5, 0, 4},  {4, 9, 3, 0, 2},  {4, 9, 6, 0, 5},
        {1, 7, 1, 1, 0},  {2, 6, 9, 1, 8},  {3, 1, 4, 1, 12}, {4, 9, 3, 1, 4},
    };
    PLNODE* archer = AddMember(6, 5, 5, 1);
    for (const Case& c : cases) {
        archer->facing = static_cast<uint8_t>(c.facing);
        fx().LaunchArrow(5, 5, c.tcol, c.trow, c.volley);
        EXPECT_EQ(Newest()->timer, c.frame) << c.facing << " to " << c.tcol << "," << c.trow << " volley " << c.volley;
        EXPECT_EQ(Newest()->value, c.facing);
        EXPECT_EQ(Newest()->volley, c.volley);
    }
    // Enemies and allies shoot by their own facing; from an empty tile the arrow faces its target.
    AddEnemy(20, 2, 2, 2);
    fx().LaunchArrow(2, 2, 2, 6, 0);
    EXPECT_EQ(Newest()->value, 2);
    AddAlly(30, 8, 8, 3);
    fx().LaunchArrow(8, 8, 4, 8, 0);
    EXPECT_EQ(Newest()->value, 3);
    // The target is straight below, so the arrow takes facing 2 and its base frame 8.
    fx().LaunchArrow(0, 0, 0, 4, 0);
    EXPECT_EQ(Newest()->value, 2);
    EXPECT_EQ(Newest()->timer, 8);
}

TEST_F(ProjectileTest, PlainArrowResolvesTheHitBySides) {
    enum Side { PARTY, ENEMY, ALLY };
    for (Side shooterSide : {PARTY, ENEMY, ALLY}) {
        for (Side targetSide : {PARTY, ENEMY, ALLY}) {
            SCOPED_TRACE(testing::Message() << "shooter " << shooterSide << " target " << targetSide);
            // Each pairing gets a new battle, so that units and damage from the one before cannot
            // count.
            TearDown();
            SetUp();
            const auto add = [this](Side side, int col, int facing) -> void* {
                if (side == PARTY) return AddMember(0, col, 5, facing);
                if (side == ENEMY) return AddEnemy(20, col, 5, facing);
                return AddAlly(30, col, 5, facing);
            };
            add(shooterSide, 5, 4);
            void* target = add(targetSide, 6, 3);
            // The void pointer has to be cast back by side: enemies are ENNODE, party members and
            // allies both PLNODE.
            int32_t* hp = targetSide == ENEMY ? &static_cast<ENNODE*>(target)->hp : &static_cast<PLNODE*>(target)->hp;
            if (targetSide == ENEMY)
                static_cast<ENNODE*>(target)->status = STATUS_FREEZE;
            else
                static_cast<PLNODE*>(target)->status = STATUS_FREEZE;
            fx().LaunchArrow(5, 5, 6, 5, 0);
            // Seven flying updates for this one-tile shot and one to land.
            Age(8);
            // An unhurt unit has 500. The hit lands for all nine pairings, a target on the
            // shooter's own side included.
            EXPECT_LT(*hp, 500);
            EXPECT_EQ(Sounds11(), 0);
            EXPECT_EQ(FindEffect(66), nullptr);
        }
    }
    // A shooter that has left its tile does no harm.
    TearDown();
    SetUp();
    PLNODE* shooter = AddMember(0, 5, 5, 4);
    ENNODE* target = AddEnemy(20, 6, 5, 3);
    target->status = STATUS_FREEZE;
    fx().LaunchArrow(5, 5, 6, 5, 0);
    // A single pixel off the launch point is enough for the shooter not to be found at landing.
    shooter->x += 1;
    Age(8);
    EXPECT_EQ(target->hp, 500);
}

TEST_F(ProjectileTest, ArrowRainLandsWithSkillDamageSoundAndBurst) {
    AddMember(6, 5, 8, 1);  // the archer
    ENNODE* first = AddEnemy(20, 3, 2, 2);
    ENNODE* second = AddEnemy(21, 7, 2, 2);
    first->status = second->status = STATUS_FREEZE;
    // A marker value, so that the check below can tell whether the landing wrote lastDamage.
    gPartyUnitGroup->lastDamage = -7;
    for (int col : {3, 7, 5}) fx().LaunchArrow(5, 8, col, 2, 1);  // the last onto an empty tile
    // These shots fly for 13 updates, so nothing may sound before the 14th.
    Age(13);
    EXPECT_EQ(Sounds11(), 0);
    Age(1);  // all three land in this update
    EXPECT_EQ(Sounds11(), 3);
    EXPECT_LT(first->hp, 500);
    EXPECT_LT(second->hp, 500);
    for (const ENNODE* e : {first, second}) {
        EXPECT_EQ(EffectsAt(FX_NUMBER, e->x, e->y + 14), 1) << "one number over each enemy";
        EXPECT_EQ(EffectsAt(66, e->x, e->y), 1);
    }
    EXPECT_EQ(EffectsAt(FX_NUMBER, 5 * 56 + 28, 2 * 48 + 29 + 14), 0);
    EXPECT_EQ(EffectsAt(66, 5 * 56 + 28, 2 * 48 + 29), 1) << "the empty tile still bursts";
    EXPECT_NE(gPartyUnitGroup->lastDamage, -7);
    EXPECT_EQ(fx().burstKind, 66);

    // Without the archer the arrows only burst.
    TearDown();
    SetUp();
    ENNODE* alone = AddEnemy(20, 3, 2, 2);
    fx().LaunchArrow(5, 8, 3, 2, 1);
    Age(14);
    EXPECT_EQ(alone->hp, 500);
    // SetUp made a new trace, so this counts the one arrow and not the three before it.
    EXPECT_EQ(Sounds11(), 1);
    EXPECT_EQ(EffectsAt(66, alone->x, alone->y), 1);
}

TEST_F(ProjectileTest, BoltTakesTheFirstEnemyInListOrderWithinFourTilesOfItsFacing) {
    // No caster of type 5: no bolt.
    AddEnemy(20, 5, 3, 2);
    // The enemy stands in line three tiles up, so the missing caster is the reason that nothing is
    // launched.
    fx().LaunchBolt(5, 6, 0, 0);
    EXPECT_TRUE(fx().effects.Empty());

    // Near and far enemy swap places in the list between the two rounds, which shows that list
    // order and not distance picks the target.
    for (bool nearFirst : {true, false}) {
        TearDown();
        SetUp();
        AddMember(5, 5, 6, 1);
        AddEnemy(22, 5, 1, 2);  // five tiles up: out of reach
        AddEnemy(23, 6, 5, 2);  // not in the line
        AddEnemy(24, 5, 7, 1);  // behind the caster
        // The list runs from the newest: the enemy added last comes first.
        ENNODE* far = nearFirst ? AddEnemy(20, 5, 3, 2) : nullptr;
        ENNODE* near = AddEnemy(21, 5, 5, 2);
        if (!nearFirst) far = AddEnemy(20, 5, 3, 2);
        const ENNODE* expected = gEnemyUnitGroup->units.First();
        ASSERT_TRUE(expected == near || expected == far);
        // The target tile (9, 9) is not where the bolt goes: it aims at the enemy found along the
        // caster's facing.
        fx().LaunchBolt(5, 6, 9, 9);
        ASSERT_EQ(fx().effects.Count(), 1u);
        const EFFECTNODE& bolt = *Newest();
        EXPECT_EQ(bolt.kind, FX_BOLT);
        EXPECT_EQ(bolt.vx, expected->x);
        EXPECT_EQ(bolt.vy, expected->y);
        EXPECT_EQ(bolt.value, 1);
        EXPECT_EQ(bolt.timer, 0);
        EXPECT_EQ(bolt.pathStep, 8);
        EXPECT_DOUBLE_EQ(bolt.pathY[0], 6 * 48 + 29 - 20);
        EXPECT_DOUBLE_EQ(bolt.pathX[100], expected->x);
    }

    // Each facing looks along its own line; nothing in it, no bolt.
    struct Case {
        int facing;
        int col, row;  // of the enemy, from the caster at (5, 6)
        bool taken;
    };
    // Four tiles are in reach and five are not: from row 6, row 10 is hit and row 11 missed.
    // Facing 0 has no line at all.
    const Case cases[] = {{1, 5, 2, true}, {2, 5, 10, true}, {2, 5, 11, false}, {3, 1, 6, true},
                          {3, 0, 6, false}, {4, 9, 6, true}, {4, 6, 7, false},  {0, 5, 5, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        AddMember(5, 5, 6, c.facing);
        AddEnemy(20, c.col, c.row, 2);
        fx().LaunchBolt(5, 6, 0, 0);
        EXPECT_EQ(fx().effects.Count(), c.taken ? 1u : 0u) << c.facing << " " << c.col << "," << c.row;
    }
}

TEST_F(ProjectileTest, BoltLandingShowsTheLastDamageAndAppliesTheSkill) {
    AddMember(5, 5, 6, 1);
    ENNODE* target = AddEnemy(20, 5, 4, 2);
    target->status = STATUS_FREEZE;
    // Set before the launch: the number over the target is this earlier damage, read as the bolt
    // lands, not the amount that its own skill takes off.
    gPartyUnitGroup->lastDamage = 321;
    fx().LaunchBolt(5, 6, 0, 0);
    EFFECTNODE* bolt = Newest();
    Age(13);
    ASSERT_TRUE(fx().effects.Contains(bolt));
    EXPECT_EQ(Sounds11(), 0);
    Age(1);
    EXPECT_FALSE(fx().effects.Contains(bolt));
    EXPECT_EQ(Sounds11(), 1);
    ASSERT_EQ(EffectsAt(FX_NUMBER, target->x, target->y + 14), 1);
    EXPECT_STREQ(FindEffect(FX_NUMBER)->digits, "321");
    EXPECT_LT(target->hp, 500);
    EXPECT_EQ(EffectsAt(66, target->x, target->y), 1);

    // A target that moved away takes nothing; the bolt still sounds and bursts where it aimed.
    fx().LaunchBolt(5, 6, 0, 0);
    // The aim is copied now because the bolt's node is gone once it has landed.
    const double aimX = Newest()->vx, aimY = Newest()->vy;
    target->y -= 48;
    const int32_t hp = target->hp;
    Age(14);
    EXPECT_EQ(target->hp, hp);
    EXPECT_EQ(Sounds11(), 2);
    // The target had not yet moved at the launch, so the second burst is at the same point as the
    // first, which is still showing.
    EXPECT_EQ(EffectsAt(66, aimX, aimY), 2);
}

}  // namespace
