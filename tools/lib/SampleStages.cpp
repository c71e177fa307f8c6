// The sample stages 1, 2 and 30 (and the road's 3, 4, 6 and 7): the files a stage names, with grids and a picture made from the
// stage's own layout (SampleTerrain.h), so that walls, water and woods stand where the units
// find them.
#include <cstdio>
#include <string>

#include "KvbWriter.h"
#include "SampleData.h"
#include "SampleTerrain.h"
#include "Stage/StageDefTable.h"
#include "StageTree.h"

namespace {

bool WriteLayout(const std::filesystem::path& root, const SampleStageLayout& layout) {
    const StageDef* def = FindStageDef(layout.stage);
    if (def == nullptr || def->cols != layout.cols || def->rows != layout.rows) return false;
    // The stage's name picture and animation come as the stage tree writes them; the picture
    // and grids are then replaced by those of the layout.
    if (!WriteStageFiles(root, layout.stage)) return false;
    const int32_t p = def->picture != 0 ? def->picture : layout.stage;
    char base[16];
    std::snprintf(base, sizeof base, "bstage%03d", p);

    const auto cols = static_cast<uint32_t>(layout.cols), rows = static_cast<uint32_t>(layout.rows);
    GridCells map(cols, rows), transe(cols, rows), back(cols * 56, rows * 48);
    KvbPicture picture(static_cast<uint16_t>(cols * 56), static_cast<uint16_t>(rows * 48));
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < cols; ++c) {
            const Terrain terrain = TerrainOfCell(layout.cells[r][c]);
            map.at(c, r) = TerrainCost(terrain);
            // Units in the woods are drawn see-through behind the crowns.
            transe.at(c, r) = terrain == Terrain::Forest ? 3 : 0;
            for (uint32_t y = r * 48; y < (r + 1) * 48; ++y) {
                for (uint32_t x = c * 56; x < (c + 1) * 56; ++x) {
                    picture.At(static_cast<int>(x), static_cast<int>(y)) =
                        TerrainPixel555(terrain, static_cast<int32_t>(x), static_cast<int32_t>(y));
                    if (terrain == Terrain::Forest && TreeCrownAt(static_cast<int32_t>(x), static_cast<int32_t>(y)))
                        back.at(x, y) = 1;
                }
            }
        }
    }
    bool ok = WriteKvb(StageFilePath(root, std::string(base) + ".kvb"), picture);
    ok = ok && WriteGridFile(StageFilePath(root, std::string(base) + ".map"), map);
    ok = ok && WriteGridFile(StageFilePath(root, std::string(base) + ".nfo"), transe);
    if (def->hasBackMap == 1) ok = ok && WriteGridFile(StageFilePath(root, std::string(base) + ".tnt"), back);
    return ok;
}

}  // namespace

// The road's other stages (3, 4, 6 and 7; 5 has no battle and is never played) keep the
// stage tree's default grids and pictures.
bool WriteSampleStages(const std::filesystem::path& root) {
    if (!WriteStageSceneFiles(root)) return false;
    for (int i = 0; i < kSampleStageLayoutCount; ++i)
        if (!WriteLayout(root, kSampleStageLayouts[i])) return false;
    for (int32_t stage : {3, 4, 6, 7})
        if (!WriteStageFiles(root, stage)) return false;
    return true;
}
