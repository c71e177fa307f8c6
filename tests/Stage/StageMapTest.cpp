// The stage map: its construction, stage loading by number, grids, back-map and overview.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Surface.h"
#include "ByteWriter.h"
#include "GridFileWriter.h"
#include "Stage/StageDefTable.h"
#include "StageTestEnv.h"

namespace {

using stagetest::StageEnv;

// The length is compared first: with a longer tail the unsigned subtraction would wrap round and
// compare() would throw.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The list is a ring whose head holds no surface of its own, so the walk starts behind the head,
// ends on reaching it again and does not count it.
int SurfaceCount() {
    int n = 0;
    for (SFNODE* node = gSurfaceList->next; node != gSurfaceList; node = node->next) ++n;
    return n;
}

// Numbers outside 1 to 100 must give null, not a neighbouring row, because LoadStage takes such
// numbers too.
TEST(StageDefTable, HoldsRowsOneToHundredOnly) {
    EXPECT_EQ(FindStageDef(0), nullptr);
    EXPECT_EQ(FindStageDef(101), nullptr);
    EXPECT_EQ(FindStageDef(126), nullptr);
    EXPECT_EQ(FindStageDef(127), nullptr);
    EXPECT_EQ(FindStageDef(-1), nullptr);
    for (int n = 1; n <= 100; ++n) ASSERT_NE(FindStageDef(n), nullptr) << n;
    const StageDef& five = StageDefTable[5];
    EXPECT_EQ(five.cols, 17);
    EXPECT_EQ(five.rows, 15);
    EXPECT_EQ(five.picture, 3);
    // Set for stages that bring no name picture; the map then keeps the one it has.
    EXPECT_EQ(five.noName, 1);
    const StageDef& hundred = StageDefTable[100];
    EXPECT_EQ(hundred.cols, 23);
    EXPECT_EQ(hundred.noName, 1);
}

// The option is read while the map is being built, hence a new map for each setting.
TEST(StageMap, ConstructorDefaultsAndScrollSpeedFromTheOption) {
    StageEnv env;
    for (int fast : {0, 1}) {
        gFastScroll = fast;
        StageMap map;
        EXPECT_DOUBLE_EQ(map.scrollSpeed, fast ? 1.5 : 0.5);
        EXPECT_DOUBLE_EQ(map.glideSpeed, 0.75);
        EXPECT_EQ(map.previewAtCursor, 1);
        EXPECT_EQ(map.cols, 0);
        EXPECT_FALSE(map.HasStage());
        EXPECT_NE(map.tileSprites, nullptr);
        EXPECT_NE(map.tempScreen, nullptr);
        EXPECT_TRUE(EndsWith(map.stageName->fileName, "stname001.kvb"));
    }
    EXPECT_FALSE(env.TraceHas("fatal"));
}

// The file has to be in place before the map is built, as the constructor loads it.
TEST(StageMap, UndersizedWorkSurfaceIsRefused) {
    StageEnv env;
    // The quake copy writes 660 x 500 pixels into it.
    ByteWriter small;
    // The header gives width and height, then come two bytes per pixel, 614400 in all. The size is
    // consistent, so the refusal is due to the dimensions alone.
    small.Bytes("KVB ").U16(640).U16(480).Zeros(640 * 480 * 2);
    ASSERT_TRUE(small.SaveTo(env.root() / "Tavrenix/Backgrd/bstage001.kvb"));
    StageMap map;
    EXPECT_EQ(map.tempScreen, nullptr);
    EXPECT_TRUE(env.TraceHas("fatal TempScreen Surface Create failed."));
}

TEST(StageMap, FileNamesFollowThePictureNumberAndTheStageNumber) {
    StageEnv env;
    // Stage 5 uses picture 3 and keeps the previous name; only bstage003 files exist.
    ASSERT_TRUE(WriteStageFiles(env.root(), 3));
    ASSERT_TRUE(WriteStageFiles(env.root(), 5));
    std::filesystem::remove(StageFilePath(env.root(), "stname003.kvb"));
    ASSERT_TRUE(WriteStageFiles(env.root(), 55));
    StageMap map;
    // Kept to compare pointers: the same surface must survive both loads, not an equal one read
    // again.
    Surface* firstName = map.stageName;

    map.LoadStage(5);
    ASSERT_TRUE(map.HasStage());
    EXPECT_TRUE(EndsWith(map.picture->fileName, "\\Tavrenix\\Backgrd\\bstage003.kvb"));
    EXPECT_EQ(map.stageName, firstName);
    EXPECT_EQ(map.bgAniKey, 0);
    EXPECT_EQ(map.bgAniPicture, nullptr);
    EXPECT_EQ(map.cols, 17);
    EXPECT_EQ(map.rows, 15);
    // A tile is 56 x 48 pixels: 17 columns make 952 and 15 rows make 720.
    EXPECT_EQ(map.pixelWidth, 952);
    EXPECT_EQ(map.pixelHeight, 720);
    ASSERT_NE(gBackMap, nullptr);
    // The back-map has one cell per pixel, not per tile.
    EXPECT_EQ(GridCols(gBackMap), 952);
    EXPECT_EQ(GridRows(gBackMap), 720);
    EXPECT_TRUE(env.TraceHas(" stage 5\n"));

    // Stage 55: its own picture, animation file 4 as a sprite set, no name picture.
    map.LoadStage(55);
    EXPECT_TRUE(EndsWith(map.picture->fileName, "bstage055.kvb"));
    // The key is the stage number, while the file carries its own number, 4.
    EXPECT_EQ(map.bgAniKey, 55);
    ASSERT_NE(map.bgAniPicture, nullptr);
    EXPECT_TRUE(EndsWith(map.bgAniPicture->fileName, "\\Tavrenix\\Bgani\\bgani004.kvs"));
    EXPECT_EQ(map.stageName, firstName);
    EXPECT_TRUE(env.TraceHas(" stage 55\n"));
    EXPECT_FALSE(env.TraceHas("fatal"));
}

// Covers both sides of the valid range and values far beyond it. The map must stay empty, with no
// grid allocated.
TEST(StageMap, StageNumbersWithoutARowFailWithoutReading) {
    StageEnv env;
    StageMap map;
    for (int n : {0, 101, 126, 999, 65535, -1}) {
        SCOPED_TRACE(n);
        map.LoadStage(n);
        EXPECT_FALSE(map.HasStage());
        EXPECT_EQ(map.cols, 0);
        EXPECT_EQ(map.mapGrid, nullptr);
    }
    EXPECT_TRUE(env.TraceHas("fatal Fail to load map file."));
    // The stage line is traced for a stage that has loaded, so its absence shows that no attempt
    // got through.
    EXPECT_FALSE(env.TraceHas(" stage "));
}

// One damaged file of stage 38 and the message that it should cause.
struct BadFileCase {
    const char* name;
    const char* file;      // the file of stage 38 to replace ("" to remove)
    int32_t width, height;  // the grid written in its place; 0 removes the file
    const char* message;   // null: the stage loads
};

// A grid may be larger than the stage needs but not smaller in either direction, as it is read
// over the stage's full size. The map and nfo files count tiles, the tnt file pixels.
TEST(StageMap, GridFilesSmallerThanTheStageAreRefused) {
    // Stage 38: 12 x 10 tiles, 672 x 480 pixels, with a back-map.
    const BadFileCase cases[] = {
        {"map narrower", "bstage038.map", 11, 10, "Fail to load map file."},
        {"map lower", "bstage038.map", 12, 9, "Fail to load map file."},
        {"map larger", "bstage038.map", 13, 11, nullptr},
        {"map missing", "bstage038.map", 0, 0, "Fail to load map file."},
        {"nfo lower", "bstage038.nfo", 12, 9, "Fail to make transe info."},
        {"nfo missing", "bstage038.nfo", 0, 0, "Fail to make transe info."},
        {"tnt narrower", "bstage038.tnt", 671, 480, "Fail to make back-mapppp info."},
        {"tnt larger", "bstage038.tnt", 700, 500, nullptr},
        {"tnt missing", "bstage038.tnt", 0, 0, "Fail to make back-mapppp info."},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case, so that a fatal line of one case is not found by the
        // next.
        StageEnv env;
        ASSERT_TRUE(WriteStageFiles(env.root(), 38));
        const auto path = StageFilePath(env.root(), c.file);
        if (c.width == 0) {
            std::filesystem::remove(path);
        } else {
            ASSERT_TRUE(WriteGridFile(path, GridCells(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height), 1)));
        }
        StageMap map;
        map.LoadStage(38);
        if (c.message == nullptr) {
            EXPECT_TRUE(map.HasStage());
            EXPECT_NE(map.transeInfo, nullptr);
            EXPECT_FALSE(env.TraceHas("fatal"));
        } else {
            EXPECT_TRUE(env.TraceHas(std::string("fatal ") + c.message));
            // Holds for the later files as well: a stage whose map was read but whose tnt failed
            // is not reported as loaded.
            EXPECT_FALSE(env.TraceHas(" stage 38"));
        }
    }
}

