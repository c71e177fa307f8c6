#pragma once
// A stage in its battle: the scene built by an empty stage script, stage 1's map loaded, the
// script in SCRIPT_BATTLE, a sound manager with the effects the sequences play, and helpers
// that put units of a type, action and tile on the map.
#include <gtest/gtest.h>

#include <string>

#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageMap.h"
#include "StageTestEnv.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitPlacement.h"
#include "WaveWriter.h"

namespace stagetest {

class StageBattleFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteStageFiles(env.root(), 1));
        testsupport::WriteFile(env.root() / "Tavrenix/Script/script001.sct", std::string(4, '\0'));
        const WaveSpec wave;
        for (const char* name : {"main/s_click", "main/s_point", "main/s_clear", "main/s_start", "main/s_levelup"})
            ASSERT_TRUE(SaveWave(env.root() / "Common/sound" / (std::string(name) + ".wav"), wave,
                                 WaveTone(wave, 0.02, 440, 440, 0.5)));
        gStageScript = new StageScript(1, 0);
        ASSERT_NE(gBattleMenu, nullptr);
        gStageMap->LoadStage(1);
        gStageScript->state = SCRIPT_BATTLE;
        gSoundManager = new SoundManager();
        gStage = 10;  // a stage with only the common rules
        gFrameDelta = 16;
    }
    void TearDown() override {
        delete gSoundManager;
        gSoundManager = nullptr;
        delete gStageScript;
        gStageScript = nullptr;
        gStage = 0;
        gMouseLeft = gMouseLeftPrev = gMouseRight = gMouseRightPrev = 0;
    }

    static PLNODE* Member(int32_t type, int32_t col = 1, int32_t row = 1, UnitAction action = ACTION_IDLE) {
        return Place(gPartyUnitGroup->units, type, col, row, action, OCCUPY_PARTY);
    }
    static PLNODE* Ally(int32_t type, int32_t col = 2, int32_t row = 2, UnitAction action = ACTION_IDLE) {
        return Place(gAllyUnitGroup->units, type, col, row, action, OCCUPY_ALLY);
    }
    static ENNODE* Enemy(int32_t type, int32_t col = 5, int32_t row = 5, UnitAction action = ACT_IDLE) {
        return Place(gEnemyUnitGroup->units, type, col, row, action, OCCUPY_ENEMY);
    }

    stagetest::StageEnv env;

private:
    template <class Node>
    static Node* Place(OwningList<Node>& list, int32_t type, int32_t col, int32_t row, UnitAction action, int32_t code) {
        auto* unit = new Node();
        unit->type = static_cast<uint8_t>(type);
        unit->action = action;
        PlaceOnTile(*unit, col, row, code);
        list.PushFront(unit);
        return unit;
    }
};

}  // namespace stagetest
