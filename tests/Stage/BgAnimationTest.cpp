// The background animation: phases and their wraps, strip and grid cells, culling and
// clipping, queued frames, the sparkles, picture 57's hold and restarts, missing files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Engine/Random.h"
#include "Stage/BgAniTable.h"
#include "Stage/BgAnimation.h"
#include "Stage/DrawQueue.h"
#include "StageTestEnv.h"

namespace {

using stagetest::At;

// Every animation-picture pixel differs, so a screen pixel names the source pixel it came from.
uint16_t SourcePixel(int x, int y) { return static_cast<uint16_t>(1 + (x * 131 + y * 7) % 60000); }

// Draws the background animation of one StageMap into the canvas and reads back single pixels or
// queued requests. A test gives the map a picture with Use, may set the phase by hand, and calls
// Draw, which runs one game frame with a chosen time step and camera. The main phase lives in the
// map, but the wait, the extra phases and the sparkle offsets are globals, so each test resets
// them before and after. The canvas is cleared to 0, which SourcePixel never returns, so a pixel
// of 0 means that nothing was drawn there.
class BgAnimationTest : public testing::Test {
protected:
    BgAnimationTest() : env_("565") {}
    void SetUp() override {
        ResetBgAnimationState();
        CreateDrawQueue();
        PlatFill(lpBuffer, nullptr, 0);
    }
    void TearDown() override {
        DestroyDrawQueue();
        ResetBgAnimationState();
        gFrameDelta = 0;
    }
    // Picture key with an animation picture of w x h in the test pattern.
    void Use(int32_t key, uint32_t w, uint32_t h, bool keyed = false) {
        map.bgAniKey = key;
        // The map holds one picture at a time. A test may call Use repeatedly, so the previous
        // picture is deleted before its pointer is replaced. The phase is left as it was.
        DeleteSurface(map.bgAniPicture);
        map.bgAniPicture = new Surface(w, h);
        VideoSurface* s = map.bgAniPicture->GetSurface();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) At(s, int(x), int(y)) = SourcePixel(int(x), int(y));
        if (keyed) map.bgAniPicture->SetColorKey();
    }
    // One game frame: dt is in milliseconds and is added to the phase before drawing, so 250 at a
    // rate of 0.01 moves it by 2.5. With dt 0 the phase set by the test is drawn as it stands.
    void Draw(uint32_t dt, double camX, double camY) {
        gFrameDelta = dt;
        map.cameraX = camX;
        map.cameraY = camY;
        map.DrawBgAnimation();
    }
    uint16_t Screen(int x, int y) const { return At(lpBuffer, x, y); }
    bool ScreenClear() const {
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_WIDTH; ++x)
                if (Screen(x, y) != 0) return false;
        return true;
    }
    bool RegionClear(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Screen(x, y) != 0) return false;
        return true;
    }
    struct Request {
        int16_t mode;
        uint32_t key;
        int32_t x, y;
        uint32_t frame;
    };
    // Copies the waiting requests without flushing them. The queue is a ring whose head node
    // carries no request, so the walk ends when it comes back to gDrawQueue.
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (DRAWNODE* n = gDrawQueue->next; n != gDrawQueue; n = n->next)
            out.push_back({n->mode, n->key, n->x, n->y, n->frame});
        return out;
    }

    // Declared before the map so that the environment exists when the map is constructed and
    // outlives it at destruction.
    stagetest::StageEnv env_;
    StageMap map;
};

