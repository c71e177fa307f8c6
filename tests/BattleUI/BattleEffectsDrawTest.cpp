// Drawing the battle effects: what each kind queues (set, frame, mode, place, depth), the hit
// strips, numbers, marks and snow drawn straight onto the canvas, corpses, and projectile trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "BattleUI/BattleEffectTables.h"
#include "EffectsTestEnv.h"
#include "Engine/Display.h"
#include "Engine/Surface.h"
#include "KvsWriter.h"
#include "Stage/StageMap.h"

namespace {

using effectstest::EffectsTest;

// Spawns effects in the manager, sets their timers and places by hand, runs a draw pass and
// compares the result with worked-out values. Effects that go through the draw queue are read back
// with Queued(), so a case starts with DropQueue to lose the nodes of the one before. Numbers,
// marks and snow bypass the queue, so those tests blank the canvas and read its 16-bit pixels.
// Where the exact frame must be recognised there, a set is swapped for one whose pixel colours
// give the frame number.
uint16_t CanvasAt(int x, int y) {
    return reinterpret_cast<const uint16_t*>(lpBuffer->pixels + static_cast<std::size_t>(y) * lpBuffer->pitch)[x];
}

uint16_t SurfaceAt(const Surface& s, int x, int y) {
    const VideoSurface* v = s.GetSurface();
    return reinterpret_cast<const uint16_t*>(v->pixels + static_cast<std::size_t>(y) * v->pitch)[x];
}

// Clears 480 rows by the pitch, padding included, so that a pixel other than 0 afterwards was
// drawn by the code under test.
void BlankCanvas() { std::memset(lpBuffer->pixels, 0, static_cast<std::size_t>(lpBuffer->pitch) * 480); }

class EffectsDrawTest : public EffectsTest {
protected:
    // The camera test creates a stage map; deleting it here keeps its camera from shifting the
    // next test's effects. For the other tests the pointer is null and the delete does nothing.
    void TearDown() override {
        delete gStageMap;
        gStageMap = nullptr;
        EffectsTest::TearDown();
    }

    // Replaces a set of the manager by one of `count` w x h frames with offsets (ox, oy), frame f
    // filled with the colour f + 1 inside a black border: a canvas pixel names the frame drawn.
    static void UseCodedSet(Surface*& set, int count, int w, int h, int ox, int oy) {
        KvsSpriteSet coded = KvsStrip('0', w, h, count, ox, oy);
        // Colours start at 1 because 0 is the blank canvas and the border: frame 0 reads as 1,
        // frame 11 as 12.
        for (int f = 0; f < count; ++f)
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < w - 1; ++x) coded.At(f * w + x, y) = static_cast<uint16_t>(f + 1);
        const auto path = std::filesystem::current_path() / "coded.kvs";
        ASSERT_TRUE(WriteKvs(path, coded));
        // set is a reference to the manager's own pointer, so the old surface is freed here and
        // the manager draws from the new one at once.
        delete set;
        set = new Surface(path.string(), 1);
        ASSERT_NE(set->GetSurface(), nullptr);
    }
};

