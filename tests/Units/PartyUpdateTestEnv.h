#pragma once
// The party's update on the party tests' battle: enemy sprite sets, the step, dodge and item
// sounds traced by a sound manager on the tree (each frame flips, so the virtual clock lets a
// played sound end), and frames run as the stage frame runs them (update, effects, busy
// cleared, draw). Without a stage script the stage-end check decides nothing; PartyBattleTest
// runs the same battle under a stage script in its battle state, where the check is live.
#include <string>

#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "PartyTestEnv.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Story/StageScript.h"
#include "Units/AttackResolution.h"
#include "Units/UnitPlacement.h"
#include "WaveWriter.h"

namespace partytest {

inline constexpr int kPriest = 20;   // enemy without melee
inline constexpr int kWolf = 21;     // enemy, adjacent weapon
inline constexpr int kSpear = 2;     // party spear user
inline constexpr int kBow = 6;       // party bow user

class PartyUpdateTest : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        for (int type : {kPriest, kWolf}) ASSERT_TRUE(WriteCharSprites(env.root(), type));
        const WaveSpec wave;
        for (int32_t id : {S_WALK, S_ALIVE, S_ITEM}) {
            const SoundTableRow& row = SoundTable[id - 1];
            ASSERT_TRUE(SaveWave(env.root() / "Common" / "sound" / row.folder / ("s_" + std::string(row.stem) + ".wav"),
                                 wave, WaveTone(wave, 0.005, 440, 440, 0.5)));
        }
        gSoundManager = new SoundManager();
        gFrameDelta = 16;
        gLastHitValue = 1.0;
    }
    void TearDown() override {
        delete gSoundManager;
        gSoundManager = nullptr;
        PartyTest::TearDown();
    }

    // An enemy as the script adds one (HP and agility given; defence 0).
    static LPENNODE Enemy(int32_t col, int32_t row, int type = kWolf, int32_t hp = 500, int32_t agility = 0) {
        gEnemyUnitGroup->AddUnit(col, row, type, 3, 1, hp, 0, 4, 10, 0, 3, 4, agility, 0, 0, 0, 1, 0, 0);
        return gEnemyUnitGroup->units.First();
    }
    static LPPLNODE Ally(int32_t col, int32_t row, int type = 25) {
        gAllyUnitGroup->AddUnit(col, row, type, 3, 5, 300, 20, 4, 50, 20, 20, 20, 20, 0, 0, 0, 1, 0, 0);
        return gAllyUnitGroup->units.First();
    }

    // One stage frame of the party, as the stage frame runs it, ending in a flip.
    void Frame(uint32_t dt = 16) {
        gFrameDelta = dt;
        group->Update();
        gBattleEffects->Update();
        gUnitBusy = 0;
        group->Draw();
        FlushDrawQueue();
        PresentFrame(1);
        gMouseLeftPrev = gMouseLeft;
        gMouseRightPrev = gMouseRight;
    }
    // Frames until the condition holds; the frames that took, or -1 after `limit`.
    template <class Fn>
    int Until(Fn done, uint32_t dt = 16, int limit = 2000) {
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            Frame(dt);
        }
        return -1;
    }

    // The movement range of the member, as selecting it shows it, and a click on the tile.
    void OrderWalk(LPPLNODE unit, int32_t col, int32_t row) {
        group->selected = unit;
        gStageMap->ClearDirectionTable();
        gStageMap->InitMoveTile(unit->col, unit->row, unit->movement);
        PointAtTile(col, row);
        LeftClick();
        group->HandleInput();
        gMouseLeft = 0;
    }

    // A weapon attack under way on the enemy, with the given swings (the set-up's own rolls
    // replaced).
    void StartAttack(LPPLNODE unit, LPENNODE target, int32_t swings, uint8_t action = ACTION_ATTACK) {
        unit->action = static_cast<UnitAction>(action);
        unit->frame = 0;
        unit->attackVariant = ATTACK_VARIANT_A;
        unit->hitCount = swings;
        unit->hitIndex = 1;
        unit->swingDone = 0;
        group->selected = unit;
        group->enemyTarget = target;
    }

    // Every unit of the three groups taken off the map and removed, for the next case.
    void ClearField() {
        for (LPENNODE e : gEnemyUnitGroup->units) MarkOccupied(e->col, e->row, -OCCUPY_ENEMY);
        while (gEnemyUnitGroup->units.First() != nullptr) gEnemyUnitGroup->DismissUnit(gEnemyUnitGroup->units.First());
        for (LPPLNODE a : gAllyUnitGroup->units) MarkOccupied(a->col, a->row, -OCCUPY_ALLY);
        while (gAllyUnitGroup->units.First() != nullptr) gAllyUnitGroup->RemoveUnit(gAllyUnitGroup->units.First());
        for (LPPLNODE m : group->units) MarkOccupied(m->col, m->row, -OCCUPY_PARTY);
        while (group->units.First() != nullptr) group->RemoveUnit(group->units.First());
    }

    int Count(const std::string& needle) const {
        const std::string log = env.Trace();
        int n = 0;
        for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
        return n;
    }
    static int Cell(int32_t col, int32_t row) { return gStageMap->mapGrid[row][col]; }
};

// The same battle built by an empty stage script and handed to its battle: the stage-end check
// decides (a party without enemies has won, a party without members has lost).
class PartyBattleTest : public PartyUpdateTest {
protected:
    void SetUp() override {
        PartyUpdateTest::SetUp();
        DestroyStageScene();
        testsupport::WriteFile(env.root() / "Tavrenix/Script/script001.sct", std::string(4, '\0'));
        gStageScript = new StageScript(1, 0);
        gStageMap->LoadStage(1);
        gStageMap->cameraX = gStageMap->cameraY = 0;
        gStageScript->state = SCRIPT_BATTLE;
        gTurnPhase = PHASE_PARTY;
        group = gPartyUnitGroup;
    }
    void TearDown() override {
        delete gStageScript;
        gStageScript = nullptr;
        PartyUpdateTest::TearDown();
    }
    bool Decided(const char* outcome) const { return env.TraceHas(std::string(" stage-end ") + outcome); }
};

}  // namespace partytest
