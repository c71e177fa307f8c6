#pragma once
// The allied group's tests on the enemy tests' hand-made battle: frames run the allied group as
// the stage frame runs it (update, the battle effects, clear the busy mark, draw).
#include "EnemyTestEnv.h"
#include "Story/StageScript.h"

namespace allytest {

using enemytest::kBow;
using enemytest::kFlyer;
using enemytest::kNoMelee;
using enemytest::kSpear;
using enemytest::kWalker;
inline constexpr int kEscort = 65;  // a walking escort (bow pattern)

class AllyTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        for (int type : {kEscort, 1}) ASSERT_TRUE(WriteCharSprites(env.root(), type));
    }

    // An allied unit added as the script adds one.
    static LPPLNODE AddAlly(int32_t col, int32_t row, int type = kWalker, int ai = AI_APPROACH, int32_t movement = 4,
                            int32_t goalCol = 0, int32_t goalRow = 0, int32_t hp = 300, int32_t mp = 20,
                            int32_t skill1 = 0, int32_t skill2 = 0) {
        gAllyUnitGroup->AddUnit(col, row, type, 4, 5, hp, mp, movement, 60, 20, 20, 20, 30, 0, goalCol, goalRow, ai,
                                skill1, skill2);
        return gAllyUnitGroup->units.First();
    }

    static void AllyFrame(uint32_t dt = 16) {
        gFrameDelta = dt;
        gAllyUnitGroup->Update();
        gBattleEffects->Update();
        gUnitBusy = 0;
        gAllyUnitGroup->Draw();
        FlushDrawQueue();
    }
    // Allied frames until the condition holds.
    template <class Fn>
    static int32_t RunAllyUntil(Fn done, uint32_t dt = 16, int32_t limit = 20000) {
        return RunFramesUntil(done, [](uint32_t d) { AllyFrame(d); }, dt, limit);
    }
};

}  // namespace allytest
