// The unit sprite writers: the frame layouts that the unit groups draw from.
#include <gtest/gtest.h>

#include "UnitSpriteWriter.h"

namespace {

bool SameFrame(KvsSpriteSet& set, int a, int b, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (set.At(x, a * h + y) != set.At(x, b * h + y)) return false;
    return true;
}

// The number of non-key pixels of frame f of a set laid out one frame under another.
int Ink(KvsSpriteSet& set, int f, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += set.At(x, f * h + y) != 0;
    return n;
}

TEST(UnitSpriteWriter, CharacterSetsHoldFourFacingsAndTheDyingFrames) {
    KvsSpriteSet set = CharSpriteSet(21);
    ASSERT_EQ(set.frames.size(), 94u);
    EXPECT_EQ(set.At(0, 0), 0);  // the colour key
    for (const KvsFrameRecord& f : set.frames) {
        EXPECT_EQ(f.width, kCharFrameWidth);
        EXPECT_EQ(f.height, kCharFrameHeight);
        EXPECT_EQ(f.offX, 16);
        EXPECT_EQ(f.offY, 46);
    }
    for (int f = 0; f < 89; ++f) EXPECT_GT(Ink(set, f, 32, 48), 100) << f;  // 84..88: the party's flourish
    for (int f = 89; f < 93; ++f) EXPECT_GT(Ink(set, f, 32, 48), Ink(set, f + 1, 32, 48)) << f;
    // The facings differ (the eye), the swing frames differ from the idle ones.
    for (int facing = 1; facing < 4; ++facing) EXPECT_FALSE(SameFrame(set, 0, facing * 21, 32, 48)) << facing;
    EXPECT_FALSE(SameFrame(set, 42, 51, 32, 48));
    EXPECT_NE(CharBodyColour565(20), CharBodyColour565(21));
}

TEST(UnitSpriteWriter, CirclesSkillSetsAndFlamesHaveTheirFrameCounts) {
    EXPECT_EQ(CircleSpriteSet().frames.size(), 16u);
    EXPECT_EQ(CircleSpriteSet().frames[0].width, 142);
    EXPECT_EQ(CircleSpriteSet().frames[0].height, 85);
    EXPECT_EQ(SkillSpriteSet(18, 2).frames.size(), 18u);
    EXPECT_EQ(FlameSpriteSet(8).frames.size(), 8u);
    EXPECT_EQ(FlameSpriteSet(3).frames.size(), 3u);
}

}  // namespace
