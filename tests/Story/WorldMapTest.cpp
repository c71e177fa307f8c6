#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Engine/Surface.h"
#include "Platform/Time.h"
#include "SceneTestEnv.h"
#include "Story/WorldMap.h"
#include "Story/WorldRouteTable.h"

namespace {

using scenetest::SceneTest;

class WorldMapTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::memcpy(saved_, WorldRouteTable, sizeof saved_);
        gWorldMapX = 869;
        gWorldMapY = 581;
    }
    void TearDown() override {
        delete gWorldMap;
        gWorldMap = nullptr;
        std::memcpy(WorldRouteTable, saved_, sizeof saved_);
        SceneTest::TearDown();
    }
    WorldMap& Build(int32_t stage) {
        delete gWorldMap;
        gWorldMap = new WorldMap(stage);
        return *gWorldMap;
    }
    void Frame(bool click = false) {
        Input(0, 0, click);
        gWorldMap->Run();
        EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A two-point route of stage 12 from the party's position to (x, y).
    void SetRoute(int32_t x, int32_t y, int32_t label = 3, int32_t battle = 1) {
        WorldRoute& row = WorldRouteTable[11];
        row = WorldRoute{};
        row.count = 2;
        row.x[1] = x;
        row.y[1] = y;
        row.placeX = x;
        row.placeY = y;
        row.label = label;
        row.battleOnRoad = battle;
        WorldRouteTable[10].count = 2;  // the previous stage shows its map
    }

    WorldRoute saved_[WORLD_ROUTE_STAGES];
};

TEST(WorldRouteTableTest, RowsAsTheCampaignGivesThem) {
    const int32_t noMap[] = {4,  5,  8,  9,  10, 11, 13, 16, 19, 23, 26, 30, 34, 37, 43, 44, 46, 49, 50, 53,
                             55, 57, 60, 61, 62, 63, 66, 68, 70, 71, 72, 73, 76, 77, 79, 93, 94, 95, 96};
    int labelsSeen[25] = {};
    int battles = 0;
    for (int32_t stage = 1; stage <= WORLD_ROUTE_STAGES; ++stage) {
        const WorldRoute& row = WorldRouteTable[stage - 1];
        const bool listed = std::find(std::begin(noMap), std::end(noMap), stage) != std::end(noMap);
        EXPECT_EQ(row.unused, 0) << stage;
        if (listed) {
            EXPECT_EQ(row.count, WORLD_ROUTE_NO_MAP) << stage;
        } else if (stage == 1) {
            EXPECT_EQ(row.count, 1);
        } else {
            EXPECT_EQ(row.count, 2) << stage;
            EXPECT_EQ(row.x[0], 0) << stage;
            EXPECT_EQ(row.y[0], 0) << stage;
            EXPECT_GT(row.x[1], 0) << stage;
            EXPECT_LT(row.x[1], 1280) << stage;
            EXPECT_GT(row.y[1], 0) << stage;
            EXPECT_LT(row.y[1], 960) << stage;
        }
        ASSERT_GE(row.label, 0);
        ASSERT_LE(row.label, 24);
        labelsSeen[row.label] += 1;
        battles += row.battleOnRoad;
    }
    for (int label = 1; label <= 24; ++label) EXPECT_GT(labelsSeen[label], 0) << label;
    EXPECT_EQ(battles, 31);
    struct Telling {
        int32_t stage, count, x, y, placeX, placeY, battle, label;
    };
    const Telling rows[] = {{1, 1, 858, 559, 858, 559, 0, 1},
                            {2, 2, 866, 603, 805, 645, 1, 2},
                            {4, WORLD_ROUTE_NO_MAP, 843, 612, 805, 645, 0, 0},
                            {7, 2, 805, 645, 805, 645, 0, 2},
                            {88, 2, 914, 163, 914, 163, 0, 23}};
    for (const Telling& t : rows) {
        const WorldRoute& row = WorldRouteTable[t.stage - 1];
        const int32_t point = t.count == 2 ? 1 : 0;
        EXPECT_EQ(row.count, t.count) << t.stage;
        EXPECT_EQ(row.x[point], t.x) << t.stage;
        EXPECT_EQ(row.y[point], t.y) << t.stage;
        EXPECT_EQ(row.placeX, t.placeX) << t.stage;
        EXPECT_EQ(row.placeY, t.placeY) << t.stage;
        EXPECT_EQ(row.battleOnRoad, t.battle) << t.stage;
        EXPECT_EQ(row.label, t.label) << t.stage;
    }
}