TEST_F(BgAnimationTest, TheTableMatchesThePictureList) {
    struct Row {
        int32_t picture, frames;
        double rate;
        BgAniDraw draw;
        int32_t spots;
    };
    const Row rows[] = {{1, 5, 0.005, BgAniDraw::Additive, 3},   {4, 2, 0.02, BgAniDraw::Queued, 6},
                        {6, 12, 0.007, BgAniDraw::Keyed, 2},     {10, 10, 0.01, BgAniDraw::Keyed, 4},
                        {15, 10, 0.01, BgAniDraw::Opaque, 2},    {19, 2, 0.005, BgAniDraw::Queued, 2},
                        {21, 7, 0.01, BgAniDraw::Opaque, 6},     {22, 7, 0.005, BgAniDraw::Opaque, 6},
                        {24, 7, 0.005, BgAniDraw::Opaque, 13},   {25, 7, 0.005, BgAniDraw::Opaque, 1},
                        {27, 7, 0.005, BgAniDraw::Opaque, 6},    {30, 10, 0.01, BgAniDraw::Opaque, 2},
                        {41, 12, 0.009, BgAniDraw::Keyed, 4},    {42, 9, 0.01, BgAniDraw::Opaque, 3},
                        {43, 9, 0.01, BgAniDraw::Opaque, 7},     {44, 9, 0.01, BgAniDraw::Opaque, 11},
                        {48, 7, 0.01, BgAniDraw::Opaque, 1},     {55, 2, 0.005, BgAniDraw::Queued, 4},
                        {57, 10, 0.018, BgAniDraw::Keyed, 1},    {58, 2, 0.005, BgAniDraw::Keyed, 1},
                        {68, 11, 0.02, BgAniDraw::Queued, 5},    {120, 10, 0.005, BgAniDraw::Keyed, 1}};
    int32_t found = 0;
    // The sweep also covers keys that have no row, so an extra table entry fails here just as a
    // lost one does.
    for (int32_t key = -1; key <= 125; ++key) {
        const BgAniPictureDef* def = FindBgAniPicture(key);
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (r.picture == key) row = &r;
        ASSERT_EQ(def != nullptr, row != nullptr) << key;
        if (row == nullptr) continue;
        ++found;
        EXPECT_EQ(def->frames, row->frames) << key;
        EXPECT_EQ(def->rate, row->rate) << key;
        EXPECT_EQ(def->draw, row->draw) << key;
        EXPECT_EQ(def->spotCount, row->spots) << key;
    }
    // Counts distinct keys, so a row listed twice or lying outside the sweep would leave the total
    // short of 22.
    EXPECT_EQ(found, 22);
}

TEST_F(BgAnimationTest, KeysWithoutAnimationDrawNothingAndKeepThePhase) {
    for (int32_t key : {0, 2, 121, -5}) {
        // A usable picture is loaded first and only then is the key changed, so the blank canvas
        // is due to the key. With key 10 the phase would have moved from 3.25 to 4.25.
        Use(10, 1270, 69);
        map.bgAniKey = key;
        map.bgAniPhase = 3.25;
        Draw(100, 0, 400);
        EXPECT_EQ(map.bgAniPhase, 3.25) << key;
        EXPECT_TRUE(ScreenClear()) << key;
        EXPECT_EQ(gBgAniCamY, 400) << key;  // the camera is taken all the same
    }
}

