/*
 * Writes a stage data tree whose pixels are computed from formulas, so that a test can work out
 * the expected colour again from the same functions. WriteStageSceneFiles lays down the shared
 * pictures once, and WriteStageFiles adds the files of one stage, looking up its sizes and options
 * with FindStageDef. Both chain their writes through one ok flag, so the first failure skips the
 * remaining writes and the tree stays partly written. Call WriteStageSceneFiles first: it writes a
 * small bstage001.kvb that would otherwise replace the full picture of stage 1.
 */
#include "StageTree.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BattleMenuPictures.h"
#include "CharInfoPictures.h"
#include "ByteWriter.h"
#include "EffectTree.h"
#include "SampleData.h"
#include "StagePictures.h"
#include "StoryPictures.h"
#include "UnitSpriteWriter.h"
#include "Stage/StageDefTable.h"

namespace {

// Pads to at least three digits: 7 becomes "007", while 1000 keeps its four. The buffer has room
// for the longest int32_t with its sign.
std::string ThreeDigits(int32_t n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", n);
    return digits;
}

// Calls pixel(x, y) once for each pixel, top row first, and stores the RGB 555 value low byte
// first. Width and height go into 16-bit header fields, so neither may exceed 65535.
template <typename PixelFn>
bool WriteKvb(const std::filesystem::path& path, int32_t width, int32_t height, PixelFn pixel) {
    ByteWriter out;
    out.Bytes("KVB ").U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height));
    // Rows are padded to a multiple of four bytes: a width of 35 needs 70 bytes and takes 72. The
    // padding keeps the zeros that the vector starts with.
    const std::size_t rowBytes = static_cast<std::size_t>(width * 2 + 3) / 4 * 4;
    // Filled in place: the stage pictures are a few megabytes and tests write many trees.
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + rowBytes * static_cast<std::size_t>(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t v = pixel(x, y);
            row[2 * x] = static_cast<uint8_t>(v);
            row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
    out.Bytes(rows);
    return out.SaveTo(path);
}

bool WriteSolidKvb(const std::filesystem::path& path, int32_t width, int32_t height, uint16_t colour) {
    return WriteKvb(path, width, height, [&](int32_t, int32_t) { return colour; });
}

// Frames side by side (layout "0"), each a solid colour.
bool WriteTileSet(const std::filesystem::path& path) {
    const int32_t width = kTileFrameWidth * kTileFrameCount;
    ByteWriter out;
    out.Bytes("KVS 1.0 ").U8('0').U32(kTileFrameCount).U32(width).U32(kTileFrameHeight);
    // One record per frame, with its left edge in the sheet as the third value: frame 2 starts at
    // 68. The number of records must match the count in the header.
    for (int32_t f = 0; f < kTileFrameCount; ++f)
        out.I32(0).I32(0).I32(f * kTileFrameWidth).I32(kTileFrameWidth).I32(kTileFrameHeight);
    // Side-by-side frames share their pixel rows, so each row crosses all the frames before the
    // next begins, and x / 34 finds the frame: x 339 is in frame 9, x 340 in frame 10.
    for (int32_t y = 0; y < kTileFrameHeight; ++y)
        for (int32_t x = 0; x < width; ++x) out.U16(TileFramePixel565(static_cast<uint32_t>(x / kTileFrameWidth)));
    return out.SaveTo(path);
}

// Built during static initialisation, so StageFilePath must not be called from a static
// initialiser in another source file.
const std::filesystem::path kBackgrd = "Tavrenix/Backgrd";

}  // namespace

