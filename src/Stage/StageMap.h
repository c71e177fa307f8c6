#pragma once
// The current stage: its pictures, the camera, the byte grids, the range display flags and
// the path buffer. One instance, gStageMap, while a stage scene lives.
#include <cstdint>

#include "Stage/ByteGrid.h"
#include "Stage/GridCodes.h"

class Surface;
struct PLNODE;
struct VideoSurface;

class StageMap {
public:
    StageMap();
    ~StageMap();
    StageMap(const StageMap&) = delete;
    StageMap& operator=(const StageMap&) = delete;

    // Loads stage n (1..100): picture, overview, stage name, back-map, grids, animation.
    void LoadStage(int32_t n);

    // The view (camera, background, range tiles).
    void UpdateCamera(int8_t command);
    void Draw();
    void DrawRangeTiles(int32_t type);
    void DrawBgAnimation();
    // The largest camera position on this map (0 when the map is no larger than the view),
    // and the clamp that keeps the camera inside it.
    double MaxCameraX() const;
    double MaxCameraY() const;
    void ClampCamera();

    // Ranges and paths. x is the column, y the row. A set-up writes DIR_START into the start
    // tile and floods outward: each reached tile gets the direction of the step that entered
    // it and, in usedSpTable, the cost spent to get there. Set-ups that do not clear expect
    // the caller to have cleared (two fills may share one table).
    void ClearDirectionTable();
    void FloodUniform(int32_t x, int32_t y, int32_t budget, int32_t used);   // cost 1, nothing blocks
    void FloodTerrain(int32_t x, int32_t y, int32_t budget, int32_t used);   // terrain cost; walls, units block
    void FloodPassable(int32_t x, int32_t y, int32_t budget, int32_t used);  // cost 1; walls block
    void PruneDirectionTree(int32_t x, int32_t y);
    void InitMoveTile(int32_t x, int32_t y, int32_t sp);
    void InitRangeTile(int32_t x, int32_t y, int32_t n);
    void InitReachTile(int32_t x, int32_t y, int32_t n);       // n 0 means 17
    void InitReachTileExact(int32_t x, int32_t y, int32_t n);  // n as given
    void InitAttackTile(int32_t x, int32_t y, int16_t type, int32_t n, int32_t plain);
    void InitSkillAttackTile(PLNODE* unit, int8_t skill);
    void InitAdjacentTile(int32_t x, int32_t y, int32_t show);
    void InitMagicTile(int32_t x, int32_t y, int32_t n, int32_t area, uint8_t unused);
    void ClearShapeTiles(int32_t x, int32_t y);
    // 1 with the walk in path (path[0] the step into the target) when the last fill reached
    // the tile; 0 with an empty path otherwise. Marks the walked tiles with DIR_MARK. A walk
    // longer than 32 steps keeps the 32 nearest the target and sets pathCut.
    int32_t TracePath(int32_t x, int32_t y);
    int8_t PopPathStep();  // the next step, taken from the end; 0 when none is left
    // A script actor's walk: traces to (col, row) and copies the walk into steps (room for
    // 32 codes, target end first) with *stepIndex on its first step, which is returned; 0
    // when the tile lies outside the fill, the walk is empty or it was cut.
    int8_t GivePathSteps(int32_t col, int32_t row, int8_t* steps, int32_t* stepIndex);
    // The same for an ACTORNODE (its goal tile, step buffer and step index), whose walk
    // fields the script actors keep.
    template <class Actor>
    int8_t GivePath(Actor* actor) {
        return actor == nullptr ? 0 : GivePathSteps(actor->targetCol, actor->targetRow, actor->path, &actor->pathIndex);
    }

    // True once a stage is loaded (grids and picture present).
    bool HasStage() const { return mapGrid != nullptr && picture != nullptr; }
    bool InMap(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < cols && row < rows;
    }

    Surface* bgAniPicture = nullptr;
    double bgAniPhase = 0;
    int32_t bgAniKey = 0;
    Surface* picture = nullptr;
    Surface* tileSprites = nullptr;
    Surface* tempScreen = nullptr;
    Surface* stageName = nullptr;
    Surface* conditionPicture = nullptr;
    Surface* signalPicture = nullptr;
    PLNODE* skillUnit = nullptr;
    VideoSurface* overview = nullptr;
    double cameraX = 0;
    double cameraY = 0;
    int32_t shakeX = 0;
    int32_t shakeY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
    ByteGrid mapGrid = nullptr;
    ByteGrid directionTable = nullptr;
    ByteGrid usedSpTable = nullptr;
    ByteGrid transeInfo = nullptr;
    int8_t path[32] = {};
    int32_t pathLength = 0;
    int32_t pathCut = 0;  // 1 when the last trace stopped 32 steps short of the start
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t showRange = 0;
    int32_t rangeType = 0;
    int32_t frozen = 0;
    int32_t previewAtCursor = 1;
    int32_t pixelHeight = 0;
    int32_t pixelWidth = 0;
    int32_t holdMs = 0;
    double scrollSpeed = 0.5;
    double glideSpeed = 0.75;
    uint8_t speedOption = 0;
    uint8_t tint = 0;
    uint8_t flash = 0;
};

extern StageMap* gStageMap;

// The size of the whole-map overview of a picture: 440 high when the picture is no wider
// than 1.3636 : 1, else 600 wide, keeping its shape.
struct OverviewSize {
    int32_t width;
    int32_t height;
};
OverviewSize FitOverview(int32_t pixelWidth, int32_t pixelHeight);