TEST_F(BgAnimationTest, OffsetSpotsShowTheirFramesAndAZeroDeltaRepeats) {
    // Picture 10 at 9.5: spots 1 to 4 show frames 9, 0, 1 and 2.
    Use(10, 1270, 69, true);
    // Each later spot runs one further ahead: 10.5, 11.5 and 12.5 wrap at 10 to 0.5, 1.5 and 2.5,
    // giving frames 0, 1 and 2.
    map.bgAniPhase = 9.5;
    Draw(0, 0, 400);  // spot 1 at x 61, spot 3 at x 169; rows 401..469
    EXPECT_EQ(map.bgAniPhase, 9.5);
    // The probe lies 2 pixels right of and below the cell's corner at (61, 401). Frame 9 starts at
    // source column 9 * 127 = 1143, so column 1145 must show.
    EXPECT_EQ(Screen(63, 403), SourcePixel(9 * 127 + 2, 2));
    EXPECT_EQ(Screen(171, 403), SourcePixel(1 * 127 + 2, 2));
    EXPECT_EQ(Screen(60, 403), 0);
    Draw(0, 200, 400);  // spot 2 at x 507, spot 4 at x 629 (11 columns)
    EXPECT_EQ(Screen(509, 403), SourcePixel(0 * 127 + 2, 2));
    // Spot 2 covers columns 507 to 633 and spot 4 starts at 629, so column 639 belongs to spot 4
    // alone: 639 - 629 = 10.
    EXPECT_EQ(Screen(639, 403), SourcePixel(2 * 127 + 10, 2));

    // Picture 30 at 8.4: spot 1 frame 8 from the grid's (378, 137); spot 2 wraps at 7 to frame 2.
    PlatFill(lpBuffer, nullptr, 0);
    Use(30, 630, 329);
    // The picture holds two sets of cells: ten of 126 x 137 in five columns, and below them, from
    // row 274, seven of 90 x 55. Frame 8 sits in column 3 of row 1, at (378, 137). Spot 2 is one
    // ahead: 9.4 less 7 is 2.4, so frame 2 starts at (180, 274). The probes take the first and
    // last pixel of both cells.
    map.bgAniPhase = 8.4;
    Draw(0, 300, 70);
    EXPECT_EQ(Screen(5, 4), SourcePixel(378, 137));
    EXPECT_EQ(Screen(130, 140), SourcePixel(503, 273));
    EXPECT_EQ(Screen(11, 220), SourcePixel(180, 274));
    EXPECT_EQ(Screen(100, 274), SourcePixel(269, 328));
    map.bgAniPhase = 9.5;  // 10.5 wraps at 7: frame 3
    Draw(0, 300, 70);
    EXPECT_EQ(Screen(11, 220), SourcePixel(270, 274));
}

TEST_F(BgAnimationTest, ThePhaseAdvancesByTimeAndDropsTheExcessAtTheWrap) {
    Use(10, 1270, 69);
    Draw(250, 0, 0);
    EXPECT_DOUBLE_EQ(map.bgAniPhase, 2.5);
    // The excess is not carried over: 102.5 becomes 0, where a modulo would have left 2.5.
    Draw(10000, 0, 0);  // 102.5: back to exactly 0
    EXPECT_EQ(map.bgAniPhase, 0.0);
    Draw(999, 0, 0);  // 9.99 stays below 10
    EXPECT_DOUBLE_EQ(map.bgAniPhase, 9.99);
    // Another 0.01 brings the phase to 10, and reaching the frame count is already enough to wrap.
    Draw(1, 0, 0);
    EXPECT_EQ(map.bgAniPhase, 0.0);
}

