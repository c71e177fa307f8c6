#pragma once
// The battle effects tests' environment: the effect sets and the waves of the sounds the effects
// play, written once per suite; a trace file that records the sounds; and, for the drawing tests,
// a headless 640x480 canvas with the draw queue, and the manager built in the tree (which also
// holds the stage map's pictures, for the tests that move the camera).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleUI/BattleEffects.h"
#include "EffectTree.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Platform/Settings.h"
#include "Stage/DrawQueue.h"
#include "StageTree.h"
#include "TestSupport.h"
#include "WaveWriter.h"

namespace effectstest {

inline constexpr int32_t kEffectSounds[] = {S_KILL, S_SPHERE, S_LEVELUP};

// The stage scene's files (the effect sets among them) and the three effect sounds under root.
inline bool WriteEffectTree(const std::filesystem::path& root) {
    if (!WriteStageSceneFiles(root)) return false;
    const WaveSpec wave;
    for (int32_t id : kEffectSounds) {
        const SoundTableRow& row = SoundTable[id - 1];
        if (!SaveWave(root / "Common" / "sound" / row.folder / ("s_" + std::string(row.stem) + ".wav"), wave,
                      WaveTone(wave, 0.05, 440, 440, 0.5)))
            return false;
    }
    return true;
}

// Headless play with a trace file, and a sound manager loaded from the tree.
class SoundTrace {
public:
    explicit SoundTrace(const std::filesystem::path& tree) {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_TRACE", (dir_ / "trace.txt").c_str(), 1);
        PlatReloadSettings();
        const std::filesystem::path cwd = std::filesystem::current_path();
        std::filesystem::current_path(tree);
        gSoundManager = new SoundManager();
        std::filesystem::current_path(cwd);
    }
    ~SoundTrace() {
        delete gSoundManager;
        gSoundManager = nullptr;
        unsetenv("TAVRENIX_TRACE");
        PlatReloadSettings();
    }
    SoundTrace(const SoundTrace&) = delete;
    SoundTrace& operator=(const SoundTrace&) = delete;

    std::string Trace() const {
        const auto path = dir_ / "trace.txt";
        return std::filesystem::exists(path) ? testsupport::ReadFile(path) : std::string();
    }
    int Count(const std::string& event) const {
        const std::string trace = Trace();
        int count = 0;
        for (std::size_t at = trace.find(event); at != std::string::npos; at = trace.find(event, at + 1)) ++count;
        return count;
    }

private:
    testsupport::TempDir dir_;
};

// The manager on a canvas, the working folder in the tree, gStage 30 (no back-map), camera at 0.
class EffectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new testsupport::TempDir;
        treeMade_ = WriteEffectTree(tree_->path());
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(treeMade_);
        sound_ = new SoundTrace(tree_->path());
        ASSERT_EQ(InitDisplay(640, 480, 16), 1);
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(tree_->path());
        CreateDrawQueue();
        gFrameDelta = 16;
        gStage = 30;
        gAltCostume = 0;
        Srand(1);
        gBattleEffects = new BattleEffects();
    }
    void TearDown() override {
        delete gBattleEffects;
        gBattleEffects = nullptr;
        DestroyDrawQueue();
        std::filesystem::current_path(oldCwd_);
        ShutdownDisplay();
        delete sound_;
        sound_ = nullptr;
        gFrameDelta = 0;
        gStage = 0;
    }

    static BattleEffects& fx() { return *gBattleEffects; }
    static const std::filesystem::path& tree() { return tree_->path(); }
    const SoundTrace& sound() const { return *sound_; }

    // Updates at the frame time given.
    static void Age(int updates, uint32_t delta = 16) {
        gFrameDelta = delta;
        for (int i = 0; i < updates; ++i) fx().Update();
    }
    // The list from the newest node.
    static std::vector<EFFECTNODE*> Nodes() {
        std::vector<EFFECTNODE*> nodes;
        for (EFFECTNODE* node : fx().effects) nodes.push_back(node);
        return nodes;
    }
    static EFFECTNODE* Newest() { return fx().effects.First(); }
    // The queued requests from the newest, and emptying the queue without drawing.
    static std::vector<DRAWNODE> Queued() {
        std::vector<DRAWNODE> queued;
        for (DRAWNODE* d = gDrawQueue->next; d != gDrawQueue; d = d->next) queued.push_back(*d);
        return queued;
    }
    static void DropQueue() { CreateDrawQueue(); }

private:
    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool treeMade_ = false;
    SoundTrace* sound_ = nullptr;
    std::filesystem::path oldCwd_;
};

}  // namespace effectstest