// Stage 1: nothing to walk; the first click zooms in, the next one spins the map away.
TEST_F(WorldMapTest, OnePointRouteZoomsAndLeaves) {
    WorldMap& map = Build(1);
    EXPECT_EQ(gGameMode, MODE_WORLD_MAP);
    EXPECT_EQ(map.active, 1);
    EXPECT_EQ(map.viewX, 858 - 320);
    EXPECT_EQ(map.viewY, 559 - 240);
    Frames(25);
    EXPECT_EQ(map.zoomStep, 25);  // the reveal holds the whole map until the click
    EXPECT_EQ(map.srcRect.right, 1280);
    EXPECT_EQ(map.srcRect.bottom, 960);
    Frame(true);
    EXPECT_EQ(map.zoomSteps, 20);
    EXPECT_EQ(map.zoomStep, 1);
    Frame();
    gCdTrack = 9;
    SkipEvents();
    const uint32_t before = PlatTickCount();
    Frame(true);  // during the zoom-in: a one-point route has arrived already
    EXPECT_EQ(gGameMode, MODE_START_STAGE);
    EXPECT_EQ(gWorldMapX, 858);
    EXPECT_EQ(gWorldMapY, 559);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_EQ(Events("sound 52"), 1);
    EXPECT_EQ(PlatTickCount() - before, 35u * 16u);  // 35 passes of the spin, each presented
}

TEST_F(WorldMapTest, NoMapRowsAndStagesWithoutARoute) {
    gCdTrack = 4;
    WorldMap& map = Build(4);
    EXPECT_EQ(gGameMode, MODE_START_STAGE);
    EXPECT_EQ(map.active, 0);
    EXPECT_EQ(map.mapPicture, nullptr);
    EXPECT_EQ(gWorldMapX, 843);
    EXPECT_EQ(gWorldMapY, 612);
    EXPECT_EQ(gCdTrack, 0);
    for (int32_t stage : {0, -3, 97, 1000}) {
        gGameMode = MODE_LEAVE_MARKET;
        gCdTrack = 4;
        Build(stage);
        EXPECT_EQ(gGameMode, MODE_START_STAGE) << stage;
        EXPECT_EQ(gCdTrack, 0) << stage;
        EXPECT_EQ(gWorldMapX, 843) << stage;  // left where it was
        EXPECT_EQ(gWorldMapY, 612) << stage;
    }
    // After a no-map stage the route starts at that row's point, whatever the saved position.
    gWorldMapX = 100;
    gWorldMapY = 100;
    Build(6);
    EXPECT_EQ(WorldRouteTable[5].x[0], 845);
    EXPECT_EQ(WorldRouteTable[5].y[0], 585);
    EXPECT_EQ(gWorldMapX, 845);
}

TEST_F(WorldMapTest, FramingOfShortAndLongRoutes) {
    WorldMap& shortRoute = Build(2);  // (869, 581) to (866, 603)
    EXPECT_EQ(shortRoute.viewX, (869 + 866) / 2 - 320);
    EXPECT_EQ(shortRoute.viewY, (581 + 603) / 2 - 240);
    EXPECT_EQ(shortRoute.followX, 0);
    EXPECT_EQ(shortRoute.segDY, 22);
    struct Case {
        int32_t fromX, fromY, toX, toY;
        int32_t viewX, viewY, followX, followY;
    };
    const Case cases[] = {
        {200, 600, 1100, 300, 100, 220, 1, 1},  // framed from the start, followed on both axes
        {1100, 300, 200, 600, 560, 200, 1, 1},  // the other way
        {300, 300, 700, 500, 180, 160, 0, 0},   // centred on its box
        {100, 100, 150, 120, 0, 0, 0, 0},       // clamped to the map
        {1250, 940, 1200, 900, 640, 480, 0, 0},
    };
    for (const Case& c : cases) {
        SetRoute(c.toX, c.toY);
        gWorldMapX = c.fromX;
        gWorldMapY = c.fromY;
        WorldMap& map = Build(12);
        EXPECT_EQ(map.viewX, c.viewX) << c.fromX << "->" << c.toX;
        EXPECT_EQ(map.viewY, c.viewY) << c.fromY << "->" << c.toY;
        EXPECT_EQ(map.followX, c.followX);
        EXPECT_EQ(map.followY, c.followY);
        EXPECT_EQ(map.segStartX, c.fromX - c.viewX);
        EXPECT_EQ(map.segStartY, c.fromY - c.viewY);
    }
}

// The view follows on an axis only once the marker stands at the screen's centre, and stops
// when the target comes within the margins.
TEST_F(WorldMapTest, FollowingStartsAtTheCentreAndStopsAtTheMargin) {
    SetRoute(1100, 620, 3, 0);
    gWorldMapX = 200;
    gWorldMapY = 600;
    WorldMap& map = Build(12);
    ASSERT_EQ(map.followX, 1);
    Frame(true);
    Frames(19);
    ASSERT_EQ(map.zoomStep, 20);
    int32_t firstScroll = -1;
    for (int i = 0; i < 1000 && map.segDX != 0; ++i) {
        const int32_t before = map.viewX;
        Frame();
        if (map.viewX != before && firstScroll < 0) {
            firstScroll = i;
            EXPECT_EQ(map.segStartX + map.offsetX, 320);
        }
    }
    EXPECT_EQ(firstScroll, 220 - 1);  // from screen x 100 to the centre column
    EXPECT_EQ(map.viewX, 1100 - 540);
    EXPECT_EQ(map.segStartX, 1100 - map.viewX);
    // The canvas shows the map from the view's corner, one to one.
    const VideoSurface* picture = map.mapPicture->GetSurface();
    EXPECT_EQ(Pixel(lpBuffer, 5, 5), Pixel(picture, map.viewX + 5, map.viewY + 5));
    Frame(true);
    EXPECT_EQ(gGameMode, MODE_START_STAGE);
    EXPECT_EQ(gWorldMapX, 1100);
    EXPECT_EQ(gWorldMapY, 620);
}