TEST_F(BgAnimationTest, CellsAreCulledAndClippedOneEdgePerAxis) {
    // Picture 10 spot 1 (map 61, 801), camera (100, 350): x -39..88 and y 451..520 on screen.
    Use(10, 1270, 69);
    // The cell is cut on the left and at the bottom in the same draw. Screen column 0 shows source
    // column 39, and the last canvas row, 479, shows source row 479 - 451 = 28.
    Draw(0, 100, 350);
    EXPECT_EQ(Screen(0, 451), SourcePixel(39, 0));
    EXPECT_EQ(Screen(68, 479), SourcePixel(107, 28));
    EXPECT_EQ(Screen(0, 450), 0);

    // Picture 57's one cell (map 31, 58, 64 x 186).
    struct Case {
        double camX;
        int32_t column;  // the screen column that shows the cell's left edge, -1 none
    };
    // The cell's left edge is at 31 - camX. Camera 95 puts it at -64, just off the left, and -609
    // at 640, just off the right. One step back from either, 94 and -608, leaves a single column
    // visible. Cameras 31 and -500 show the cell whole.
    const Case cases[] = {{95, -1}, {-609, -1}, {-608, 639}, {94, 0}, {31, 0}, {-500, 531}};
    Use(57, 704, 186);
    for (const Case& c : cases) {
        PlatFill(lpBuffer, nullptr, 0);
        map.bgAniPhase = 0;
        Draw(0, c.camX, 0);
        if (c.column < 0) {
            EXPECT_TRUE(ScreenClear()) << c.camX;
            continue;
        }
        // The number of source columns hidden beyond the left edge: 63 for camera 94, and 0
        // wherever the cell starts on the screen.
        const int32_t overhang = static_cast<int32_t>(c.camX) - 31 > 0 ? static_cast<int32_t>(c.camX) - 31 : 0;
        EXPECT_EQ(Screen(c.column, 100), SourcePixel(overhang, 42)) << c.camX;
        // One past the last visible column, for example 1 for camera 94 and 595 for -500. When it
        // is 640 there is no canvas column to the right left to test.
        const int32_t right = std::min(640, 31 - static_cast<int32_t>(c.camX) + 64);
        EXPECT_NE(Screen(right - 1, 100), 0) << c.camX;
        if (right < 640) {
            EXPECT_EQ(Screen(right, 100), 0) << c.camX;
        }
        // The cell's 186 rows run from 58 to 243, so the rows just outside, 57 and 244, must stay
        // blank.
        EXPECT_EQ(Screen(c.column, 57), 0) << c.camX;
        EXPECT_NE(Screen(c.column, 58), 0) << c.camX;
        EXPECT_NE(Screen(c.column, 243), 0) << c.camX;
        EXPECT_EQ(Screen(c.column, 244), 0) << c.camX;
    }
    // The bottom edge: camera y 200 puts the cell at -142..44, y 58 - 200.
    PlatFill(lpBuffer, nullptr, 0);
    Draw(0, 0, 200);
    EXPECT_EQ(Screen(31, 0), SourcePixel(0, 142));
    EXPECT_EQ(Screen(31, 44), 0);
    // Culled below: top at 480.
    PlatFill(lpBuffer, nullptr, 0);
    Draw(0, 0, -422);
    EXPECT_TRUE(ScreenClear());
    // The top is now at 58 + 421 = 479, so just the first source row fits on the canvas.
    Draw(0, 0, -421);
    EXPECT_EQ(Screen(31, 479), SourcePixel(0, 0));
}

TEST_F(BgAnimationTest, QueuedSpotsReachTheQueueAtDepth500) {
    Use(19, 40, 40);
    map.bgAniPhase = 0.5;
    Draw(0, 0, 0);
    std::vector<Request> got = Requests();
    ASSERT_EQ(got.size(), 2u);
    bool first = false, second = false;
    // Both requests have the same key, so they are recognised by position and not by their order
    // in the queue.
    for (const Request& r : got) {
        EXPECT_EQ(r.mode, 1);
        EXPECT_EQ(r.key, 700u);  // depth 500 + 200
        if (r.x == 332 && r.y == 20 && r.frame == 0) first = true;
        if (r.x == 333 && r.y == 134 && r.frame == 1) second = true;
    }
    EXPECT_TRUE(first && second);

    // Picture 4's spot 3 (+2 with two frames) always shows spot 1's frame; 68 adds its bases.
    DestroyDrawQueue();
    // The new queue is empty. Nothing was flushed, so picture 19's two requests would otherwise be
    // counted among the six.
    CreateDrawQueue();
    Use(4, 40, 40);
    // Offset 0 shows frame 1; offset 1 gives 2.5, which wraps at 2 to frame 0; offset 2 gives 3.5,
    // which wraps to 1.5 and so to frame 1 again. The camera (10, 20) is already subtracted in the
    // positions checked below.
    map.bgAniPhase = 1.5;
    Draw(0, 10, 20);
    got = Requests();
    ASSERT_EQ(got.size(), 6u);
    int32_t checked = 0;
    for (const Request& r : got) {
        const bool sameAsSpot1 = (r.x == 304 && r.y == 80) || (r.x == 145 && r.y == 209);
        const bool offsetOne = r.x == 402 && r.y == 80;
        if (sameAsSpot1 || offsetOne) {
            EXPECT_EQ(r.frame, sameAsSpot1 ? 1u : 0u) << r.x;
            ++checked;
        }
    }
    // Proves that the three positions were really among the requests, as the loop passes silently
    // over any it does not know.
    EXPECT_EQ(checked, 3);
    DestroyDrawQueue();
    CreateDrawQueue();
    Use(68, 40, 40);
    map.bgAniPhase = 10.5;
    Draw(0, 0, 0);
    struct Want {
        int32_t x, y;
        uint32_t frame;
        int16_t mode;
    };
    // The frame is a spot's base plus its wrapped phase. At phase 10.5 the first spot shows 10,
    // the last of 11, while the others have wrapped to 0 or 1 and add bases of 0, 11, 22 and 33.
    // Spots of one picture can differ in mode.
    const Want want[] = {{609, 400, 10, 1}, {177, 497, 0, 1}, {685, 722, 11 + 1, 0}, {254, 148, 22 + 0, 0},
                         {593, 35, 33 + 0, 0}};
    got = Requests();
    ASSERT_EQ(got.size(), 5u);
    for (const Want& w : want) {
        bool seen = false;
        for (const Request& r : got)
            if (r.x == w.x && r.y == w.y && r.frame == w.frame && r.mode == w.mode) seen = true;
        EXPECT_TRUE(seen) << w.x;
    }
}

