// Tile geometry: the foot point of a tile and the tile under a map pixel.
#include "Stage/GridCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(TileGeometry, FootPointsAndTilesOfPixels) {
    struct Case {
        int32_t tile, centreX, centreY;
    };
    for (const Case& c : {Case{0, 28, 29}, Case{1, 84, 77}, Case{7, 420, 365}, Case{40, 2268, 1949}}) {
        EXPECT_EQ(TileCentreX(c.tile), c.centreX) << c.tile;
        EXPECT_EQ(TileCentreY(c.tile), c.centreY) << c.tile;
        // The foot point and both edges of its tile map back to the tile.
        EXPECT_EQ(TileOfPixelX(c.centreX), c.tile);
        EXPECT_EQ(TileOfPixelY(c.centreY), c.tile);
        EXPECT_EQ(TileOfPixelX(c.tile * 56), c.tile);
        EXPECT_EQ(TileOfPixelX(c.tile * 56 + 55), c.tile);
        EXPECT_EQ(TileOfPixelY(c.tile * 48), c.tile);
        EXPECT_EQ(TileOfPixelY(c.tile * 48 + 47), c.tile);
    }
}

}  // namespace
