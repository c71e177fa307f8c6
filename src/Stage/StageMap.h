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