TEST_F(WorldMapTest, WalkArrivalLabelAndFlag) {
    WorldMap& map = Build(2);  // y-major, 22 pixels: 23 steps
    Frame(true);
    Frames(19);  // the zoom completes and the first step is taken in the same frame
    EXPECT_EQ(map.targetPoint, 1);
    EXPECT_EQ(map.segSteps, 1);
    Frames(21);
    EXPECT_NE(map.segDY, 0);
    Frame();
    EXPECT_EQ(map.segDX, 0);
    EXPECT_EQ(map.segDY, 0);
    EXPECT_EQ(map.targetPoint, 2);
    EXPECT_EQ(map.labelStep, 1);
    EXPECT_EQ(map.flagFrame, 1);
    Frames(12);
    EXPECT_EQ(map.labelStep, 10);
    EXPECT_EQ(map.flagFrame, 4);
    EXPECT_EQ(gGameMode, MODE_WORLD_MAP);
    Frame(true);
    EXPECT_EQ(gWorldMapX, 866);
    EXPECT_EQ(gWorldMapY, 603);
}

// A click during the zoom-in or the walk completes both: the marker stands at the end.
TEST_F(WorldMapTest, ClickDuringTheWalkSnapsToTheEnd) {
    SetRoute(1100, 300);
    gWorldMapX = 200;
    gWorldMapY = 600;
    WorldMap& map = Build(12);
    Frame(true);
    Frames(30);
    ASSERT_NE(map.segDX, 0);
    Frame(true);
    EXPECT_EQ(map.segDX, 0);
    EXPECT_EQ(map.zoomStep, 20);
    EXPECT_EQ(map.targetPoint, 2);
    EXPECT_EQ(map.viewX, 640);  // 1100 - 320, kept on the map
    EXPECT_EQ(map.viewY, 300 - 240);
    EXPECT_EQ(map.segStartX, 1100 - 640);
    EXPECT_EQ(map.segStartY, 240);
    EXPECT_EQ(gGameMode, MODE_WORLD_MAP);
    Frame();
    Frame(true);
    EXPECT_EQ(gGameMode, MODE_START_STAGE);
    EXPECT_EQ(gWorldMapX, 1100);
}

// A route's end near the map's edge puts the marker and the flag partly off the screen: they
// are clipped and the map goes on; a copy that does fail ends it with the party at the end.
TEST_F(WorldMapTest, EdgeRoutesAreClippedAndAFailedCopyEndsAtTheRoutesEnd) {
    SetRoute(1275, 955);
    gWorldMapX = 1200;
    gWorldMapY = 900;
    WorldMap& map = Build(12);
    Frame(true);
    Frames(120);
    EXPECT_EQ(gGameMode, MODE_WORLD_MAP);
    EXPECT_EQ(map.segDX, 0);
    EXPECT_EQ(map.flagFrame, 4);

    SetRoute(700, 500);
    gWorldMapX = 600;
    gWorldMapY = 400;
    WorldMap& broken = Build(12);
    Frame(true);
    PlatReleaseSurface(broken.workSurface);
    broken.workSurface = nullptr;
    gCdTrack = 7;
    Frame();
    EXPECT_EQ(gGameMode, MODE_START_STAGE);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_EQ(gWorldMapX, 700);
    EXPECT_EQ(gWorldMapY, 500);
}

// A place near the top edge: the grown label (160 wide for label 23) is shifted down onto
// the screen, whole.
TEST_F(WorldMapTest, LabelNearTheEdgeIsShiftedOntoTheScreen) {
    SetRoute(700, 20, 23, 0);
    gWorldMapX = 600;
    gWorldMapY = 100;
    WorldMap& map = Build(12);
    EXPECT_EQ(map.viewY, 0);
    Frame(true);
    Frames(150);
    ASSERT_EQ(map.labelStep, 10);
    ASSERT_EQ(gGameMode, MODE_WORLD_MAP);
    const VideoSurface* labels = map.labelPicture->GetSurface();
    const int32_t left = 700 - map.viewX - 80, top = 31 * 22 + 1;
    EXPECT_TRUE(CanvasShows(labels, 12, top + 10, 16, 10, left + 12, 10));    // the first bar
    EXPECT_TRUE(CanvasShows(labels, 140, top + 4, 10, 4, left + 140, 4));    // its right part
}

TEST_F(WorldMapTest, MarkerAnimatesEveryTwentyOneFrames) {
    WorldMap& map = Build(1);
    Frame(true);
    EXPECT_EQ(map.markerFrame, 1);
    Frames(20);
    EXPECT_EQ(map.markerFrame, 1);
    Frame();
    EXPECT_EQ(map.markerFrame, 0);
}

}  // namespace
