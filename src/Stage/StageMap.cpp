#include "Stage/StageMap.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "BattleUI/BattleMenu.h"
#include "Engine/FatalError.h"
#include "Engine/StageScenery.h"
#include "Engine/Surface.h"
#include "Platform/Headless.h"
#include "Platform/Video.h"
#include "Stage/GridFile.h"
#include "Stage/StageDefTable.h"
#include "Stage/StageView.h"

StageMap* gStageMap = nullptr;

namespace {

// The quake copy is the view plus a 10-pixel margin on every side.
constexpr uint32_t kWorkSurfaceWidth = 660;
constexpr uint32_t kWorkSurfaceHeight = 500;

std::string ThreeDigits(int32_t n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", n);
    return digits;
}

// A picture that loaded, or null after reporting the failure. Every picture here is
// required; too small a picture would make the software filters read past its end.
Surface* LoadRequired(const char* name, uint32_t colorKey, const char* message, uint32_t minWidth = 0,
                      uint32_t minHeight = 0) {
    auto* picture = new Surface(name, colorKey);
    if (picture->GetSurface() == nullptr || picture->GetWidth() < minWidth || picture->GetHeight() < minHeight) {
        delete picture;
        FatalError(message);
        return nullptr;
    }
    return picture;
}

// The stage as the masked-translucency effects read it.
StageScenery ReportStageScenery() {
    StageScenery scenery;
    if (gBackMap != nullptr) scenery.mask = SceneryMask{gBackMap, GridCols(gBackMap), GridRows(gBackMap)};
    if (gStageMap == nullptr) return scenery;
    scenery.cameraX = static_cast<int32_t>(gStageMap->cameraX);
    scenery.cameraY = static_cast<int32_t>(gStageMap->cameraY);
    if (gStageMap->picture != nullptr) scenery.picture = gStageMap->picture->GetSurface();
    return scenery;
}

}  // namespace

OverviewSize FitOverview(int32_t pixelWidth, int32_t pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {0, 0};
    const int64_t w = pixelWidth;
    const int64_t h = pixelHeight;
    if (static_cast<double>(pixelWidth) / static_cast<double>(pixelHeight) <= 1.3636)
        return {static_cast<int32_t>(w * 440 / h), 440};
    return {600, static_cast<int32_t>(h * 600 / w)};
}

StageMap::StageMap() {
    gStageScenery = ReportStageScenery;
    // A fast-scrolling choice holds for every stage, not only the one it was made in.
    scrollSpeed = gFastScroll != 0 ? 1.5 : 0.5;
    gQuakeStep = 0;
    gQuakeTimer = 0;
    gPreviewShape = 0;
    gTilePhase = 0;

    tileSprites = LoadRequired(".\\Common\\Spr\\Tile.kvs", 1, "Appendage Surface Create failed.");
    if (tileSprites == nullptr) return;
    stageName = LoadRequired(".\\Tavrenix\\Backgrd\\stname001.kvb", 0, "Stname Surface Create failed.");
    if (stageName == nullptr) return;
    conditionPicture = LoadRequired(".\\Common\\Spr\\allcondition.kvb", 1, "Ac Surface Create failed.");
    if (conditionPicture == nullptr) return;
    signalPicture = LoadRequired(".\\Common\\Spr\\allsignal.kvb", 1, "Signal Surface Create failed.");
    if (signalPicture == nullptr) return;
    tempScreen = LoadRequired(".\\Tavrenix\\Backgrd\\bstage001.kvb", 0, "TempScreen Surface Create failed.",
                              kWorkSurfaceWidth, kWorkSurfaceHeight);
}

StageMap::~StageMap() {
    FreeGrid(usedSpTable);
    FreeGrid(directionTable);
    FreeGrid(mapGrid);
    FreeGrid(transeInfo);
    usedSpTable = directionTable = mapGrid = transeInfo = nullptr;
    FreeGrid(gBackMap);
    gBackMap = nullptr;
    DeleteSurface(bgAniPicture);
    PlatReleaseSurface(overview);
    overview = nullptr;
    DeleteSurface(picture);
    DeleteSurface(tempScreen);
    DeleteSurface(tileSprites);
    DeleteSurface(signalPicture);
    DeleteSurface(stageName);
    DeleteSurface(conditionPicture);
}