TEST_F(EffectsDrawTest, HitStripTableIsTheSetsLayout) {
    // Kinds in one row share a frame count and the per-facing flag; each has its own first frame.
    // A list of fewer than six kinds ends with -1.
    struct Row {
        int kinds[6];
        int firsts[6];
        int frames;
        int perFacing;
    };
    const Row rows[] = {
        {{0, 1, 2, 3, 4, 5}, {0, 20, 40, 60, 80, 100}, 5, 1},
        {{6, -1}, {120}, 5, 1},
        {{71, -1}, {140}, 5, 0},
        {{8, 9, -1}, {160, 180}, 5, 1},
        {{10, -1}, {200}, 6, 1},
        {{11, -1}, {224}, 5, 1},
        {{12, -1}, {244}, 6, 1},
        {{13, -1}, {268}, 5, 0},
        {{14, 15, 16, 17, 18, 19}, {273, 289, 305, 321, 337, 353}, 4, 1},
        {{20, -1}, {369}, 4, 0},
        {{21, 22, 23, 24, -1}, {374, 379, 384, 389}, 5, 0},
        {{25, -1}, {394}, 6, 1},
    };
    // Kinds named in no row, such as 7, stay all zero here, so the real table must hold zeros for
    // them as well.
    HitStrip expected[EFFECT_KIND_COUNT] = {};
    for (const Row& row : rows)
        for (int i = 0; i < 6 && row.kinds[i] >= 0; ++i) {
            // Places left out of a list are filled with 0, which is also a real kind; kind 0
            // stands first in its row, so a later 0 cannot mean it.
            if (i > 0 && row.kinds[i] == 0) break;
            expected[row.kinds[i]] = {row.firsts[i], row.frames, row.perFacing};
        }
    for (int kind = 0; kind < EFFECT_KIND_COUNT; ++kind) {
        EXPECT_EQ(HitStripTable[kind].first, expected[kind].first) << kind;
        EXPECT_EQ(HitStripTable[kind].frames, expected[kind].frames) << kind;
        EXPECT_EQ(HitStripTable[kind].perFacing, expected[kind].perFacing) << kind;
    }
    const int32_t cast[] = {0, 16, 19, 17, 19, 20, 24};
    const int32_t flash[] = {18, 23, 28, 33, 38, 43};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(CastFrames[n], cast[n]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ElementFlashBase[k], flash[k]);
    // The last strip, kind 25, starts at 394 and has 6 frames for each of four facings: 394 + 24 =
    // 418 frames needed.
    EXPECT_GE(fx().hitSet->GetFrameCount(), 418u);
}

TEST_F(EffectsDrawTest, HitSparkSitsOnTheAttackersSideAndNeedsAFacing) {
    struct Case {
        int32_t facing;
        int32_t dx, dy, depth;
    };
    // Offsets are from the effect's point at (300, 200). Facing 1 gives y 200 - 60 = 140 and the
    // key 200 - 10 + 200 = 390.
    const Case cases[] = {{1, 0, -60, -10}, {2, 0, 8, 10}, {3, -44, -20, 0}, {4, 44, -20, 0}};
    for (const Case& c : cases) {
        DropQueue();
        fx().RemoveAll();
        fx().SpawnEffect(300, 200, c.facing, 15);
        // Just below 3, so the frame has to come from cutting the fraction off: 2, not 3.
        Newest()->timer = 2.9;
        fx().Draw();
        const std::vector<DRAWNODE> queued = Queued();
        ASSERT_EQ(queued.size(), 1u) << c.facing;
        EXPECT_EQ(queued[0].mode, DRAW_SCREEN);
        EXPECT_EQ(queued[0].x, 300 + c.dx) << c.facing;
        EXPECT_EQ(queued[0].y, 200 + c.dy) << c.facing;
        EXPECT_EQ(queued[0].key, static_cast<uint32_t>(200 + c.depth + 200)) << c.facing;
        // Kind 15 starts at 289 with 4 frames a facing, so facing 3 shows 289 + 2 x 4 + 2 = 299.
        EXPECT_EQ(queued[0].frame, static_cast<uint32_t>(289 + (c.facing - 1) * 4 + 2)) << c.facing;
        EXPECT_EQ(queued[0].surface, fx().hitSet);
    }
    // One strip for every facing; no facing, or a frame the set does not hold, shows nothing.
    DropQueue();
    fx().RemoveAll();
    fx().SpawnEffect(300, 200, 2, 21);
    Newest()->timer = 1;
    fx().Draw();
    ASSERT_EQ(Queued().size(), 1u);
    // Kind 21 starts at 374 and ignores the facing: 374 + 1. Counted per facing, facing 2 would
    // have given 380.
    EXPECT_EQ(Queued()[0].frame, 375u);
    // Facings run from 1 to 4; these lie just outside on both sides, plus a negative one.
    for (int32_t facing : {0, 5, -1}) {
        DropQueue();
        fx().RemoveAll();
        fx().SpawnEffect(300, 200, facing, 0);
        fx().Draw();
        EXPECT_TRUE(Queued().empty()) << facing;
    }
    // With 10 frames left in the set, frame 20 is out of range and must be skipped. The effect
    // remaining from the loop has facing -1 and adds nothing.
    UseCodedSet(fx().hitSet, 10, 8, 8, 4, 4);
    DropQueue();
    fx().SpawnEffect(300, 200, 1, 1);  // frame 20
    fx().Draw();
    EXPECT_TRUE(Queued().empty());
}