// A seed whose first Rand() % 50 is r.
uint32_t SeedFor(int32_t r) {
    // The search has no upper limit, so r must lie in 0..49. It leaves the generator one draw past
    // the seed it returns; callers seed again with the result to get r as their next draw.
    for (uint32_t seed = 1;; ++seed) {
        Srand(seed);
        if (Rand() % 50 == r) return seed;
    }
}

TEST_F(BgAnimationTest, Picture57HoldsOnItsLastCellAndRestartsAtRandom) {
    // At 64 pixels a cell the picture holds 11 cells, one more than the table's 10 frames. The
    // extra one, at column 640, is shown during the hold.
    Use(57, 704, 186, true);
    map.bgAniPhase = 9.9;
    Srand(SeedFor(10));
    Draw(100, 0, 0);  // 11.7: held at 10.0, wait 0.1, r 10 does not restart
    // 9.9 + 100 * 0.018 = 11.7 is cut back to 10.0 and not wrapped to 0. The hold time counts in
    // seconds, so 100 ms add 0.1.
    EXPECT_EQ(map.bgAniPhase, 10.0);
    EXPECT_DOUBLE_EQ(gBgAniWait, 0.1);
    EXPECT_EQ(Screen(31 + 5, 58 + 5), SourcePixel(640 + 5, 5));

    struct Case {
        double wait;
        int32_t r;
        bool restarts;
    };
    // The hold ends when the draw of 0..49 is less than the seconds waited. A wait of 0.5 lets
    // only 0 restart it; 2.5 lets 0, 1 and 2. A wait of 0 never does, since 0 is not below 0. The
    // longer the hold, the likelier its end.
    const Case cases[] = {{0.5, 0, true}, {0.5, 1, false}, {2.5, 2, true}, {2.5, 3, false}, {0.0, 0, false}};
    for (const Case& c : cases) {
        map.bgAniPhase = 10.0;
        gBgAniWait = c.wait;
        Srand(SeedFor(c.r));
        // With no time passing, the phase and wait change only if the draw restarts the animation.
        Draw(0, 0, 0);
        EXPECT_EQ(map.bgAniPhase, c.restarts ? 0.0 : 10.0) << c.wait << " " << c.r;
        EXPECT_EQ(gBgAniWait, c.restarts ? 0.0 : c.wait);
        // A restart shows frame 0 in the same frame.
        EXPECT_EQ(Screen(31 + 5, 58 + 5), SourcePixel((c.restarts ? 0 : 640) + 5, 5));
    }
}

