#pragma once
// The party tests' battle: the stage scene built on a stage tree (stage 1: 17 x 20 open tiles,
// a wall in the last tile, tile (1, 1) marked 3 in the translucency grid), the camera at the
// map's corner, a sprite set for the flyer type 7, a new game's roster, no treasures, and the frame's draw requests read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "../Stage/StageTestEnv.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Engine/Treasure.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageScene.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitBusy.h"
#include "UnitSpriteWriter.h"

namespace partytest {

// One queued sprite request, as the draw queue holds it.
struct Request {
    int16_t mode;
    int32_t depth;
    int32_t x;
    int32_t y;
    uint32_t frame;
    const Surface* surface;
    int32_t adjust[4];
};

class PartyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteStageFiles(env.root(), 1));
        // The flyer of the tests beside the tree's sets 0 to 2.
        ASSERT_TRUE(WriteCharSprites(env.root(), 7));
        gStage = 1;
        gAltCostume = 0;
        Srand(5);
        InitPartyRoster();
        std::fill(std::begin(TreasureList), std::end(TreasureList), 0);
        CreateStageScene();
        ASSERT_NE(gPartyUnitGroup, nullptr);
        gStageMap->LoadStage(1);
        ASSERT_TRUE(gStageMap->HasStage());
        gStageMap->cameraX = 0;
        gStageMap->cameraY = 0;
        gTurnPhase = PHASE_PARTY;
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gUnitBusy = 0;
        ClearNoticeLog();
        group = gPartyUnitGroup;
    }

    void TearDown() override {
        DestroyStageScene();
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        gStage = 0;
        gAltCostume = 0;
    }

    LPPLNODE Add(int type, int col, int row, int facing = 2) {
        const LPPLNODE unit = group->AddUnit(col, row, type, facing);
        EXPECT_NE(unit, nullptr);
        return unit;
    }

    std::vector<int> Types() const {
        std::vector<int> types;
        for (const PLNODE* u : group->units) types.push_back(u->type);
        return types;
    }

    // The battle cursor on a map point (the camera stays at the corner).
    void PointAt(int32_t x, int32_t y) {
        gBattleMenu->cursorX = x - static_cast<int32_t>(gStageMap->cameraX);
        gBattleMenu->cursorY = y - static_cast<int32_t>(gStageMap->cameraY);
    }
    void PointAtTile(int32_t col, int32_t row) { PointAt(col * 56 + 28, row * 48 + 29); }

    static void Press(uint32_t& button, uint32_t& previous) {
        button = 1;
        previous = 0;
    }
    void LeftClick() { Press(gMouseLeft, gMouseLeftPrev); }
    void RightClick() { Press(gMouseRight, gMouseRightPrev); }

    // The requests queued since the last flush, in the order they were queued; the queue is
    // emptied.
    std::vector<Request> Drawn() {
        std::vector<Request> out;
        for (DRAWNODE* n = gDrawQueue->prev; n != gDrawQueue; n = n->prev) {
            Request r{n->mode, static_cast<int32_t>(n->key - 200u), n->x, n->y, n->frame, n->surface, {}};
            std::copy(std::begin(n->adjust), std::end(n->adjust), r.adjust);
            out.push_back(r);
        }
        CreateDrawQueue();
        return out;
    }
    // The requests drawn from one set.
    std::vector<Request> DrawnFrom(const Surface* set) {
        std::vector<Request> out;
        for (const Request& r : Drawn())
            if (r.surface == set) out.push_back(r);
        return out;
    }

    stagetest::StageEnv env;
    PartyUnitGroup* group = nullptr;
};

}  // namespace partytest