TEST_F(EffectsDrawTest, EachKindQueuesItsFrameInItsModeAndDepth) {
    // The set is named by a member pointer and looked up after the spawn, because spawning a burst
    // can replace the manager's set.
    struct Case {
        int32_t kind;
        double timer;
        Surface* BattleEffects::*set;
        uint32_t frame;
        int16_t mode;
        int32_t depth;  // from the point's screen y
        int32_t dy;
    };
    // Kinds 43 to 51 follow each other 20 frames apart: 51 at 19 is 8 x 20 + 19 = 179, and 45 at
    // 25 stops on its last frame, 2 x 20 + 19 = 59. Kinds 58 to 63 add the timer to
    // ElementFlashBase: 63 at 4.99 is 43 + 4 = 47.
    const Case cases[] = {
        {FX_DEATH, 2.5, &BattleEffects::dieSet, 7, DRAW_ADDITIVE, 300, 0},
        {FX_PUFF, 3, &BattleEffects::dieSet, 3, DRAW_PLAIN, 300, 0},
        {FX_SPARKLE, 10.7, &BattleEffects::starSet, 10, DRAW_ADDITIVE, 10, -14},
        {43, 4, &BattleEffects::statusUpSet, 4, DRAW_PLAIN, 10, 0},
        {45, 25, &BattleEffects::statusUpSet, 59, DRAW_PLAIN, 10, 0},
        {51, 19, &BattleEffects::statusUpSet, 179, DRAW_PLAIN, 10, 0},
        {FX_PILLAR, 4, &BattleEffects::pillarSet, 4, DRAW_TINT, 50, 0},
        {58, 2, &BattleEffects::dieSet, 20, DRAW_PLAIN, 300, 0},
        {60, 0, &BattleEffects::dieSet, 28, DRAW_PLAIN, 300, 0},
        {63, 4.99, &BattleEffects::dieSet, 47, DRAW_PLAIN, 300, 0},
        {FX_CAST, 5, &BattleEffects::castSet, 5, DRAW_ADDITIVE, 300, 0},
        {65, 3, &BattleEffects::burstSet, 3, DRAW_ADDITIVE, 300, 0},
        {66, 3, &BattleEffects::burstSet, 3, DRAW_SCREEN, 300, 0},
        {69, 1, &BattleEffects::burstSet, 1, DRAW_ADDITIVE, 300, 0},
    };
    for (const Case& c : cases) {
        DropQueue();
        fx().RemoveAll();
        // Casts and bursts have their own spawning calls; the other kinds go through SpawnEffect.
        // In each case the new node is the one Newest() returns.
        if (c.kind == FX_CAST)
            fx().StartSpellAnimation(320, 240, 1);
        else if (IsBurstKind(c.kind))
            fx().SpawnSkillBurst(320, 240, c.kind);
        else
            fx().SpawnEffect(320, 240, 0, c.kind);
        Newest()->timer = c.timer;
        fx().Draw();
        const std::vector<DRAWNODE> queued = Queued();
        ASSERT_EQ(queued.size(), 1u) << c.kind;
        EXPECT_EQ(queued[0].surface, fx().*c.set) << c.kind;
        EXPECT_EQ(queued[0].frame, c.frame) << c.kind;
        EXPECT_EQ(queued[0].mode, c.mode) << c.kind;
        EXPECT_EQ(queued[0].x, 320) << c.kind;
        EXPECT_EQ(queued[0].y, 240 + c.dy) << c.kind;
        // The key is the point's screen y plus the kind's depth plus 200, and dy does not enter
        // it: the sparkle is drawn at 226 but keyed 240 + 10 + 200 = 450.
        EXPECT_EQ(queued[0].key, static_cast<uint32_t>(240 + c.depth + 200)) << c.kind;
    }
    // Kinds that show nothing, corpses (their own pass) and unknown kinds queue nothing.
    DropQueue();
    fx().RemoveAll();
    for (int32_t kind : {26, 36, 39, 55, 56, 200}) fx().SpawnEffect(320, 240, 1, kind);
    fx().AddCorpse(320, 240, 1);
    BlankCanvas();
    fx().Draw();
    EXPECT_TRUE(Queued().empty());
    // An empty queue does not rule out drawing straight onto the canvas, so a grid of every fourth
    // pixel each way is checked too.
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4) ASSERT_EQ(CanvasAt(x, y), 0) << x << "," << y;
}

