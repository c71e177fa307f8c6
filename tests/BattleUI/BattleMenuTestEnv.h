#pragma once
// Whole stage frames for the battle menu tests: the shell headless (virtual clock, 16 ms a
// frame), the mouse and keys fed to the input device the way scripted input feeds them, the
// sound manager tracing its effects, and stage 1 built by its script and handed to the battle
// in the party phase with the menu idle. Each Frame() is one GameFrame of MODE_STAGE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../Engine/ShellTestEnv.h"
#include "BattleMenuPictures.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/AppShell.h"
#include "Engine/Display.h"
#include "Engine/GameMode.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "KvsWriter.h"
#include "Platform/Internal.h"
#include "Platform/Time.h"
#include "Platform/Window.h"
#include "SampleData.h"
#include "ScriptAssembler.h"
#include "Stage/StageMap.h"
#include "Stage/StageSequence.h"
#include "Stage/TurnPhase.h"
#include "StageTree.h"
#include "Story/SaveLoadScreen.h"
#include "Story/StageScript.h"
#include "TestSupport.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

namespace menutest {

inline uint16_t& Pixel(VideoSurface* s, int x, int y) {
    return reinterpret_cast<uint16_t*>(s->pixels + static_cast<std::size_t>(y) * s->pitch)[x];
}

class BattleMenuTest : public ShellTest {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        const auto& root = tree_->path();
        KvsSpriteSet unitSprites = KvsStrip('0', 40, 60, 1);
        treeMade_ = WriteStageSceneFiles(root) && WriteStageFiles(root, 1) && WriteSampleSounds(root) &&
                    WriteKvs(root / "Common/Test/unit.kvs", unitSprites) &&
                    WriteScriptFile(root / "Tavrenix/Script/script001.sct",
                                    "load_map 1\nadd_party_unit 3 10 0 4\nbattle 0\n");
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(treeMade_);
        testsupport::WriteFile(dir_ / "input.txt", "");
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_INPUT", (dir_ / "input.txt").c_str(), 1);
        setenv("TAVRENIX_TRACE", (dir_ / "trace.txt").c_str(), 1);
        unsetenv("TAVRENIX_FRAMES");
        PlatReloadSettings();
        gMainWnd = nullptr;
        ASSERT_EQ(CreateMainWindow(), 1);
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
        gAppActive = 1;
        ASSERT_EQ(InitInput(), 1);
        std::filesystem::current_path(tree_->path());
        gLastTick = PlatTickCount();
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gStage = 1;
        gNextStage = 2;
        gAltCostume = 0;
        gBattleCommand = BCMD_NONE;
        gSequenceBusy = 0;
        gPopupGrowth = {};
        gLastPopupRow = gLastListRow = 0;
        gSoundManager = new SoundManager();
        gSoundOn = 1;
        gGameMode = MODE_STAGE;
        gStageScript = new StageScript(1, 0);
        for (int i = 0; i < 20 && gStageScript->state != SCRIPT_BATTLE; ++i) Frame();
        ASSERT_EQ(gStageScript->state, SCRIPT_BATTLE);
        Frame();  // the first stage frame: every later frame is 16 ms after the one before
        // The battle starts on its banner; these tests start in the party phase.
        gTurnPhase = PHASE_PARTY;
        menu().menuState = MENU_IDLE;
        gStageMap->cameraX = gStageMap->cameraY = 0;
        gBattleCommand = BCMD_NONE;
        member_ = gPartyUnitGroup->units->next;
        ASSERT_NE(member_, gPartyUnitGroup->units);
    }

    void TearDown() override {
        delete gStageScript;
        gStageScript = nullptr;
        DeleteSaveLoadScreen(gSaveLoadScreen);
        MainWndProc(gMainWnd, PLAT_MSG_DESTROY, 0, 0);  // also deletes the sound manager
        gGameMode = 0;
        gStage = 0;
        std::filesystem::current_path(oldCwd_);
        unsetenv("TAVRENIX_TRACE");
        CloseShell();
    }

    static BattleMenu& menu() { return *gBattleMenu; }

    void Frame() { GameFrame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Move(int dx, int dy) { PlatInputMotion(dx, dy, 0); }
    static void Button(int index, bool down) { PlatInputButton(index, down); }
    static void Key(int key, bool down) { PlatInputKey(key, down); }
    static void PutCursor(int x, int y) {
        menu().cursorX = x;
        menu().cursorY = y;
    }
    // A press held for one frame, released before the next.
    void Click(int index = 0) {
        Button(index, true);
        Frame();
        Button(index, false);
        Frame();
    }
    void TapKey(int key) {
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
    }

    // The member's sprite set: one 40x60 frame (so the command popup sits 25 px right of its
    // anchor and 50 px above it).
    void GiveSprites(LPPLNODE unit) {
        DeleteSurface(unit->sprites);
        unit->sprites = new Surface(".\\Common\\Test\\unit.kvs", 1);
    }

    std::string Trace() const {
        const auto path = dir_ / "trace.txt";
        return std::filesystem::exists(path) ? testsupport::ReadFile(path) : std::string();
    }
    int CountSound(int id) const {
        const std::string log = Trace();
        const std::string needle = " sound " + std::to_string(id) + "\n";
        int count = 0;
        for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
        return count;
    }

    // True when every pixel of the source rectangle that is not the picture's colour key
    // shows on the canvas at (x, y).
    static bool ShowsBlock(int x, int y, Surface* picture, PlatRect source) {
        VideoSurface* s = picture->GetSurface();
        const uint16_t key = Pixel(s, 0, 0);
        for (int sy = source.top; sy < source.bottom; ++sy)
            for (int sx = source.left; sx < source.right; ++sx) {
                const uint16_t p = Pixel(s, sx, sy);
                if (p != key && Pixel(lpBuffer, x + sx - source.left, y + sy - source.top) != p) return false;
            }
        return true;
    }

    LPPLNODE member_ = nullptr;
    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool treeMade_ = false;
    std::filesystem::path oldCwd_ = std::filesystem::current_path();
};

}  // namespace menutest
