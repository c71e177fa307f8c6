#pragma once
// Whole stage frames for the battle menu tests: headless, 16 ms a frame, the mouse state set
// as the shell's poll sets it and the keys fed to the platform's keyboard, the sound manager
// tracing its effects, and stage 1 built by its script and handed to the battle in the party
// phase with the menu idle. Each Frame() is one frame of the stage script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BattleMenuPictures.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "KvsWriter.h"
#include "Platform/Headless.h"
#include "Platform/Internal.h"
#include "Platform/Settings.h"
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

class BattleMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        const auto& root = tree_->path();
        KvsSpriteSet unitSprites = KvsStrip('0', 40, 60, 1);
        treeMade_ = WriteStageSceneFiles(root) && WriteStageFiles(root, 1) && WriteSampleSounds(root) &&
                    WriteKvs(root / "Common/Test/unit.kvs", unitSprites) &&
                    WriteScriptFile(root / "Tavrenix/Script/script001.sct",
                                    "load_map 1\nadd_party_unit 3 10 0 4\n"
                                    // An enemy far off, so that the battle goes on.
                                    "add_enemy_unit 14 18 20 3  1 30 0 4  10 6 3 4 5  0 0 0 1 0 0\n"
                                    "battle 0\n");
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(treeMade_);
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_TRACE", (dir_ / "trace.txt").c_str(), 1);
        PlatReloadSettings();
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
        std::filesystem::current_path(tree_->path());
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gMouseDX = gMouseDY = 0;
        gStage = 10;  // stage 1's map under a stage number with only the common end rules
        gNextStage = 11;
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
        // The battle starts on its banner; these tests start in the party phase.
        gTurnPhase = PHASE_PARTY;
        menu().menuState = MENU_IDLE;
        gStageMap->cameraX = gStageMap->cameraY = 0;
        gBattleCommand = BCMD_NONE;
        member_ = gPartyUnitGroup->units.First();
        ASSERT_NE(member_, nullptr);
    }

    void TearDown() override {
        delete gStageScript;
        gStageScript = nullptr;
        DeleteSaveLoadScreen(gSaveLoadScreen);
        delete gSoundManager;
        gSoundManager = nullptr;
        for (int key : {KEY_ESCAPE, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5,
                        KEY_F6, KEY_F7, KEY_F10})
            PlatInputKey(key, false);
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gGameMode = 0;
        gStage = 0;
        std::filesystem::current_path(oldCwd_);
        ShutdownDisplay();
        unsetenv("TAVRENIX_TRACE");
        PlatReloadSettings();
    }

    static BattleMenu& menu() { return *gBattleMenu; }

    // One stage frame as the game-mode machine runs it, 16 ms after the one before: the
    // mouse of this frame (its motion and buttons; the previous frame's buttons kept), then
    // the stage script's frame.
    void Frame() {
        PlatBeginFrame();
        gFrameDelta = 16;
        gMouseLeftPrev = gMouseLeft;
        gMouseRightPrev = gMouseRight;
        gMouseLeft = buttons_[0] ? 0x80 : 0;
        gMouseRight = buttons_[1] ? 0x80 : 0;
        gMouseDX = motionX_;
        gMouseDY = motionY_;
        motionX_ = motionY_ = 0;
        gStageScript->Frame();
        PlatEndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Move(int dx, int dy) {
        motionX_ += dx;
        motionY_ += dy;
    }
    void Button(int index, bool down) { buttons_[index] = down; }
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
    int32_t motionX_ = 0;
    int32_t motionY_ = 0;
    bool buttons_[2] = {};
    testsupport::TempDir dir_;
    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool treeMade_ = false;
    std::filesystem::path oldCwd_ = std::filesystem::current_path();
};

}  // namespace menutest