TEST_F(EffectsDrawTest, TheCameraPlacesEffectsAndOnlyTheVisibleOnesQueue) {
    gStageMap = new StageMap();
    // The half pixel shows where the fraction is dropped.
    gStageMap->cameraX = 100.5;
    gStageMap->cameraY = 40;
    const int32_t ox = fx().dieSet->GetFrameOffsetX(3);
    const int32_t w = fx().dieSet->GetFrameWidth(3);
    fx().SpawnEffect(320, 240, 0, FX_PUFF);
    Newest()->timer = 3;
    fx().Draw();
    ASSERT_EQ(Queued().size(), 1u);
    // The frame's left edge is cut to a whole number first and the offset added back after. With
    // an offset of 10, 209.5 becomes 209 and x is 219.
    const int32_t left = static_cast<int32_t>(320 - ox - 100.5);
    EXPECT_EQ(Queued()[0].x, left + ox);
    EXPECT_EQ(Queued()[0].y, 240 - 40);
    EXPECT_EQ(Queued()[0].key, static_cast<uint32_t>(200 + 300 + 200));

    // The box overlaps the screen by a pixel, then not at all.
    DropQueue();
    // The left edge comes to 1 - w, so the box ends on screen column 0. One pixel further left it
    // ends on column -1 and nothing may be queued.
    Newest()->x = 100.5 + ox - w + 1;
    fx().Draw();
    EXPECT_EQ(Queued().size(), 1u);
    DropQueue();
    Newest()->x = 100.5 + ox - w;
    fx().Draw();
    EXPECT_TRUE(Queued().empty());
}

TEST_F(EffectsDrawTest, NumberDigitsRunTwoStepsApartAndStopAtTheLast) {
    // Ten digits of 36 frames each: three styles of 12 steps. A frame is digit x 36 + style x 12 +
    // step.
    UseCodedSet(fx().numberSet, 360, 8, 8, 4, 8);
    fx().SpawnEffect(200, 300, 123, FX_NUMBER);
    // 10000 selects style 2 and 45 is the number shown. Two digits start at 400 - 1 x 4 = 396,
    // where three start at 200 - 2 x 4 = 192.
    fx().SpawnEffect(400, 300, 10000 + 45, FX_NUMBER);
    // The box: left 200 - 2 x 4, top 300 - 8; digit k at (left + 11k, top + 8 - 14), its frame's box
    // 4 left and 8 above that.
    const auto frameAt = [](int x0, int k) { return CanvasAt(x0 + 11 * k - 4 + 1, 300 - 8 + 8 - 14 - 8 + 1) - 1; };
    Age(17);  // 4.08: the fourth step
    BlankCanvas();
    fx().Draw();
    EXPECT_TRUE(Queued().empty()) << "numbers are drawn at once";
    // Each digit runs two steps ahead of the one to its left. At step 4 the digits 1, 2, 3 show
    // steps 4, 6 and 8, so the third is frame 3 x 36 + 8 = 116.
    EXPECT_EQ(frameAt(192, 0), 1 * 36 + 0 + 4);
    EXPECT_EQ(frameAt(192, 1), 2 * 36 + 0 + 6);
    EXPECT_EQ(frameAt(192, 2), 3 * 36 + 0 + 8);
    EXPECT_EQ(frameAt(396, 0), 4 * 36 + 2 * 12 + 4);  // style 2
    EXPECT_EQ(frameAt(396, 1), 5 * 36 + 2 * 12 + 6);
    Age(33);  // 12
    BlankCanvas();
    fx().Draw();
    // After 50 updates in all, at 0.24 each, the timer is 12, past the last step, so the digits
    // stand together on step 11.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(frameAt(192, k), (k + 1) * 36 + 11) << k;
}