// The picture has the right height of 480, but its 640 columns fall short of the 672 needed.
TEST(StageMap, PictureSmallerThanTheMapIsRefused) {
    StageEnv env;
    ASSERT_TRUE(WriteStageFiles(env.root(), 38));
    ByteWriter small;
    small.Bytes("KVB ").U16(640).U16(480).Zeros(640 * 480 * 2);
    ASSERT_TRUE(small.SaveTo(StageFilePath(env.root(), "bstage038.kvb")));
    StageMap map;
    map.LoadStage(38);
    EXPECT_FALSE(map.HasStage());
    EXPECT_TRUE(env.TraceHas("fatal Second Surface Create failed."));
}

// gBackMap is a global shared by all maps, so a stage without the file must clear it, or the
// scenery of the stage before would still apply.
TEST(StageMap, BackMapFollowsTheLastStageAndLeavesWithTheMap) {
    StageEnv env;
    ASSERT_TRUE(WriteStageFiles(env.root(), 38));
    ASSERT_TRUE(WriteStageFiles(env.root(), 37));  // 12 x 10, no back-map
    {
        // The inner scope ends the map's life before the last check.
        StageMap map;
        map.LoadStage(38);
        ASSERT_NE(gBackMap, nullptr);
        EXPECT_EQ(GridCols(gBackMap), 672);
        // Indexed by row, then column: pixel (60, 50) lies in tile 60 / 56 = 1, 50 / 48 = 1, and
        // pixel (10, 10) in tile (0, 0).
        EXPECT_EQ(gBackMap[50][60], 1);  // tile (1, 1) is covered by scenery
        EXPECT_EQ(gBackMap[10][10], 0);
        map.LoadStage(37);
        EXPECT_EQ(gBackMap, nullptr);
        EXPECT_TRUE(map.HasStage());
        map.LoadStage(38);
        EXPECT_NE(gBackMap, nullptr);
    }
    EXPECT_EQ(gBackMap, nullptr);
}

