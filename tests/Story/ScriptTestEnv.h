#pragma once
// The stage script tests' environment: a headless display, a stage data tree (the scene's
// pictures and stages 1, 2 and 30, written once), a trace file, and a script written for a stage
// from its text form. Frames run as the game-mode machine runs them, at 16 ms each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Hardware/CdPlayer.h"
#include "Platform/Headless.h"
#include "Platform/Settings.h"
#include "ScriptAssembler.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageReset.h"
#include "Stage/StageSequence.h"
#include "StageTree.h"
#include "Story/StageScript.h"
#include "TestSupport.h"

namespace scripttest {

class ScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        treeMade_ = WriteStageSceneFiles(tree_->path()) && WriteStageFiles(tree_->path(), 1) &&
                    WriteStageFiles(tree_->path(), 2) && WriteStageFiles(tree_->path(), 30);
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override { StartInput(""); }

    // Starts the platform over with scripted input ("FRAME EVENT ARGS" lines).
    void StartInput(const std::string& input) {
        ASSERT_TRUE(treeMade_);
        delete gStageScript;  // its scene goes before the display it was drawn on
        gStageScript = nullptr;
        testsupport::WriteFile(dir_ / "input.txt", input);
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_TRACE", (dir_ / "trace.txt").c_str(), 1);
        setenv("TAVRENIX_INPUT", (dir_ / "input.txt").c_str(), 1);
        ShutdownDisplay();
        PlatReloadSettings();
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
        std::filesystem::current_path(tree_->path());
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        ResetStageGlobals();
        gBattleCommand = BCMD_NONE;
        gRouteChoice = 0;
        gDialogueSpaceLock = 0;
        gStage = 1;
        gNextStage = 2;
        gAltCostume = 0;
        gCdTrack = 0;
        gCdElapsed = 0;
        gGameMode = MODE_STAGE;
    }

    void TearDown() override {
        delete gStageScript;
        gStageScript = nullptr;
        std::filesystem::current_path(oldCwd_);
        ShutdownDisplay();
        unsetenv("TAVRENIX_TRACE");
        unsetenv("TAVRENIX_INPUT");
        PlatReloadSettings();
        gGameMode = 0;
    }

    // Writes the stage's script from its text form and builds the script for it.
    StageScript& Start(const std::string& text, int32_t stage = 1, int32_t turn = 0) {
        WriteScript(ScriptFileName(stage), text);
        return Build(stage, turn);
    }
    StageScript& Build(int32_t stage, int32_t turn = 0) {
        delete gStageScript;
        gStageScript = nullptr;
        gStageScript = new StageScript(stage, turn);
        return *gStageScript;
    }
    static std::string ScriptFileName(int32_t stage) {
        char name[32];
        std::snprintf(name, sizeof name, "script%03d.sct", stage);
        return name;
    }
    void WriteScript(const std::string& file, const std::string& text) {
        std::string error;
        ASSERT_TRUE(WriteScriptFile(tree_->path() / "Tavrenix" / "Script" / file, text, &error)) << error;
    }
    void WriteRawScript(const std::string& file, const std::vector<uint8_t>& bytes) {
        testsupport::WriteFile(tree_->path() / "Tavrenix" / "Script" / file, std::string(bytes.begin(), bytes.end()));
    }

    // One frame: the scripted input of the frame, the frame time, the script's frame. A click
    // is held for one frame.
    void Frame(uint32_t delta = 16, bool click = false) {
        PlatBeginFrame();
        gFrameDelta = delta;
        gMouseLeftPrev = gMouseLeft;
        gMouseLeft = click ? 1 : 0;
        gStageScript->Frame();
        PlatEndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until the state is reached; false after the limit.
    bool RunUntil(int8_t state, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (gStageScript->state == state) return true;
            Frame();
        }
        return gStageScript->state == state;
    }

    std::string Trace() const {
        const auto path = dir_ / "trace.txt";
        return std::filesystem::exists(path) ? testsupport::ReadFile(path) : std::string();
    }
    bool TraceHas(const std::string& text) const { return Trace().find(text) != std::string::npos; }

    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool treeMade_ = false;
    testsupport::TempDir dir_;
    std::filesystem::path oldCwd_ = std::filesystem::current_path();
};

}  // namespace scripttest
