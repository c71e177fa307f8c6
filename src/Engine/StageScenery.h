#pragma once
// What the masked-translucency effects read of the current stage: its per-pixel scenery
// mask (the back-map), its picture and the camera. The stage layer owns all three and
// installs the source that reports them; without a source the effects see no stage.
#include <cstdint>

struct VideoSurface;

// Rows of bytes, [y][x], non-zero where scenery stands in front of a sprite.
struct SceneryMask {
    const int8_t* const* rows = nullptr;  // null: no mask, every cell counts as 0
    int32_t cols = 0;
    int32_t rowCount = 0;
};

struct StageScenery {
    SceneryMask mask;
    VideoSurface* picture = nullptr;  // the stage picture that draw mode 7 draws into
    int32_t cameraX = 0;              // the camera's top-left in map pixels, truncated
    int32_t cameraY = 0;
};

using StageScenerySource = StageScenery (*)();
extern StageScenerySource gStageScenery;

// What the installed source reports, or no stage.
StageScenery CurrentStageScenery();
