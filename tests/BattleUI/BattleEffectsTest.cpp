// The battle effects manager: its sets, spawning with every kind's clock, the ageing and end of
// each kind, snow, sparkle follow-ups, the cast handshake, bursts and the list's ownership.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BattleUI/BattleEffectTables.h"
#include "EffectsTestEnv.h"
#include "Engine/Surface.h"
#include "TestSupport.h"

namespace {

using effectstest::EffectsTest;

TEST_F(EffectsTest, ConstructionLoadsTheSetsAndClearsTheFlagsAndCorpses) {
    for (Surface* set : {fx().etcSet, fx().emotionSet, fx().eSet, fx().statusUpSet, fx().numberSet, fx().snowPicture,
                         fx().dieSet, fx().starSet, fx().hitSet, fx().okMissSet, fx().pillarSet, fx().arrowTrailSet,
                         fx().corpseSet, fx().rainSet}) {
        ASSERT_NE(set, nullptr);
        EXPECT_NE(set->GetSurface(), nullptr) << set->fileName;
        EXPECT_EQ(set->colorKey, 1u) << set->fileName;
    }
    EXPECT_EQ(fx().castSet, nullptr);
    EXPECT_EQ(fx().burstSet, nullptr);
    EXPECT_EQ(fx().burstKind, 0);
    EXPECT_EQ(fx().castState, CAST_IDLE);
    EXPECT_EQ(fx().itemEffectPending, 0);
    EXPECT_TRUE(fx().effects.Empty());
    EXPECT_EQ(fx().corpseSet->fileName, ".\\Common\\Spr\\corp.kvs");

    // The second costume's corpses; a new manager clears the corpse table.
    gCorpseCount = 7;
    gCorpseLoadCount = 3;
    CorpseTable[2] = {1, 2, 3};
    delete gBattleEffects;
    gAltCostume = 1;
    gBattleEffects = new BattleEffects();
    EXPECT_EQ(fx().corpseSet->fileName, ".\\Common\\Spr\\corp2.kvs");
    EXPECT_EQ(gCorpseCount, 0);
    EXPECT_EQ(gCorpseLoadCount, 0);
    EXPECT_EQ(CorpseTable[2].frame, 0);
}

TEST_F(EffectsTest, OnlyThePillarAndArrowSetsAreFatalWhenMissing) {
    testsupport::TempDir empty;
    std::filesystem::current_path(empty.path());
    BattleEffects missing;
    std::filesystem::current_path(tree());
    const std::string trace = sound().Trace();
    EXPECT_NE(trace.find(" fatal shadow Surface Create failed.\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" fatal arrow surface create failed.\n"), std::string::npos) << trace;
    EXPECT_EQ(sound().Count(" fatal "), 2) << trace;
    EXPECT_EQ(missing.hitSet->GetSurface(), nullptr);
}

TEST_F(EffectsTest, NumberValuesDecodeIntoDigitsStyleAndRaise) {
    struct Case {
        int32_t value;
        const char* digits;
        int32_t style;
        int32_t raise;
    };
    const Case cases[] = {
        {7, "7", 0, 0},
        {0, "0", 0, 0},
        {99, "99", 0, 0},
        {123, "123", 0, 0},
        {1234, "1234", 0, 0},
        {10000, "0000", 0, 0},  // the last four digits of 10000
        {10005, "5", 2, 0},
        {20000, "0000", 2, 0},
        {20001, "1", 1, 0},
        {20000 + 35 + 40 * 100000, "35", 1, 40},
        {20000 + 12345, "2345", 1, 0},
        {20000 + 99999 + 3 * 100000, "9999", 1, 3},
        {-5, "0", 0, 0},  // no negative numbers are shown
    };
    for (const Case& c : cases) {
        fx().SpawnEffect(300, 200, c.value, FX_NUMBER);
        const EFFECTNODE& n = *Newest();
        EXPECT_STREQ(n.digits, c.digits) << c.value;
        EXPECT_EQ(n.value, c.style) << c.value;
        EXPECT_EQ(n.y, 200 - c.raise) << c.value;
        EXPECT_EQ(n.x, 300);
        EXPECT_DOUBLE_EQ(n.rate, 0.015);
    }
}

// Updates from the spawn until the node is gone, at a fixed frame time; -1 when it outlives the limit.
int UpdatesToLive(int32_t kind, int32_t value, uint32_t delta, int limit = 2000) {
    gBattleEffects->SpawnEffect(100, 100, value, kind);
    EFFECTNODE* node = gBattleEffects->effects.First();
    gFrameDelta = delta;
    for (int n = 1; n <= limit; ++n) {
        gBattleEffects->Update();
        if (!gBattleEffects->effects.Contains(node)) return n;
    }
    gBattleEffects->RemoveAll();
    return -1;
}

TEST_F(EffectsTest, EveryKindAgesAtItsRateAndEndsAtItsTest) {
    struct Case {
        int32_t kind;
        int32_t value;
        uint32_t delta;
        int updates;  // -1: never ends
    };
    const Case cases[] = {
        // 16 ms frames: hit sparks 0.48 a frame, numbers and marks 0.24, 0.02-kinds 0.32, sparkle 0.4.
        {0, 1, 16, 11},        {14, 1, 16, 9},         {10, 1, 16, 13},  {71, 1, 16, 11},  {20, 1, 16, 9},
        {25, 1, 16, 13},       {FX_NUMBER, 5, 16, 67}, {FX_MISS, 0, 16, 67}, {FX_OK, 0, 16, 80},
        {FX_DEATH, 0, 16, 41}, {FX_PUFF, 0, 16, 16},   {58, 0, 16, 16},  {63, 0, 16, 16},  {FX_PILLAR, 0, 16, 57},
        {43, 0, 16, 146},      {51, 0, 16, 146},       {FX_SPARKLE, 0, 16, 123},
        {FX_CAST, 2, 16, 60},  // timer > 19
        {FX_CAST, 9, 16, 1},   // a cast number without frames ends at once
        // 100 ms frames count 30 ms on the clocks: a 5-frame spark lives six updates.
        {0, 1, 100, 6},        {FX_NUMBER, 5, 100, 36},
        // Kinds that show nothing, and unknown kinds, go at their first update.
        {26, 0, 16, 1},        {36, 0, 16, 1},         {39, 0, 16, 1},   {55, 0, 16, 1},   {56, 0, 16, 1},
        {72, 0, 16, 1},        {-1, 0, 16, 1},         {300, 0, 16, 1},
        // Snow and corpses stay.
        {FX_SNOW, 0, 16, -1},  {FX_CORPSE, 0, 16, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(UpdatesToLive(c.kind, c.value, c.delta), c.updates) << "kind " << c.kind;
}

TEST_F(EffectsTest, SpawnSetsEachKindsClock) {
    struct Case {
        int32_t kind;
        double rate;
        int32_t frameCount;
    };
    const Case cases[] = {{0, 0.03, 5},        {14, 0.03, 4},      {12, 0.03, 6},     {FX_NUMBER, 0.015, 0},
                          {FX_DEATH, 0.02, 0}, {FX_PUFF, 0.02, 0}, {60, 0.02, 0},     {FX_CAST, 0.02, 0},
                          {FX_PILLAR, 0.02, 0}, {FX_SPARKLE, 0.015, 0}, {44, 0.015, 0}, {FX_MISS, 0.015, 0},
                          {66, 0.015, 0},      {56, 0.015, 0}};
    for (const Case& c : cases) {
        fx().SpawnEffect(10, 20, 3, c.kind);
        EXPECT_DOUBLE_EQ(Newest()->rate, c.rate) << c.kind;
        EXPECT_EQ(Newest()->frameCount, c.frameCount) << c.kind;
        EXPECT_EQ(Newest()->timer, 0) << c.kind;
    }
    EXPECT_EQ(sound().Count(" sound 7\n"), 1);  // the death burst
}

TEST_F(EffectsTest, EffectsEndingInOneUpdateGoTogetherAndNoNodeAgesTwice) {
    fx().SpawnEffect(0, 0, 0, FX_PUFF);    // oldest: the walk's last node
    fx().SpawnEffect(0, 0, 5, FX_NUMBER);  // between the two puffs
    fx().SpawnEffect(0, 0, 0, FX_PUFF);
    fx().SpawnEffect(0, 0, 0, FX_MISS);
    EFFECTNODE* miss = Nodes()[0];
    EFFECTNODE* number = Nodes()[2];
    Age(8, 30);  // 4.8: both puffs stand
    ASSERT_EQ(fx().effects.Count(), 4u);
    Age(1, 30);  // 5.4: both end in this update
    ASSERT_EQ(fx().effects.Count(), 2u);
    EXPECT_EQ(Nodes()[0], miss);
    EXPECT_EQ(Nodes()[1], number);
    EXPECT_NEAR(miss->timer, 9 * 0.45, 1e-9);
    EXPECT_NEAR(number->timer, 9 * 0.45, 1e-9);
}

TEST_F(EffectsTest, SnowDriftsByTheWholeFrameAndStartsAgainInTheView) {
    Srand(11);
    fx().SpawnEffect(100, 50, 0, FX_SNOW);
    Srand(11);
    const int32_t cell = Rand() % 2;
    const double vx = (Rand() % 4 + 1) / 100.0;
    const double vy = (Rand() % 4 + 1) / 100.0;
    EFFECTNODE& flake = *Newest();
    EXPECT_EQ(flake.timer, cell);
    EXPECT_EQ(flake.vx, vx);
    EXPECT_EQ(flake.vy, vy);

    Age(1, 100);  // the clock takes 30 ms, the drift 100
    EXPECT_DOUBLE_EQ(flake.x, 100 + 100 * vx);
    EXPECT_DOUBLE_EQ(flake.y, 50 + 100 * vy);
    EXPECT_DOUBLE_EQ(flake.timer, cell + 0.45);

    flake.timer = 3.9;
    const uint32_t seed = 99;
    Srand(seed);
    Age(1, 16);  // 4.14: a new place inside the view (camera at 0, no map)
    Srand(seed);
    const int32_t newCell = Rand() % 2;
    const int32_t x = Rand() % 630;
    const int32_t y = Rand() % 470;
    EXPECT_EQ(flake.timer, newCell);
    EXPECT_EQ(flake.x, x);
    EXPECT_EQ(flake.y, y);
}

TEST_F(EffectsTest, SparkleEndsWithItsFollowUpAtItsPoint) {
    struct Case {
        int32_t followUp;
        int32_t kind;     // of the follow-up
        const char* digits;  // a number's
        int32_t value;
        int sounds59;
    };
    const Case cases[] = {
        {43, 43, "", 0, 1},            // level up: the icon and its sound
        {FX_OK, FX_OK, "", 0, 0},
        {44, 44, "", 0, 0},
        {20000 + 50, FX_NUMBER, "50", 1, 0},  // an HP gain
        {10000 + 30, FX_NUMBER, "30", 2, 0},
        {1000, FX_NUMBER, "1000", 0, 0},
    };
    for (const Case& c : cases) {
        fx().RemoveAll();
        const int before = sound().Count(" sound 59\n");
        fx().SpawnEffect(150, 90, c.followUp, FX_SPARKLE);
        Newest()->x = 150.7;  // follow-ups take the truncated point
        fx().itemEffectPending = 1;
        Age(122, 16);  // 48.8
        ASSERT_EQ(Newest()->kind, FX_SPARKLE);
        EXPECT_EQ(fx().itemEffectPending, 1);
        Age(1, 16);
        ASSERT_EQ(fx().effects.Count(), 1u) << c.followUp;
        const EFFECTNODE& next = *Newest();
        EXPECT_EQ(next.kind, c.kind) << c.followUp;
        EXPECT_EQ(next.x, 150);
        EXPECT_EQ(next.y, 90);
        EXPECT_EQ(next.timer, 0) << "aged from the next frame on";
        EXPECT_EQ(next.value, c.value);
        if (c.kind == FX_NUMBER) {
            EXPECT_STREQ(next.digits, c.digits);
        }
        EXPECT_EQ(fx().itemEffectPending, 0);
        EXPECT_EQ(sound().Count(" sound 59\n") - before, c.sounds59) << c.followUp;
    }
}

TEST_F(EffectsTest, CastAnimationRunsTheHandshake) {
    fx().StartSpellAnimation(200, 150, 2);
    ASSERT_NE(fx().castSet, nullptr);
    EXPECT_EQ(fx().castSet->fileName, ".\\Common\\Magic\\magicSp02.kvs");
    EXPECT_EQ(fx().castSet->GetFrameCount(), 20u);
    EXPECT_EQ(fx().castState, CAST_RUNNING);
    const EFFECTNODE& cast = *Newest();
    EXPECT_EQ(cast.kind, FX_CAST);
    EXPECT_EQ(cast.value, 2);
    EXPECT_DOUBLE_EQ(cast.rate, 0.02);

    fx().castState = CAST_IDLE;
    Age(1, 30);
    EXPECT_EQ(fx().castState, CAST_RUNNING) << "every pass over the node sets it again";
    Age(30, 30);  // 18.6
    EXPECT_EQ(fx().castState, CAST_RUNNING);
    Age(2, 30);  // 19.8 > 19
    EXPECT_TRUE(fx().effects.Empty());
    EXPECT_EQ(fx().castState, CAST_DONE);
    fx().castState = CAST_SPELL;  // the caster hands the spell on
    Age(5, 30);
    EXPECT_EQ(fx().castState, CAST_SPELL);

    // The next cast replaces the set; a file that does not load is fatal.
    fx().StartSpellAnimation(0, 0, 6);
    EXPECT_EQ(fx().castSet->fileName, ".\\Common\\Magic\\magicSp06.kvs");
    EXPECT_EQ(sound().Count(" fatal "), 0);
    fx().StartSpellAnimation(0, 0, 7);
    EXPECT_EQ(sound().Count(" fatal magicSpellSurface create failed\n"), 1);
    EXPECT_EQ(fx().castState, CAST_RUNNING);
}

TEST_F(EffectsTest, BurstsShareTheSetOfTheLastKind) {
    fx().SpawnSkillBurst(300, 200, 66);
    ASSERT_NE(fx().burstSet, nullptr);
    Surface* se3 = fx().burstSet;
    EXPECT_EQ(se3->fileName, ".\\Common\\_skill\\se_3.kvs");
    EXPECT_EQ(fx().burstKind, 66);
    EFFECTNODE* older = Newest();
    EXPECT_EQ(older->kind, 66);
    EXPECT_DOUBLE_EQ(older->rate, 0.015);
    EXPECT_EQ(older->value, 0);
    fx().SpawnSkillBurst(10, 10, 66);
    EXPECT_EQ(fx().burstSet, se3) << "the same kind keeps its set";

    older->timer = 13.5;  // se_3 has 14 frames: still playing
    fx().SpawnSkillBurst(10, 10, 67);
    EXPECT_EQ(fx().burstSet->fileName, ".\\Common\\_skill\\se_4.kvs");
    EXPECT_EQ(fx().burstKind, 67);
    Age(4, 30);  // 15.3: within se_4's 16 frames
    EXPECT_TRUE(fx().effects.Contains(older));
    Age(2, 30);  // 16.2
    EXPECT_FALSE(fx().effects.Contains(older));

    // A kind without a burst set drops the set: the bursts still playing end at once.
    fx().SpawnSkillBurst(10, 10, 65);
    EXPECT_EQ(fx().burstSet->fileName, ".\\Common\\_skill\\se_2.kvs");
    fx().SpawnSkillBurst(10, 10, 40);
    EXPECT_EQ(fx().burstSet, nullptr);
    EXPECT_EQ(fx().burstKind, 65);
    Age(1, 16);
    for (const EFFECTNODE* node : Nodes()) EXPECT_FALSE(IsBurstKind(node->kind));
}

TEST_F(EffectsTest, RemovalUnlinksAndFrees) {
    fx().SpawnEffect(0, 0, 0, FX_SNOW);
    fx().SpawnEffect(0, 0, 0, FX_MISS);
    fx().SpawnEffect(0, 0, 0, FX_OK);
    EFFECTNODE* middle = Nodes()[1];
    fx().RemoveNode(middle);
    ASSERT_EQ(fx().effects.Count(), 2u);
    EXPECT_EQ(Nodes()[0]->next, Nodes()[1]);
    EXPECT_EQ(Nodes()[1]->prev, Nodes()[0]);
    fx().AddCorpse(5, 5, 1);
    fx().RemoveAll();
    EXPECT_TRUE(fx().effects.Empty());
    EXPECT_EQ(fx().effects.head->next, fx().effects.head);
    EXPECT_EQ(gCorpseCount, 1) << "the table is the corpses' record, not the list";
}

// Under LeakSanitizer: the manager frees every node, the on-demand sets and any set it retired.
TEST_F(EffectsTest, DestroyingTheManagerWithEverythingLiveFreesIt) {
    for (int32_t kind = 0; kind < 72; ++kind) fx().SpawnEffect(100 + kind, 100, 1, kind);
    fx().AddCorpse(300, 200, 3);
    fx().StartSpellAnimation(100, 100, 1);
    fx().StartSpellAnimation(100, 100, 3);  // the first set waits for the next draw
    fx().SpawnSkillBurst(100, 100, 68);
    fx().SpawnSkillBurst(100, 100, 69);
    fx().LaunchArrow(1, 1, 4, 4, 0);
    Age(3);
    fx().Draw();
    fx().StartSpellAnimation(100, 100, 4);
    delete gBattleEffects;
    gBattleEffects = nullptr;
}

}  // namespace
