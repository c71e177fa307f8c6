// The party's special attacks and casting motions played by the party's own update, from the
// click that chooses the target to the end of the action, with the spell manager running.
#include <gtest/gtest.h>

#include "Engine/Surface.h"
#include "PartyUpdateTestEnv.h"
#include "SpellSheetWriter.h"
#include "Units/MagicTable.h"

namespace {

using partytest::kWolf;
using partytest::PartyUpdateTest;

class PartySkillUpdateTest : public PartyUpdateTest {
protected:
    void SetUp() override {
        PartyUpdateTest::SetUp();
        for (int sprite : {2, 13, 15}) ASSERT_TRUE(WriteSkillSprites(env.root(), sprite, 12));
        ASSERT_TRUE(WriteSpellSheetsOf(env.root(), 2, 6));
    }
    // The stage frame's order: the party, the spell manager, the effects, then the drawing.
    void Frame(uint32_t dt = 16) {
        gFrameDelta = dt;
        group->Update();
        gMagicEffects->Update();
        gBattleEffects->Update();
        gUnitBusy = 0;
        group->Draw();
        gMagicEffects->Draw();
        FlushDrawQueue();
        gMouseLeftPrev = gMouseLeft;
        gMouseRightPrev = gMouseRight;
    }
    template <class Fn>
    int Until(Fn done, int limit = 3000) {
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            Frame();
        }
        return -1;
    }
};

TEST_F(PartySkillUpdateTest, ASpecialAttackPlaysFromTheClickToItsClosingHit) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    u->mp = 1000;
    const LPENNODE e = Enemy(6, 5, kWolf, 50000);
    group->selected = u;
    group->skillCommand = 61;
    gStageMap->InitSkillAttackTile(u, 61);
    u->action = ACTION_CHOOSE_TARGET;
    PointAtTile(6, 5);
    LeftClick();
    Frame();
    gMouseLeft = 0;
    ASSERT_EQ(u->action, ACTION_SKILL_START);
    EXPECT_EQ(group->enemyTarget, e);
    EXPECT_EQ(u->mp, 1000 - MagicTable[61].mpCost);
    gZoomState = ZOOM_HELD;
    Frame();
    ASSERT_EQ(u->action, ACTION_SKILL);
    ASSERT_NE(group->skillSprites, nullptr);
    EXPECT_EQ(group->skillSprites->fileName, ".\\Common\\_skill\\s02_4.kvs");
    const int attacks = Count(" attack party 0 5 5 ");
    EXPECT_GT(Until([&] { return u->action != ACTION_SKILL; }), 0);
    EXPECT_EQ(u->shakeStep, 0);  // cleared at the end
    EXPECT_EQ(Count(" attack party 0 5 5 ") - attacks, 1);  // the closing hit
    EXPECT_EQ(Count(" effect 63 "), 4);  // one element flash per pair of the row
    EXPECT_EQ(group->skillSprites, nullptr);
    gZoomState = ZOOM_OFF;
}

TEST_F(PartySkillUpdateTest, SpellTwoFromItsCastIsACastingMotionAndItsSpellIsCast) {
    const LPPLNODE u = Add(0, 5, 5, 2);
    LPPLNODE other = Add(1, 8, 8, 2);
    u->mp = 1000;
    other->hp = 1;
    group->selected = u;
    gMagicEffects->Prepare(2, u->col, u->row);
    ASSERT_EQ(MagicTable[2].casterSprite, 13);
    u->action = ACTION_CHOOSE_SPELL_TARGET;
    PointAtTile(5, 5);
    LeftClick();
    Frame();
    gMouseLeft = 0;
    ASSERT_EQ(u->action, ACTION_CAST_MOTION);  // set 13 would have made it a special attack
    ASSERT_NE(group->skillSprites, nullptr);
    EXPECT_EQ(group->skillSprites->fileName, ".\\Common\\_skill\\s13_2.kvs");
    EXPECT_GT(Until([&] { return gMagicEffects->idle == 0; }), 0);
    EXPECT_EQ(other->hp, other->maxHp);  // restored at the cast
    EXPECT_GT(Until([&] { return u->action == ACTION_IDLE; }), 0);
    EXPECT_EQ(gBattleEffects->castState, CAST_IDLE);
    EXPECT_EQ(gMagicEffects->idle, 1);
}

TEST_F(PartySkillUpdateTest, TheCastersTypeThreeAndFourPlayTheirCastingSet) {
    const LPPLNODE u = Add(3, 5, 5, 4);
    group->selected = u;
    group->skillCommand = 61;
    u->action = ACTION_SKILL_START;
    gZoomState = ZOOM_HELD;
    Frame();
    gZoomState = ZOOM_OFF;
    EXPECT_EQ(u->action, ACTION_CAST_MOTION);
    ASSERT_NE(group->skillSprites, nullptr);
    EXPECT_EQ(group->skillSprites->fileName, ".\\Common\\_skill\\s15_1.kvs");
    group->skillCommand = 0;
}

}  // namespace
