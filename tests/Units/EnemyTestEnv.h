#pragma once
// A battle on a small hand-made map for the enemy group, its actions and its AI: the stage map
// with grids drawn as rows of characters, the three groups, the battle menu, effects and spell
// manager, character sprite sets written by the tools, and frames run as the stage frame runs
// them (update, clear the busy mark, draw).
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../Stage/StageTestEnv.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/InputState.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Story/TitleMenu.h"
#include "UnitSpriteWriter.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CharSpriteCache.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitBusy.h"
#include "Units/UnitPlacement.h"

namespace enemytest {

// Character types of the tests, by what they do (CharacterTable rows).
inline constexpr int kWalker = 21;  // adjacent weapon, walks
inline constexpr int kFlyer = 22;   // adjacent weapon, flies
inline constexpr int kBow = 16;
inline constexpr int kSpear = 17;
inline constexpr int kNoMelee = 20;

// The queued draw requests in the order they were made.
inline std::vector<DRAWNODE> QueuedDraws() {
    std::vector<DRAWNODE> out;
    for (DRAWNODE* n = gDrawQueue->prev; n != gDrawQueue; n = n->prev) out.push_back(*n);
    return out;
}

// Lays a walk to (col, row) for the group's unit as the AI does and starts it.
template <class Group, class Node>
bool StartGroupWalk(Group& group, Node* unit, int32_t col, int32_t row) {
    group.current = unit;
    unit->walkCol = col;
    unit->walkRow = row;
    return group.StartWalk(col, row);
}

class EnemyTest : public testing::Test {
protected:
    void SetUp() override {
        for (int type : {kWalker, kFlyer, kBow, kSpear, kNoMelee, 25, 40, 41, 105})
            ASSERT_TRUE(WriteCharSprites(env.root(), type));
        gStage = 10;
        gAltCostume = 0;
        gDifficulty = 2;
        gUnitBusy = 0;
        gLastHitValue = 1.0;
        gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
        Srand(1);
        gStageMap = new StageMap();
        CreateDrawQueue();
        gPartyUnitGroup = new PartyUnitGroup();
        gEnemyUnitGroup = new EnemyUnitGroup();
        gAllyUnitGroup = new AllyUnitGroup();
        gBattleMenu = new BattleMenu();
        gBattleEffects = new BattleEffects();
        // The groups draw bars and icons only from sets a test lends them.
        DeleteSurface(gBattleEffects->etcSet);
        DeleteSurface(gBattleEffects->emotionSet);
        gMagicEffects = new MagicEffects();
        Open(12, 10);
    }

    template <class T>
    static void Delete(T*& pointer) {
        delete pointer;
        pointer = nullptr;
    }

    void TearDown() override {
        // Each pointer is cleared as its object goes: a party member removed later forgets
        // itself in the objects that still exist.
        Delete(gEnemyUnitGroup);  // first, as the stage scene does
        Delete(gAllyUnitGroup);
        Delete(gPartyUnitGroup);
        Delete(gMagicEffects);
        Delete(gBattleEffects);
        Delete(gBattleMenu);
        DestroyDrawQueue();
        Delete(gStageMap);
        gCorpseCount = 0;
    }

    // '0'..'9' terrain (0 a wall); every grid of the map is made afresh.
    void Load(const std::vector<std::string>& rows) {
        StageMap& map = *gStageMap;
        for (ByteGrid* grid : {&map.mapGrid, &map.directionTable, &map.usedSpTable, &map.transeInfo}) {
            FreeGrid(*grid);
            *grid = nullptr;
        }
        map.rows = static_cast<int32_t>(rows.size());
        map.cols = static_cast<int32_t>(rows.at(0).size());
        map.mapGrid = AllocGrid(map.cols, map.rows);
        map.directionTable = AllocGrid(map.cols, map.rows);
        map.usedSpTable = AllocGrid(map.cols, map.rows);
        map.transeInfo = AllocGrid(map.cols, map.rows);
        map.pixelWidth = map.cols * TILE_WIDTH;
        map.pixelHeight = map.rows * TILE_HEIGHT;
        if (map.picture == nullptr) map.picture = new Surface(640, 480);  // a stage is loaded
        for (int32_t r = 0; r < map.rows; ++r)
            for (int32_t c = 0; c < map.cols; ++c) map.mapGrid[r][c] = static_cast<int8_t>(rows[r].at(c) - '0');
    }
    void Open(int32_t cols, int32_t rows) { Load(std::vector<std::string>(rows, std::string(cols, '1'))); }
    static int Cell(int32_t col, int32_t row) { return gStageMap->mapGrid[row][col]; }