// An equal surface count means that the second load releases what the first created.
TEST(StageMap, LoadingTheSameStageTwiceKeepsOneSetAndTheCamera) {
    StageEnv env;
    ASSERT_TRUE(WriteStageFiles(env.root(), 38));
    StageMap map;
    map.LoadStage(38);
    const int surfaces = SurfaceCount();
    // The range comes from 672 - 640 = 32 across and 480 - 480 = 0 down, so 17 is a position that
    // the reload has no cause to clamp.
    map.cameraX = 17;  // 12 x 10 tiles: the camera ranges over 0..32 by 0
    map.cameraY = 0;
    map.LoadStage(38);
    EXPECT_EQ(SurfaceCount(), surfaces);
    EXPECT_DOUBLE_EQ(map.cameraX, 17);
    EXPECT_DOUBLE_EQ(map.cameraY, 0);
    EXPECT_EQ(map.mapGrid[9][11], 0);  // the fixture's wall in the last tile
    EXPECT_EQ(map.mapGrid[0][0], 1);
    EXPECT_EQ(map.transeInfo[1][1], 3);
    EXPECT_EQ(map.directionTable[9][11], 0);
}

// The picture keeps its proportions. Flatter than 600 / 440, it takes the full width: 672 x 480
// has a ratio of 1.4, and 600 / 1.4 = 428.6 is cut to 428. Otherwise it takes the full height.
TEST(StageMap, OverviewFitsSixHundredByFourHundredForty) {
    struct Case {
        int32_t w, h, ow, oh;
    };
    const Case cases[] = {
        {1288, 960, 590, 440},    // 23 x 20: ratio 1.3417, 590.3 truncated
        {1624, 480, 600, 177},    // 29 x 10: ratio 3.383
        {13636, 10000, 599, 440}, // exactly 1.3636 takes the 440-high branch
        {672, 480, 600, 428},
    };
    for (const Case& c : cases) {
        const OverviewSize size = FitOverview(c.w, c.h);
        EXPECT_EQ(size.width, c.ow) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.oh) << c.w << "x" << c.h;
    }
    StageEnv env;
    ASSERT_TRUE(WriteStageFiles(env.root(), 30));
    StageMap map;
    map.LoadStage(30);
    ASSERT_NE(map.overview, nullptr);
    EXPECT_EQ(map.overview->width, 600);
    EXPECT_EQ(map.overview->height, 428);
    // The whole picture is stretched onto it: its far corner shows the picture's far corner.
    EXPECT_EQ(stagetest::At(map.overview, 599, 427), stagetest::PicturePixel(map, 671, 479));
}

}  // namespace
