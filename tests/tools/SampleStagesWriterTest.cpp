#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SampleData.h"
#include "SampleTerrain.h"
#include "Stage/StageDefTable.h"
#include "StageTree.h"
#include "TestSupport.h"

namespace {

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The picture's mean colour over the inside of tile (c, r), and over its grid line.
Mean TileMean(const std::string& kvb, int width, int c, int r, bool gridLine) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
    Mean m;
    int n = 0;
    for (int y = r * 48; y < (r + 1) * 48; ++y) {
        for (int x = c * 56; x < (c + 1) * 56; ++x) {
            const bool onLine = x % 56 == 0 || y % 48 == 0;
            if (onLine != gridLine) continue;
            const std::size_t at = 8 + rowBytes * static_cast<std::size_t>(y) + 2 * static_cast<std::size_t>(x);
            const int v = static_cast<uint8_t>(kvb[at]) | static_cast<uint8_t>(kvb[at + 1]) << 8;
            m.r += (v >> 10) & 31;
            m.g += (v >> 5) & 31;
            m.b += v & 31;
            ++n;
        }
    }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// What a person would call the tile from its colours alone.
char LookOf(const Mean& m) {
    if (m.b > m.g && m.b > m.r) return '~';                                                // blue: water
    if (m.r - m.b < 2 && m.g - m.b < 2 && m.r > 8) return '#';                              // grey: stone
    if (m.r > m.g * 0.9 && m.r > m.b + 5) return '=';                                       // sand: road
    if (m.g > m.r && m.g > m.b) return m.g < 14 ? 'T' : '.';                                // dark or light green
    return '?';
}

// Each sample stage's picture shows, tile by tile, the terrain its grid gives the units: walls
// and water are closed, woods cost 2, with faint grid lines between the tiles.
TEST(SampleStagesWriterTest, PicturesShowTheTerrainOfTheirGrids) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteSampleStages(dir.path()));
    for (int i = 0; i < kSampleStageLayoutCount; ++i) {
        const SampleStageLayout& layout = kSampleStageLayouts[i];
        SCOPED_TRACE(layout.stage);
        const StageDef* def = FindStageDef(layout.stage);
        ASSERT_NE(def, nullptr);
        char base[16];
        std::snprintf(base, sizeof base, "bstage%03d", def->picture != 0 ? def->picture : layout.stage);
        const std::string kvb = testsupport::ReadFile(StageFilePath(dir.path(), std::string(base) + ".kvb"));
        const std::string map = testsupport::ReadFile(StageFilePath(dir.path(), std::string(base) + ".map"));
        const int width = layout.cols * 56;
        ASSERT_EQ(map.size(), 8u + static_cast<std::size_t>(layout.cols * layout.rows));
        for (int r = 0; r < layout.rows; ++r) {
            for (int c = 0; c < layout.cols; ++c) {
                const char cell = layout.cells[r][c];
                const int cost = static_cast<uint8_t>(map[8 + static_cast<std::size_t>(r * layout.cols + c)]);
                const int wantCost = cell == '#' || cell == '~' ? 0 : cell == 'T' ? 2 : 1;
                EXPECT_EQ(cost, wantCost) << c << "," << r;
                const Mean inside = TileMean(kvb, width, c, r, false);
                EXPECT_EQ(LookOf(inside), cell) << c << "," << r << ": " << inside.r << " " << inside.g << " " << inside.b;
                const Mean line = TileMean(kvb, width, c, r, true);
                const double lum = inside.r + inside.g + inside.b, lineLum = line.r + line.g + line.b;
                EXPECT_LT(lineLum, lum) << "grid line of " << c << "," << r;
                EXPECT_GT(lineLum, lum * 0.7) << "faint grid line of " << c << "," << r;
            }
        }
    }
}

}  // namespace