    // An enemy added as the script adds one.
    static LPENNODE Enemy(int32_t col, int32_t row, int type = kWalker, int facing = 3, int32_t hp = 100,
                          int32_t movement = 4, int ai = AI_APPROACH, int32_t skill1 = 0, int32_t skill2 = 0,
                          int32_t mp = 50) {
        gEnemyUnitGroup->AddUnit(col, row, type, facing, 5, hp, mp, movement, 60, 20, 20, 20, 30, 0, 0, 0, ai, skill1,
                                 skill2);
        return gEnemyUnitGroup->units.First();
    }

    // A party member on the tile (the party group frees it), drawn with no set.
    static LPPLNODE Member(int32_t col, int32_t row, int type = 0, int facing = 4, int32_t hp = 300) {
        auto* unit = new PLNODE();
        unit->type = static_cast<uint8_t>(type);
        unit->facing = static_cast<uint8_t>(facing);
        unit->level = 5;
        unit->hp = unit->maxHp = hp;
        unit->mp = unit->maxMp = 20;
        unit->attack = 50;
        unit->defence = 20;
        unit->agility = 20;
        unit->hitCount = unit->hitIndex = 1;
        PlaceOnTile(*unit, col, row, OCCUPY_PARTY);
        gPartyUnitGroup->units.PushFront(unit);
        return unit;
    }

    static LPPLNODE Ally(int32_t col, int32_t row, int type = 25, int32_t hp = 300) {
        gAllyUnitGroup->AddUnit(col, row, type, 3, 5, hp, 20, 4, 50, 20, 20, 20, 20, 0, 0, 0, 1, 0, 0);
        return gAllyUnitGroup->units.First();
    }

    // One stage frame of the enemy group, with the battle effects' update that follows it.
    static void Frame(uint32_t dt = 16) {
        gFrameDelta = dt;
        gEnemyUnitGroup->Update();
        gMagicEffects->Update();
        gBattleEffects->Update();
        gUnitBusy = 0;
        gEnemyUnitGroup->Draw();
        FlushDrawQueue();
    }
    // Frames of `frame` until the condition holds; the milliseconds that took, or -1 after
    // `limit` ms.
    template <class Fn, class FrameFn>
    static int32_t RunFramesUntil(Fn done, FrameFn frame, uint32_t dt, int32_t limit) {
        for (int32_t t = 0; t <= limit; t += static_cast<int32_t>(dt)) {
            if (done()) return t;
            frame(dt);
        }
        return -1;
    }
    // Enemy frames until the condition holds.
    template <class Fn>
    static int32_t RunUntil(Fn done, uint32_t dt = 16, int32_t limit = 20000) {
        return RunFramesUntil(done, [](uint32_t d) { Frame(d); }, dt, limit);
    }

    // The lines of the event log that begin with the event (after the frame number).
    std::vector<std::string> TraceLines(const std::string& event) const {
        std::vector<std::string> lines;
        std::istringstream in(env.Trace());
        std::string line;
        while (std::getline(in, line)) {
            const auto space = line.find(' ');
            if (space != std::string::npos && line.compare(space + 1, event.size() + 1, event + " ") == 0)
                lines.push_back(line.substr(space + 1));
        }
        return lines;
    }

    stagetest::StageEnv env;
};

}  // namespace enemytest
