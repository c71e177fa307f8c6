#pragma once
// The campaign scenes' tests: a headless display and sound manager in a folder holding the
// sample tree's scene pictures and sounds (written once), a trace file for the sounds and the
// music, and frames fed with mouse input directly, as the game-mode machine runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"
#include "Platform/Settings.h"
#include "SampleData.h"
#include "TestSupport.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        made_ = WriteSamplePictures(tree_->path()) && WriteSampleSounds(tree_->path());
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(made_);
        oldCwd_ = std::filesystem::current_path();
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_TRACE", (dir_ / "trace.txt").c_str(), 1);
        unsetenv("TAVRENIX_INPUT");
        ShutdownDisplay();
        PlatReloadSettings();
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
        std::filesystem::current_path(tree_->path());
        gSoundManager = new SoundManager;
        gCdPlayer = new CdPlayer;
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gMouseDX = gMouseDY = 0;
        gFrameDelta = 16;
        gGameMode = 0;
        gCdTrack = 0;
        gAltCostume = 0;
    }
    void TearDown() override {
        delete gSoundManager;
        gSoundManager = nullptr;
        delete gCdPlayer;
        gCdPlayer = nullptr;
        std::filesystem::current_path(oldCwd_);
        ShutdownDisplay();
        unsetenv("TAVRENIX_TRACE");
        PlatReloadSettings();
        gGameMode = 0;
    }

    // The input of one frame: the motion and the buttons now; last frame's become the previous.
    static void Input(int32_t dx = 0, int32_t dy = 0, bool left = false, bool right = false) {
        PlatBeginFrame();
        gMouseLeftPrev = gMouseLeft;
        gMouseRightPrev = gMouseRight;
        gMouseLeft = left ? 1 : 0;
        gMouseRight = right ? 1 : 0;
        gMouseDX = dx;
        gMouseDY = dy;
    }
    static void EndFrame() { PlatEndFrame(); }

    static uint16_t Pixel(const VideoSurface* surface, int32_t x, int32_t y) {
        return reinterpret_cast<const uint16_t*>(surface->pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch)[x];
    }
    // True when the canvas shows the picture's rectangle at (x, y), pixel for pixel.
    static bool CanvasShows(const VideoSurface* picture, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                            int32_t y) {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i)
                if (Pixel(lpBuffer, x + i, y + j) != Pixel(picture, sx + i, sy + j)) return false;
        return true;
    }

    // The trace lines after the last SkipEvents that end with the event.
    int Events(const std::string& event) {
        std::istringstream in(testsupport::ReadFile(dir_ / "trace.txt"));
        int count = 0, line = 0;
        for (std::string text; std::getline(in, text); ++line) {
            if (line < seenLines_) continue;
            const std::size_t space = text.find(' ');
            if (space != std::string::npos && text.substr(space + 1) == event) ++count;
        }
        return count;
    }
    // Marks every trace line so far as seen by Events.
    void SkipEvents() {
        std::istringstream in(testsupport::ReadFile(dir_ / "trace.txt"));
        seenLines_ = 0;
        for (std::string text; std::getline(in, text);) ++seenLines_;
    }

    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool made_ = false;
    testsupport::TempDir dir_;
    std::filesystem::path oldCwd_;
    int seenLines_ = 0;
};

}  // namespace scenetest
