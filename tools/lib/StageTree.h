#pragma once
// A small stage data tree in the game's layout: the fixed pictures of the stage map and
// the stage scene, and per stage its picture, grids, back-map, name picture and animation,
// sized as StageDefTable says. Pixels follow simple formulas, so a test can tell which
// picture and which part of it reached the canvas.
#include <cstdint>
#include <filesystem>

#include "GridFileWriter.h"

// The stage picture number P's pixel at (x, y), RGB 555 as ".kvb" stores it.
uint16_t StagePicturePixel555(int32_t picture, int32_t x, int32_t y);
// The solid colour of frame f of the range tile set, RGB 565 as ".kvs" stores it;
// frames 0..9 are black, the set's colour key.
uint16_t TileFramePixel565(uint32_t frame);
// The solid colour of loading picture k (ld0..ld4) and of the loading bar, RGB 555.
uint16_t LoadingPicturePixel555(int32_t k);
uint16_t LoadBarPixel555();

// Tile.kvs frames: 34 x 26, fifty side by side.
inline constexpr int32_t kTileFrameWidth = 34;
inline constexpr int32_t kTileFrameHeight = 26;
inline constexpr int32_t kTileFrameCount = 50;

// Writes the pictures that the stage map's constructor and the stage scene load: the range
// tiles, the first stage name, the condition panels, the banner and the game-over picture
// (StagePictures.h), the work surface (".\Tavrenix\Backgrd\bstage001.kvb", 660 x 500 until
// stage 1's files replace it), the five loading pictures, the loading bar with the game-over
// menu's highlights, the selection circles that the battle start loads, the party's facing
// arrow and shadow, the character sets ch000 to ch002, the battle effects'
// sprite sets, the dialogue box's pictures with its portraits, the battle menu's pictures and
// the character information screen's.
bool WriteStageSceneFiles(const std::filesystem::path& root);

// The grids a stage gets by default: terrain 1 everywhere but a wall in the last tile, and
// transe info 3 on tile (1, 1), whose pixels are also set in the back-map.
GridCells DefaultMapGrid(int32_t cols, int32_t rows);
GridCells DefaultTranseInfo(int32_t cols, int32_t rows);
GridCells DefaultBackMap(int32_t cols, int32_t rows);

// Writes stage n's files as its StageDefTable row names them (picture number, back-map,
// stage name, animation); false for a stage without a row.
bool WriteStageFiles(const std::filesystem::path& root, int32_t n);

// The on-disk path of a stage file, e.g. StageFilePath(root, "bstage038.map").
std::filesystem::path StageFilePath(const std::filesystem::path& root, const std::string& name);