TEST_F(BgAnimationTest, TheFirstSparkleJumpsOnlyWhenTheMainPhaseWraps) {
    Use(6, 240, 20, true);
    const double camX = 1000, camY = 200;  // (1340, 400) at screen (340, 200)
    int32_t steps = 0;
    while (true) {
        const double before = map.bgAniPhase;
        // Repeats the wrap rule so that the loop stops one draw short of it. Each draw adds 100 *
        // 0.007 = 0.7; after 17 the phase is about 11.9, and the next would pass 12.
        if (before + 0.7 >= 12) break;
        Draw(100, camX, camY);
        ++steps;
        EXPECT_EQ(gBgAniJitter[0].x, 0);
        EXPECT_EQ(gBgAniJitter[0].y, 0);
    }
    EXPECT_EQ(steps, 17);  // about 1.7 seconds

    Srand(77);
    // The expected offsets are drawn in the order the animation draws them, x before y. Seeding
    // with 77 again afterwards makes the animation receive the same two values.
    const int32_t wantX = Rand() % 40;
    const int32_t wantY = Rand() % 40;
    Srand(77);
    PlatFill(lpBuffer, nullptr, 0);
    // The phase passes 12 and returns to 0. The new offset applies in this same draw, so frame 0
    // is looked for at the moved position.
    Draw(100, camX, camY);
    EXPECT_EQ(map.bgAniPhase, 0.0);
    EXPECT_EQ(gBgAniJitter[0].x, wantX);
    EXPECT_EQ(gBgAniJitter[0].y, wantY);
    // The second sparkle is drawn after the first: look only where it does not cover it.
    const BgAniJitter b = gBgAniJitter[1];
    // Cells are 20 x 20, so two offsets that differ by 20 or more on either axis cannot overlap.
    // Otherwise the pixel check is skipped.
    if (std::abs(b.x - wantX) >= 20 || std::abs(b.y - wantY) >= 20) {
        EXPECT_EQ(Screen(340 + wantX + 3, 200 + wantY + 3), SourcePixel(3, 3));
    }
}

TEST_F(BgAnimationTest, ASubtractWrappedSparkleStaysPastItsStripAfterALongFrame) {
    Use(41, 240, 20, true);
    const double camX = 400, camY = 250;  // the second sparkle lies in screen (60..120, 50..90)
    // One long frame carries the phases far beyond the 12 frames. The main phase reaches 45 and
    // drops to 0, but the other three lose 12 just once, so they stay above the strip's last cell.
    Draw(5000, camX, camY);
    EXPECT_DOUBLE_EQ(gBgAniPhaseB, 48.0);  // 60, less 12 once
    EXPECT_DOUBLE_EQ(gBgAniPhaseC, 38.0);  // 50 - 12
    EXPECT_DOUBLE_EQ(gBgAniPhaseD, 35.5);  // 47.5 - 12
    EXPECT_EQ(map.bgAniPhase, 0.0);        // the main phase goes to 0
    EXPECT_TRUE(RegionClear(60, 50, 120, 90));
    // Each 16 ms adds 0.192 and then takes off 12: 48.192 becomes 36.192, and so on down to 0.768.
    const double want[] = {36.192, 24.384, 12.576, 0.768};
    for (double w : want) {
        PlatFill(lpBuffer, nullptr, 0);
        Draw(16, camX, camY);
        EXPECT_NEAR(gBgAniPhaseB, w, 1e-9);
        // From 12 up the frame lies beyond the 240 pixel strip and nothing is drawn. At 0.768
        // frame 0 is back and the sparkle reappears.
        EXPECT_EQ(RegionClear(60, 50, 120, 90), w >= 12) << w;
    }
}