// Red steps every 8 pixels across and green every 8 down, both starting again after 256 pixels;
// blue holds the picture number modulo 32, so pictures 1 and 33 look the same. Picture 1 at (16,
// 8) gives red 2, green 1, blue 1, which is 0x0821.
uint16_t StagePicturePixel555(int32_t picture, int32_t x, int32_t y) {
    const uint16_t r = static_cast<uint16_t>((x / 8) & 31);
    const uint16_t g = static_cast<uint16_t>((y / 8) & 31);
    const uint16_t b = static_cast<uint16_t>(picture & 31);
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

uint16_t TileFramePixel565(uint32_t frame) {
    if (frame < 10) return 0;
    // Red tells the range type (1..4), green and blue the animation frame.
    const uint16_t type = static_cast<uint16_t>(frame / 10);
    // Frame 23 has type 2 and phase 3: red 14, green 21, blue 28. Up to frame 49 the channels stay
    // within their bits (red at most 28, green at most 57); a frame of 50 or more would overflow
    // red.
    const uint16_t phase = static_cast<uint16_t>(frame % 10);
    return static_cast<uint16_t>((type * 7) << 11 | (phase * 6 + 3) << 5 | (31 - phase));
}

// Red runs from 4 to 24 for k 0..4 and tells the pictures apart; green and blue are fixed.
uint16_t LoadingPicturePixel555(int32_t k) { return static_cast<uint16_t>((4 + k * 5) << 10 | 8 << 5 | 20); }

uint16_t LoadBarPixel555() { return static_cast<uint16_t>(31 << 10 | 31 << 5 | 0); }

std::filesystem::path StageFilePath(const std::filesystem::path& root, const std::string& name) {
    return root / kBackgrd / name;
}

GridCells DefaultMapGrid(int32_t cols, int32_t rows) {
    GridCells grid(static_cast<uint32_t>(cols), static_cast<uint32_t>(rows), 1);
    grid.at(static_cast<uint32_t>(cols - 1), static_cast<uint32_t>(rows - 1)) = 0;
    return grid;
}

// Needs at least two columns and two rows, since tile (1, 1) is written without a check.
GridCells DefaultTranseInfo(int32_t cols, int32_t rows) {
    GridCells grid(static_cast<uint32_t>(cols), static_cast<uint32_t>(rows), 0);
    grid.at(1, 1) = 3;
    return grid;
}

// One cell per pixel, at 56 x 48 pixels a tile. The loops cover x 56..111 and y 48..95, exactly
// tile (1, 1), and must stay in step with DefaultTranseInfo.
GridCells DefaultBackMap(int32_t cols, int32_t rows) {
    GridCells grid(static_cast<uint32_t>(cols * 56), static_cast<uint32_t>(rows * 48), 0);
    for (uint32_t y = 48; y < 96; ++y)
        for (uint32_t x = 56; x < 112; ++x) grid.at(x, y) = 1;
    return grid;
}

bool WriteStageSceneFiles(const std::filesystem::path& root) {
    const std::filesystem::path spr = root / "Common/Spr";
    const std::filesystem::path menu = root / "Common/Menu";
    bool ok = WriteTileSet(spr / "Tile.kvs");
    ok = ok && WriteKvb(root / kBackgrd / "stname001.kvb", StageNamePicture(1));
    ok = ok && WriteKvb(spr / "allcondition.kvb", ConditionPicture());
    ok = ok && WriteKvb(spr / "allsignal.kvb", BannerPicture());
    ok = ok && WriteKvb(menu / "gameover.kvb", GameOverPicture());
    // The work surface only needs the quake copy's 660 x 500; WriteStageFiles(root, 1)
    // replaces it by stage 1's full picture.
    ok = ok && WriteKvb(root / kBackgrd / "bstage001.kvb", 660, 500,
                        [](int32_t x, int32_t y) { return StagePicturePixel555(1, x, y); });
    for (int32_t k = 0; k < 5; ++k)
        ok = ok && WriteSolidKvb(menu / ("ld" + std::to_string(k) + ".kvb"), 640, 480, LoadingPicturePixel555(k));
    ok = ok && WriteKvb(menu / "ld1bar.kvb", LoadBarPicture(LoadBarPixel555()));
    ok = ok && WriteKvs(spr / "circle.kvs", CircleSpriteSet());
    // The party group's required sets, and the character sets of the party's first three.
    ok = ok && WriteKvs(spr / "arrow.kvs", FacingArrowSet());
    ok = ok && WriteKvb(spr / "shadow.kvb", ShadowPicture());
    for (int type = 0; type <= 2; ++type) ok = ok && WriteCharSprites(root, type);
    ok = ok && WriteBattleEffectFiles(root);
    ok = ok && WriteDialoguePictures(root);
    // The battle menu's save and load boxes host the save/load screen.
    ok = ok && WriteSaveScreenPictures(root);
    return ok && WriteBattleMenuPictures(root) && WriteCharInfoPictures(root);
}

bool WriteStageFiles(const std::filesystem::path& root, int32_t n) {
    const StageDef* def = FindStageDef(n);
    if (def == nullptr) return false;
    // A stage may use another stage's picture. With n 12 and picture 5 the picture and grids are
    // named bstage005, but the name picture is still stname012. Stages that share a picture write
    // the same bstage files, so the last one written decides their size.
    const int32_t p = def->picture != 0 ? def->picture : n;
    const std::string base = "bstage" + ThreeDigits(p);
    const std::filesystem::path folder = root / kBackgrd;
    bool ok = WriteKvb(folder / (base + ".kvb"), def->cols * 56, def->rows * 48,
                       [p](int32_t x, int32_t y) { return StagePicturePixel555(p, x, y); });
    ok = ok && WriteGridFile(folder / (base + ".map"), DefaultMapGrid(def->cols, def->rows));
    ok = ok && WriteGridFile(folder / (base + ".nfo"), DefaultTranseInfo(def->cols, def->rows));
    // Only the value 1 writes a back-map; other values leave the .tnt file out.
    if (def->hasBackMap == 1) ok = ok && WriteGridFile(folder / (base + ".tnt"), DefaultBackMap(def->cols, def->rows));
    if (def->noName == 0)
        ok = ok && WriteKvb(folder / ("stname" + ThreeDigits(n) + ".kvb"), StageNamePicture(n));
    if (def->bgAni != 0) {
        // Stages 1 and 30 get animation pictures of the sizes their cells need; the others a
        // small picture that keeps the file present.
        const bool spriteSet = def->bgAni == 4 || def->bgAni == 19 || def->bgAni == 68;
        const std::filesystem::path bgani = root / "Tavrenix/Bgani";
        const std::string name = "bgani" + ThreeDigits(def->bgAni);
        if (spriteSet) {
            // Sprite-set animations take the .kvs extension and reuse the fifty frames of the
            // range tiles. The branches here test the animation number bgAni, not the stage number
            // n.
            ok = ok && WriteTileSet(bgani / (name + ".kvs"));
        } else if (def->bgAni == 1) {
            ok = ok && WriteKvb(bgani / (name + ".kvb"), TorchAnimationPicture());
        } else if (def->bgAni == 30) {
            ok = ok && WriteKvb(bgani / (name + ".kvb"), WaterfallAnimationPicture());
        } else {
            ok = ok && WriteSolidKvb(bgani / (name + ".kvb"), 56, 48, 0x4210);
        }
    }
    return ok;
}
