#pragma once
// The environment of the stage tests: a headless 640x480 display in one of the three 16-bit
// formats, a trace file, the working folder set to a stage data tree, and the stage globals
// at their starting values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Platform/Settings.h"
#include "Stage/ByteGrid.h"
#include "Stage/StageMap.h"
#include "Stage/StageReset.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "StageTree.h"
#include "TestSupport.h"

namespace stagetest {

inline const char* const kFormats[] = {"565", "555", "bgr565"};

inline std::string FormatName(const testing::TestParamInfo<const char*>& info) {
    const std::string name = info.param;
    return name == "bgr565" ? "Bgr565" : "Rgb" + name;
}

inline uint16_t& At(VideoSurface* s, int x, int y) {
    return reinterpret_cast<uint16_t*>(s->pixels + static_cast<std::size_t>(y) * s->pitch)[x];
}

// The stage-start reset, and the battle state a stage begins in.
inline void ResetStageEnvState() {
    ResetStageGlobals();
    gBattleCommand = BCMD_NONE;
    gFastScroll = 0;
    gTurnPhase = PHASE_PARTY;
    gZoomState = ZOOM_OFF;
    gSpellSnapshotPending = 0;
}

class StageEnv {
public:
    // Writes the fixed pictures of the stage map and scene into the tree; tests add stages.
    explicit StageEnv(const char* format = "565", bool sceneFiles = true) : oldCwd_(std::filesystem::current_path()) {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_PIXEL_FORMAT", format, 1);
        setenv("TAVRENIX_TRACE", (dir_ / "trace.txt").c_str(), 1);
        PlatReloadSettings();
        EXPECT_EQ(InitDisplay(640, 480, 16), 1);
        if (sceneFiles) {
            EXPECT_TRUE(WriteStageSceneFiles(root()));
        }
        std::filesystem::current_path(root());
        ResetStageEnvState();
    }
    ~StageEnv() {
        std::filesystem::current_path(oldCwd_);
        ShutdownDisplay();
        gPixelFormat = {};
        unsetenv("TAVRENIX_PIXEL_FORMAT");
        unsetenv("TAVRENIX_TRACE");
        PlatReloadSettings();
        ResetStageEnvState();
    }
    StageEnv(const StageEnv&) = delete;
    StageEnv& operator=(const StageEnv&) = delete;

    const std::filesystem::path& root() const { return dir_.path(); }
    std::string Trace() const {
        const auto path = dir_ / "trace.txt";
        return std::filesystem::exists(path) ? testsupport::ReadFile(path) : std::string();
    }
    bool TraceHas(const std::string& text) const { return Trace().find(text) != std::string::npos; }

private:
    testsupport::TempDir dir_;
    std::filesystem::path oldCwd_;
};

// The stage picture's pixel at map point (x, y) as loaded, in the display's format.
inline uint16_t PicturePixel(const StageMap& map, int x, int y) { return At(map.picture->GetSurface(), x, y); }

}  // namespace stagetest