TEST_F(EffectsDrawTest, MissAndOkMarksDrawAtOnceByTheBoxOfFrameZero) {
    // Each mark has 12 frames, the miss from 0 and the OK from 12. The miss at 13.2 stays on its
    // last frame, 11, and the OK at 3 shows 12 + 3 = 15.
    UseCodedSet(fx().okMissSet, 24, 10, 10, 5, 20);
    fx().SpawnEffect(300, 200, 0, FX_MISS);
    Newest()->timer = 13.2;
    fx().SpawnEffect(100, 100, 0, FX_OK);
    Newest()->timer = 3;
    BlankCanvas();
    fx().Draw();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(CanvasAt(300 - 5 + 1, 200 - 20 + 1), 11 + 1);
    EXPECT_EQ(CanvasAt(100 - 5 + 1, 100 - 20 + 1), 15 + 1);
}

TEST_F(EffectsDrawTest, SnowFlakesAreCutAtTheScreenEdges) {
    const Surface& snow = *fx().snowPicture;
    // A cell is a 5 x 5 piece of the snow picture, cell 2 starting at x 10. The half in the timer
    // must be dropped when the cell is chosen.
    const auto flake = [](double x, double y, int cell) {
        gBattleEffects->SpawnEffect(0, 0, 0, FX_SNOW);
        EFFECTNODE& n = *gBattleEffects->effects.First();
        n.x = x;
        n.y = y;
        n.timer = cell + 0.5;
    };
    // One flake each for the left, right and bottom edge. At x -2 the first two columns are lost,
    // so canvas column 0 shows picture column 10 + 2; at 637 three columns remain, and at 478 two
    // rows.
    flake(-2, 100, 2);
    flake(637, 200, 1);
    flake(300.7, 478, 3);
    flake(-5, 300, 0);  // wholly off the screen
    BlankCanvas();
    fx().Draw();
    EXPECT_TRUE(Queued().empty());
    int flakePixels = 0;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(CanvasAt(i, 100 + j), SurfaceAt(snow, 10 + 2 + i, j)) << i << "," << j;
            EXPECT_EQ(CanvasAt(637 + i, 200 + j), SurfaceAt(snow, 5 + i, j)) << i << "," << j;
            flakePixels += CanvasAt(i, 100 + j) != 0;
        }
    // Black equal to black would pass the comparisons above, so the left flake must have at least
    // one lit pixel.
    EXPECT_GT(flakePixels, 0);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i) EXPECT_EQ(CanvasAt(300 + i, 478 + j), SurfaceAt(snow, 15 + i, j));
    // The left flake covers columns -2 to 2, so column 3 must be untouched.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(CanvasAt(3, 100 + j), 0);
}

TEST_F(EffectsDrawTest, CorpsesQueueSeeThroughOnStagesWithABackMap) {
    fx().AddCorpse(300, 200, 5);
    // The puff is there to be left out: DrawCorpses must queue the corpse alone.
    fx().SpawnEffect(300, 200, 0, FX_PUFF);
    for (int32_t stage : {30, 1}) {
        DropQueue();
        gStage = stage;
        fx().DrawCorpses();
        const std::vector<DRAWNODE> queued = Queued();
        ASSERT_EQ(queued.size(), 1u) << stage;
        EXPECT_EQ(queued[0].mode, stage == 1 ? DRAW_TRANSLUCENT : DRAW_PLAIN);
        EXPECT_EQ(queued[0].surface, fx().corpseSet);
        EXPECT_EQ(queued[0].frame, 5u);
        EXPECT_EQ(queued[0].x, 300);
        EXPECT_EQ(queued[0].y, 200);
        EXPECT_EQ(queued[0].key, static_cast<uint32_t>(200 - 100 + 200));
    }
    // The box is the frame's size at the point itself; frames outside the set show nothing.
    const int32_t w = fx().corpseSet->GetFrameWidth(0);
    // A corpse at -w + 1 still covers column 0 and is queued. One at -w ends before the screen,
    // one at 640 starts after it, and frame 146 is not in the set.
    fx().RemoveAll();
    fx().AddCorpse(-w + 1, 50, 0);
    fx().AddCorpse(-w, 60, 0);
    fx().AddCorpse(640, 70, 0);
    fx().AddCorpse(100, 80, 146);
    DropQueue();
    fx().DrawCorpses();
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].y, 50);
}