void StageMap::LoadStage(int32_t n) {
    // Only filled rows name a stage; any other number (a stray script word) has no files.
    const StageDef* def = FindStageDef(n);
    if (def == nullptr) {
        FatalError("Fail to load map file.");
        return;
    }
    const int32_t p = def->picture != 0 ? def->picture : n;
    const std::string base = ".\\Tavrenix\\Backgrd\\bstage" + ThreeDigits(p);
    const std::string nameFile = ".\\Tavrenix\\Backgrd\\stname" + ThreeDigits(n) + ".kvb";
    const bool aniIsSpriteSet = def->bgAni == 4 || def->bgAni == 19 || def->bgAni == 68;
    const std::string aniFile = ".\\Tavrenix\\Bgani\\bgani" + ThreeDigits(def->bgAni) + (aniIsSpriteSet ? ".kvs" : ".kvb");

    // Everything of the previous stage goes first, so that a failed load never leaves old
    // grids behind under the new size.
    DeleteSurface(picture);
    PlatReleaseSurface(overview);
    overview = nullptr;
    FreeGrid(mapGrid);
    FreeGrid(directionTable);
    FreeGrid(usedSpTable);
    FreeGrid(transeInfo);
    mapGrid = directionTable = usedSpTable = transeInfo = nullptr;

    cols = def->cols;
    rows = def->rows;
    pixelWidth = cols * TILE_WIDTH;
    pixelHeight = rows * TILE_HEIGHT;
    // The view and glide target of the previous map may lie outside this one.
    ClampCamera();
    targetX = std::clamp(targetX, 0, static_cast<int32_t>(MaxCameraX()));
    targetY = std::clamp(targetY, 0, static_cast<int32_t>(MaxCameraY()));

    picture = LoadRequired((base + ".kvb").c_str(), 1, "Second Surface Create failed.",
                           static_cast<uint32_t>(pixelWidth), static_cast<uint32_t>(pixelHeight));
    if (picture == nullptr) return;

    const OverviewSize size = FitOverview(pixelWidth, pixelHeight);
    overview = PlatCreateSurface(size.width, size.height);
    if (overview != nullptr) {
        const PlatRect whole = {0, 0, pixelWidth, pixelHeight};
        PlatBlt(overview, nullptr, picture->GetSurface(), &whole, false);
    }

    if (def->noName == 0) {
        DeleteSurface(stageName);
        stageName = new Surface(nameFile, 1);
    }

    // A stage without a back-map must not keep the previous stage's mask.
    FreeGrid(gBackMap);
    gBackMap = nullptr;
    if (def->hasBackMap == 1) {
        LoadBackMap((base + ".tnt").c_str(), pixelWidth, pixelHeight);
        if (gBackMap == nullptr) return;
    }

    mapGrid = LoadGridFile((base + ".map").c_str(), cols, rows);
    if (mapGrid == nullptr) {
        FatalError("Fail to load map file.");
        return;
    }
    directionTable = AllocGrid(cols, rows);
    if (directionTable == nullptr) {
        FatalError("Fail to make direction table.");
        return;
    }
    usedSpTable = AllocGrid(cols, rows);
    if (usedSpTable == nullptr) {
        FatalError("Fail to make used SP table.");
        return;
    }
    transeInfo = LoadGridFile((base + ".nfo").c_str(), cols, rows);
    if (transeInfo == nullptr) {
        FatalError("Fail to make transe info.");
        return;
    }

    if (def->bgAni != 0) {
        bgAniKey = p;
        DeleteSurface(bgAniPicture);
        bgAniPicture = new Surface(aniFile, 1);
    } else {
        bgAniKey = 0;
    }
    PlatTrace("stage %d", n);
}
