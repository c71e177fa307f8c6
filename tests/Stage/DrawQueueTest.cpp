// The draw queue: depth order, equal keys, the spell-freeze filter, part requests and the
// translucency swing.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "StageTestEnv.h"

namespace {

using stagetest::At;

// Queues draws of solid coloured tile frames, flushes them and reads canvas pixels to see which
// were drawn and which ended on top. Requests are kept in a ring sorted by key, and a flush draws
// them in that order and empties it. The battle command, the frame time and the translucency
// values are globals that the tests set before flushing.
class DrawQueueTest : public testing::Test {
protected:
    void SetUp() override {
        CreateDrawQueue();
        // Tile.kvs: fifty solid 34 x 26 frames, 0..9 black (the key), the others distinct.
        sprites = std::make_unique<Surface>(".\\Common\\Spr\\Tile.kvs", 1);
        ASSERT_NE(sprites->GetSurface(), nullptr);
        ClearCanvas();
    }
    void TearDown() override {
        // Requests hold plain pointers to the sprites, which this fixture owns, so the queue goes
        // first.
        DestroyDrawQueue();
        sprites.reset();
    }
    // Frames lie side by side and each is one solid colour, so a single pixel identifies it. Frame
    // 20 is read at column 20 * 34 + 3 = 683.
    uint16_t FrameColor(uint32_t frame) const {
        return At(sprites->GetSurface(), static_cast<int>(frame) * kTileFrameWidth + 3, 3);
    }

    stagetest::StageEnv env;
    std::unique_ptr<Surface> sprites;
};

TEST_F(DrawQueueTest, AscendingUnsignedKeysAndTheLaterRequestFirstAmongEqualKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, uint32_t>> requests;  // depth, frame, in queueing order
        uint32_t onTop;
    };
    // The key is depth + 200 taken as unsigned: -200 gives 0 and -199 gives 1, while -201 and -250
    // wrap to values near the 32-bit maximum and are drawn last. A request goes in front of those
    // with an equal key, so the first one queued is drawn last.
    const Case cases[] = {
        {"equal keys: the first queued ends on top", {{0, 10}, {0, 20}, {0, 30}}, 10},
        {"-150 before 0", {{0, 10}, {-150, 20}}, 10},
        {"-150 before 0, queued the other way", {{-150, 20}, {0, 10}}, 10},
        {"-250 wraps to a huge key and comes last", {{-250, 20}, {900, 10}}, 20},
        {"-200 is key 0 and comes first", {{-200, 20}, {-201, 10}, {-199, 30}}, 10},
    };
    for (const Case& c : cases) {
        // All frames land on the same spot, so the pixel at (110, 110) keeps the colour of the
        // last one drawn.
        for (const auto& [depth, frame] : c.requests) QueueDraw(0, depth, 100, 100, frame, sprites.get());
        EXPECT_EQ(gDrawQueueCount, c.requests.size()) << c.name;
        FlushDrawQueue();
        EXPECT_EQ(At(lpBuffer, 110, 110), FrameColor(c.onTop)) << c.name;
        EXPECT_EQ(gDrawQueueCount, 0u);
        EXPECT_EQ(gDrawQueue->next, gDrawQueue) << c.name;
    }
}

TEST_F(DrawQueueTest, SpellFreezeDrawsOnlyModesOneAndFour) {
    gBattleCommand = BCMD_SPELL_FREEZE;
    QueueDraw(0, 0, 0, 0, 10, sprites.get());
    QueueDraw(1, 0, 100, 0, 20, sprites.get());
    QueueDraw(4, 0, 200, 0, 30, sprites.get());
    QueueDraw(2, 0, 300, 0, 40, sprites.get());
    FlushDrawQueue();
    EXPECT_EQ(At(lpBuffer, 5, 5), 0);
    EXPECT_EQ(At(lpBuffer, 105, 5), FrameColor(20));  // additive over black
    // Adding to a black canvas leaves the frame's own colour; for mode 4 only a visible result is
    // required.
    EXPECT_NE(At(lpBuffer, 205, 5), 0);
    EXPECT_EQ(At(lpBuffer, 305, 5), 0);
    // The requests that were held back are removed too, so they cannot turn up in a later flush.
    EXPECT_EQ(gDrawQueue->next, gDrawQueue);

    gBattleCommand = BCMD_NONE;
    QueueDraw(0, 0, 0, 0, 10, sprites.get());
    FlushDrawQueue();
    EXPECT_EQ(At(lpBuffer, 5, 5), FrameColor(10));
}

TEST_F(DrawQueueTest, PartRequestsDrawLikeTheirDirectCalls) {
    // All-zero part values mean the whole frame, as the comparison with DrawFrame below shows.
    QueueDrawPart(0, 0, 10, 10, 0, 0, 0, 0, 20, sprites.get());
    QueueDrawPart(0, 0, 10, 100, 4, 2, -10, -6, 30, sprites.get());
    FlushDrawQueue();
    // The same draws, directly, further right on the canvas.
    sprites->DrawFrame(0, 310, 10, 20);
    sprites->DrawFramePart(0, 310, 100, 4, 2, -10, -6, 30);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(At(lpBuffer, 10 + x, y), At(lpBuffer, 310 + x, y)) << x << "," << y;
    // Two blank areas would also match, so this proves that something was drawn.
    EXPECT_EQ(At(lpBuffer, 15, 15), FrameColor(20));
}

TEST_F(DrawQueueTest, TranslucencySwingsBetweenTwentyAndOneThirty) {
    struct Case {
        double alpha, rate;
        uint32_t dt;
        double wantAlpha, wantRate;
    };
    // Each flush adds rate * dt: 120 - 1.6 = 118.4. A result beyond a limit is set to that limit
    // and the rate changes sign: 125 + 10 = 135 becomes 130, and 21 - 500 becomes 20, with no
    // excess carried back.
    const Case cases[] = {
        {120, -0.1, 16, 118.4, -0.1}, {125, 0.1, 100, 130, -0.1}, {25, -0.1, 100, 20, 0.1},
        {100, 0.1, 50, 105, 0.1},     {21, -0.1, 5000, 20, 0.1},
    };
    for (const Case& c : cases) {
        gTranslucentAlpha = c.alpha;
        gTranslucentRate = c.rate;
        gFrameDelta = c.dt;
        // The swing advances even when the queue is empty.
        FlushDrawQueue();
        EXPECT_NEAR(gTranslucentAlpha, c.wantAlpha, 1e-9) << c.alpha << " " << c.rate;
        EXPECT_DOUBLE_EQ(gTranslucentRate, c.wantRate) << c.alpha << " " << c.rate;
    }
}

}  // namespace