TEST_F(EffectsDrawTest, ProjectileTrailFollowsItsVisibleDraws) {
    fx().LaunchArrow(2, 2, 9, 2, 0);  // no shooter: faces right, frame 4
    EFFECTNODE& arrow = *Newest();
    ASSERT_EQ(arrow.timer, 4);
    std::vector<PlatRect> drawn;
    // Queued() gives the newest node first; reversing it puts the projectile itself at 0 and its
    // trail copies after it.
    const auto draw = [&] {
        DropQueue();
        fx().Draw();
        std::vector<DRAWNODE> q = Queued();
        std::reverse(q.begin(), q.end());  // in the order queued
        return q;
    };
    for (int i = 0; i < 10; ++i) {
        Age(1);
        const std::vector<DRAWNODE> q = draw();
        ASSERT_FALSE(q.empty());
        drawn.push_back({q[0].x, q[0].y, 0, 0});
        // Each copy stands where the projectile was 3, 6 or 9 visible draws ago, so it appears
        // once that much history exists: the second node at the fourth draw, the fourth at the
        // tenth.
        const size_t copies = i >= 9 ? 4 : i >= 6 ? 3 : i >= 3 ? 2 : 1;
        ASSERT_EQ(q.size(), copies) << i;
        const int entries[4] = {0, 3, 6, 9};
        const int16_t modes[4] = {DRAW_PLAIN, DRAW_TINT, DRAW_SCREEN, DRAW_TINT};
        for (size_t k = 0; k < copies; ++k) {
            const PlatRect& at = drawn[drawn.size() - 1 - entries[k]];
            EXPECT_EQ(q[k].x, at.left);
            EXPECT_EQ(q[k].y, at.top);
            EXPECT_EQ(q[k].mode, modes[k]);
            EXPECT_EQ(q[k].key, static_cast<uint32_t>(at.top + 20 + 200));
            EXPECT_EQ(q[k].frame, 4u);
        }
    }
    // One update moves this arrow 8 points along its path, so the first draw is at point 8 and not
    // at the start.
    EXPECT_EQ(drawn[0].left, static_cast<int32_t>(arrow.pathX[8]));

    // Out of view: nothing queued, nothing recorded; back in view the history goes on.
    const double x = arrow.x;
    arrow.x = 5000;
    EXPECT_TRUE(draw().empty());
    arrow.x = x;
    const std::vector<DRAWNODE> q = draw();
    ASSERT_EQ(q.size(), 4u);
    // This is the eleventh visible draw, so three back is the eighth, drawn[7]. Had the hidden
    // draw been recorded, drawn[8] would show here.
    EXPECT_EQ(q[1].x, drawn[drawn.size() - 3].left);

    // Arrow-rain arrows and bolts draw from their own frames.
    arrow.volley = 1;
    // Rain arrows add 16 to the direction frame, 16 + 4 = 20. Bolts start at 32, even with volley
    // still set.
    EXPECT_EQ(draw()[0].frame, 20u);
    arrow.kind = FX_BOLT;
    arrow.timer = 0;
    EXPECT_EQ(draw()[0].frame, 32u);
}

// A queued cast or burst frame is drawn by the next flush even when its set has been replaced
// in between; the replaced set is freed at the next draw pass.
TEST_F(EffectsDrawTest, AReplacedSetLivesUntilTheFlushThatDrawsIt) {
    fx().SpawnSkillBurst(320, 240, 67);
    Newest()->timer = 5;
    fx().Draw();
    ASSERT_EQ(Queued().size(), 1u);
    // The queued node still refers to the surface of kind 67, so freeing it at this point would
    // leave the flush reading released memory.
    fx().SpawnSkillBurst(320, 240, 68);  // replaces se_4 before the flush
    BlankCanvas();
    FlushDrawQueue();
    int lit = 0;
    // An 80 x 80 area round the burst's point; one lit pixel is enough to show that the old frame
    // was drawn.
    for (int y = 180; y < 260; ++y)
        for (int x = 280; x < 360; ++x) lit += CanvasAt(x, y) != 0;
    EXPECT_GT(lit, 0);
    fx().Draw();
    EXPECT_EQ(fx().burstSet->fileName, ".\\Common\\_skill\\se_5.kvs");
}

}  // namespace