TEST_F(BgAnimationTest, WithoutAPictureNothingIsDrawnButThePhasesRun) {
    // No surface (a missing file).
    map.bgAniKey = 41;
    DeleteSurface(map.bgAniPicture);
    map.bgAniPicture = new Surface();
    Draw(100, 400, 250);
    EXPECT_DOUBLE_EQ(map.bgAniPhase, 0.9);
    EXPECT_DOUBLE_EQ(gBgAniPhaseB, 1.2);
    EXPECT_TRUE(ScreenClear());
    // The same holds for a queued picture: without pixels it must not leave requests behind.
    map.bgAniKey = 19;
    Draw(100, 0, 0);
    EXPECT_TRUE(Requests().empty());
    // A picture smaller than the cells: the cells outside it are not drawn.
    Use(10, 254, 69);
    // A width of 254 holds only frames 0 and 1. Spot 3 wants frame 2, which would start at column
    // 254. The region checked starts at 189 because spot 1 covers columns up to 187.
    map.bgAniPhase = 0.5;
    Draw(0, 0, 400);
    EXPECT_EQ(Screen(63, 403), SourcePixel(2, 2));  // spot 1 frame 0
    EXPECT_TRUE(RegionClear(189, 401, 296, 470));   // spot 3 frame 2 lies past the picture
}

TEST_F(BgAnimationTest, LoadingAStageKeepsThePhasesAndTheSampleFilesHoldEveryCell) {
    ASSERT_TRUE(WriteStageFiles(env_.root(), 1));
    ASSERT_TRUE(WriteStageFiles(env_.root(), 30));
    map.LoadStage(1);
    ASSERT_TRUE(map.HasStage());
    EXPECT_EQ(map.bgAniKey, 1);
    EXPECT_EQ(map.bgAniPicture->GetWidth(), 175u);
    EXPECT_EQ(map.bgAniPicture->GetHeight(), 26u);
    // Values other than the starting ones, so that a reset by either call below would show.
    map.bgAniPhase = 4.0;
    gBgAniWait = 3.0;
    gBgAniPhaseB = 5.0;
    gBgAniJitter[2] = {7, 8};
    ResetStageGlobals();
    map.LoadStage(30);
    EXPECT_EQ(map.bgAniKey, 30);
    EXPECT_EQ(map.bgAniPicture->GetWidth(), 630u);
    EXPECT_EQ(map.bgAniPicture->GetHeight(), 329u);
    EXPECT_EQ(map.bgAniPhase, 4.0);
    EXPECT_EQ(gBgAniWait, 3.0);
    EXPECT_EQ(gBgAniPhaseB, 5.0);
    EXPECT_EQ(gBgAniJitter[2].x, 7);

    // Every cell of both sample pictures differs from the one before it.
    const auto cellsDiffer = [](const Surface* s, int32_t w, int32_t h, int32_t frames, int32_t columns,
                                int32_t top) {
        // Compares each cell with the one before it and stops at the first differing pixel. Cell f
        // sits in column f % columns and row f / columns, counted from top. Two equal neighbours
        // would make a change of frame invisible.
        VideoSurface* v = s->GetSurface();
        for (int32_t f = 1; f < frames; ++f) {
            bool differs = false;
            for (int32_t y = 0; y < h && !differs; ++y)
                for (int32_t x = 0; x < w && !differs; ++x)
                    differs = At(v, w * (f % columns) + x, top + h * (f / columns) + y) !=
                              At(v, w * ((f - 1) % columns) + x, top + h * ((f - 1) / columns) + y);
            if (!differs) return false;
        }
        return true;
    };
    // Two rows of five large cells fill rows 0 to 273; the seven small ones start at 274.
    EXPECT_TRUE(cellsDiffer(map.bgAniPicture, 126, 137, 10, 5, 0));
    EXPECT_TRUE(cellsDiffer(map.bgAniPicture, 90, 55, 7, 7, 274));
    map.LoadStage(1);
    EXPECT_TRUE(cellsDiffer(map.bgAniPicture, 35, 26, 5, 5, 0));
}

}  // namespace
