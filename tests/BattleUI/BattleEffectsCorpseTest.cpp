// Corpses: the nodes and the table rows they are recorded in, the cap of 120, clearing, and the
// replay of a loaded save's rows.
#include <gtest/gtest.h>

#include "EffectsTestEnv.h"

namespace {

using effectstest::EffectsTest;

int CorpseNodes() {
    int count = 0;
    for (const EFFECTNODE* node : gBattleEffects->effects) count += node->kind == FX_CORPSE;
    return count;
}

TEST_F(EffectsTest, CorpsesAreRecordedInOrderUpToTheCap) {
    fx().AddCorpse(300, 200, 17);
    const EFFECTNODE& corpse = *Newest();
    EXPECT_EQ(corpse.kind, FX_CORPSE);
    EXPECT_EQ(corpse.timer, 17);
    EXPECT_EQ(corpse.rate, 0);
    EXPECT_EQ(corpse.x, 300);
    EXPECT_EQ(corpse.y, 200);
    EXPECT_EQ(gCorpseCount, 1);
    EXPECT_EQ(CorpseTable[0].frame, 17);
    EXPECT_EQ(CorpseTable[0].x, 300);
    EXPECT_EQ(CorpseTable[0].y, 200);
    Age(100, 30);
    EXPECT_EQ(corpse.timer, 17) << "a corpse's frame is its character type";

    for (int i = 1; i < 120; ++i) fx().AddCorpse(i, 2 * i, i % 146);
    EXPECT_EQ(gCorpseCount, 120);
    EXPECT_EQ(CorpseTable[119].x, 119);
    EXPECT_EQ(CorpseTable[119].y, 238);
    fx().AddCorpse(999, 999, 5);  // the 121st: neither shown nor recorded
    EXPECT_EQ(gCorpseCount, 120);
    EXPECT_EQ(CorpseNodes(), 120);
    EXPECT_NE(Newest()->x, 999);
}

TEST_F(EffectsTest, ClearingRemovesOnlyTheCorpses) {
    fx().SpawnEffect(1, 1, 0, FX_SNOW);
    fx().AddCorpse(10, 10, 1);
    fx().SpawnEffect(2, 2, 0, FX_MISS);
    fx().AddCorpse(20, 20, 2);
    gCorpseLoadCount = 2;
    fx().ClearCorpses();
    EXPECT_EQ(CorpseNodes(), 0);
    EXPECT_EQ(fx().effects.Count(), 2u);
    EXPECT_EQ(gCorpseCount, 0);
    EXPECT_EQ(gCorpseLoadCount, 0);
    for (const CorpseRow& row : CorpseTable) EXPECT_EQ(row.frame | row.x | row.y, 0);
}

TEST_F(EffectsTest, LoadedCorpsesAreReplayedFromACopyOfTheirRows) {
    // As loading leaves it: the rows read from the save, and a corpse the new stage already has.
    for (int i = 0; i < 5; ++i) CorpseTable[i] = {i + 1, 100 * i, 10 * i};
    gCorpseLoadCount = 5;
    gCorpseCount = 0;
    fx().AddCorpse(7, 7, 9);  // overwrites loaded row 0 in the table
    CorpseTable[0] = {1, 0, 0};
    ReplaySavedCorpses(fx());
    ASSERT_EQ(gCorpseCount, 6);
    EXPECT_EQ(CorpseTable[0].frame, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(CorpseTable[i + 1].frame, i + 1) << i;
        EXPECT_EQ(CorpseTable[i + 1].x, 100 * i) << i;
        EXPECT_EQ(CorpseTable[i + 1].y, 10 * i) << i;
    }
    EXPECT_EQ(CorpseNodes(), 6);
    EXPECT_EQ(Newest()->timer, 5) << "the last row is the newest node";

    // A damaged count replays at most 120 rows.
    fx().ClearCorpses();
    gCorpseLoadCount = 500;
    ReplaySavedCorpses(fx());
    EXPECT_EQ(gCorpseCount, 120);
    gCorpseLoadCount = -3;
    fx().ClearCorpses();
    ReplaySavedCorpses(fx());
    EXPECT_EQ(gCorpseCount, 0);
}

}  // namespace
