// The script actors on stage 1 of the stage tree (17 x 20 open tiles, transe mark 3 on tile
// (1, 1)): walks with their search ranges and timing, flyers, special animations, emotions,
// blinking, shared sprite sets, drawing and the animation rows of a stage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BattleUI/BattleEffects.h"
#include "ScriptTestEnv.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "StoryPictures.h"
#include "Story/ActorAnimTable.h"
#include "Story/ScriptActors.h"

namespace {

using scripttest::ScriptTest;

constexpr int32_t kFlyer = 22;  // a flying character type

class ActorTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (int32_t id : {0, 5, kFlyer, 41}) ASSERT_TRUE(WriteActorSprites(tree_->path(), id));
        Start("load_map 1\n");
        Frame();
        ASSERT_TRUE(gStageMap->HasStage());
        gStageScript->state = SCRIPT_RUN;
        actors = gScriptActors;
    }
    void TearDown() override {
        gMouseLeft = gMouseRight = 0;
        ScriptTest::TearDown();
    }
    ACTORNODE* Add(int32_t col, int32_t row, int32_t id, int32_t facing) {
        actors->Add(col, row, id, facing);
        return actors->actors.First();
    }
    // Frames of the actors alone, dt each.
    void Tick(int frames, uint32_t dt = 16) {
        for (int i = 0; i < frames; ++i) {
            gFrameDelta = dt;
            actors->Update();
        }
    }
    // Frames until the actor is idle again; the milliseconds taken, or -1.
    int WalkTime(ACTORNODE* actor) {
        for (int ms = 16; ms < 5000; ms += 16) {
            Tick(1);
            if (!actors->actors.Contains(actor)) return -ms;
            if (actor->state == ACTOR_IDLE) return ms;
        }
        return -1;
    }
    std::vector<DRAWNODE> Queued() {
        std::vector<DRAWNODE> nodes;
        for (DRAWNODE* n = gDrawQueue->next; n != gDrawQueue; n = n->next) nodes.push_back(*n);
        FlushDrawQueue();
        return nodes;
    }
    ScriptActors* actors = nullptr;
};

TEST(ActorRanges, SearchRangeByDistance) {
    const int32_t expected[][2] = {{0, 0}, {3, 9}, {6, 18}, {7, 14}, {10, 20}, {14, 28}, {15, 20}, {20, 25}};
    for (const auto& e : expected) EXPECT_EQ(ActorSearchRange(e[0]), e[1]) << e[0];
}

TEST_F(ActorTest, AWalkFloodsItsRangeAndTakesItsTime) {
    struct Case {
        int32_t targetCol, targetRow;
        int32_t reached, beyond;  // distances from (0, 0) along column 16 and row 0 just inside and outside
    };
    // Over 3 tiles a range of 9, over 10 tiles 20, over 20 tiles 25.
    for (const Case& c : {Case{3, 0, 9, 10}, Case{10, 0, 20, 21}, Case{16, 4, 25, 26}}) {
        SCOPED_TRACE(c.targetCol + c.targetRow);
        ACTORNODE* actor = Add(0, 0, 0, 2);
        actors->Walk(0, 0, 0, c.targetCol, c.targetRow, 0);
        EXPECT_EQ(actor->state, ACTOR_WALKING);
        const auto at = [](int32_t d) { return d <= 16 ? gStageMap->directionTable[0][d] : gStageMap->directionTable[d - 16][16]; };
        EXPECT_NE(at(c.reached), DIR_NONE);
        EXPECT_EQ(at(c.beyond), DIR_NONE);
        actors->Remove(actor);
    }

    // One tile right: about 373 ms, or a third of it while the right button (or Space) is held.
    for (uint32_t right : {0u, 1u}) {
        SCOPED_TRACE(right);
        gMouseRight = right;
        ACTORNODE* actor = Add(2, 5, 0, 2);
        actors->Walk(2, 5, 0, 3, 5, 3);
        EXPECT_EQ(actor->facing, DIR_RIGHT);
        EXPECT_DOUBLE_EQ(actor->vx, 0.15);
        const int ms = WalkTime(actor);
        EXPECT_EQ(ms, right != 0 ? 128 : 384);
        EXPECT_EQ(actor->col, 3);
        EXPECT_EQ(actor->x, 3 * 56 + 28);
        EXPECT_EQ(actor->vx, 0);
        EXPECT_EQ(actor->facing, DIR_LEFT);  // the end facing
        EXPECT_EQ(actor->targetCol, 0);
        actors->Remove(actor);
    }
    gMouseRight = 0;

    // A path along an L: two rows of 48 pixels and two columns of 56, one frame's overshoot
    // lost at each crossing.
    ACTORNODE* actor = Add(4, 4, 0, 2);
    actors->Walk(4, 4, 0, 6, 6, 0);
    const int ms = WalkTime(actor);
    EXPECT_GE(ms, 2 * 320 + 2 * 373);
    EXPECT_LE(ms, 2 * 320 + 2 * 373 + 4 * 16);
    EXPECT_EQ(actor->col, 6);
    EXPECT_EQ(actor->row, 6);
    EXPECT_EQ(actor->y, 6 * 48 + 29);
}

TEST_F(ActorTest, UnreachableOrTooLongWalksAreRefused) {
    ACTORNODE* actor = Add(0, 0, 0, 2);
    actors->Walk(0, 0, 0, 16, 19, 0);  // the wall tile
    EXPECT_EQ(actor->state, ACTOR_IDLE);
    actors->Walk(0, 0, 0, 16, 18, 0);  // 34 steps: the trace keeps only 32
    EXPECT_TRUE(gStageMap->pathCut);
    EXPECT_EQ(actor->state, ACTOR_IDLE);
    EXPECT_EQ(actor->vx, 0);
    actors->Walk(0, 0, 0, 16, 16, 0);  // 32 steps exactly
    EXPECT_EQ(actor->state, ACTOR_WALKING);
    actors->Walk(5, 5, 0, 1, 1, 0);  // nobody on that tile
    actors->Walk(0, 0, 9, 1, 1, 0);  // no actor of that sprite
    EXPECT_EQ(actors->actors.Count(), 1u);
    actors->Add(1, 1, 146, 2);  // no such sprite id
    EXPECT_EQ(actors->actors.Count(), 1u);
}

TEST_F(ActorTest, AFlyerRisesCrossesAndLandsOrLeaves) {
    ACTORNODE* actor = Add(2, 2, kFlyer, 2);
    actors->Walk(0, 0, kFlyer, 3, 2, 0);
    EXPECT_EQ(actor->state, ACTOR_RISING);
    Tick(5);
    EXPECT_NEAR(actor->height, 80 * 0.1, 1e-9);
    Tick(18);  // 368 ms: still short of the tile
    EXPECT_EQ(actor->state, ACTOR_RISING);
    Tick(1);  // 384 ms: across, landing from where it got to
    EXPECT_EQ(actor->state, ACTOR_LANDING);
    EXPECT_EQ(actor->col, 3);
    EXPECT_NEAR(actor->height, 38.4, 1e-9);
    const int landing = WalkTime(actor);
    EXPECT_GT(landing, 368);
    EXPECT_EQ(actor->height, 0);

    actors->Walk(0, 0, kFlyer, 4, 2, 5);  // end facing 5: gone at the tile
    const int gone = WalkTime(actor);
    EXPECT_EQ(gone, -400);
    EXPECT_EQ(actors->actors.Count(), 0u);
    EXPECT_EQ(gActorSpriteLoaded[kFlyer], 0);
}

TEST_F(ActorTest, SpecialAnimationsRepeatHoldOrLeave) {
    // Sprite 0, mode 16: frames 7 to 8.
    struct Case {
        int32_t repeat;
        int8_t endState;
        int rewinds;  // times the clock went back by 2
    };
    for (const Case& c : {Case{3, ACTOR_IDLE, 3}, Case{0, ACTOR_IDLE, 0}, Case{200, ACTOR_IDLE, 0},
                          Case{110, ACTOR_SPECIAL, 0}}) {
        SCOPED_TRACE(c.repeat);
        ACTORNODE* actor = Add(3, 3, 0, 2);
        actors->SetAnim(0, 0, 0, 16, c.repeat);
        EXPECT_EQ(actor->state, ACTOR_SPECIAL);
        EXPECT_EQ(actor->animClock, 7);
        EXPECT_EQ(actor->animEnd, 8);
        int rewinds = 0;
        for (int i = 0; i < 200 && actor->state == ACTOR_SPECIAL; ++i) {
            const double before = actor->animClock;
            Tick(1);
            if (c.repeat == 110 && i >= 18) {
                EXPECT_GE(actor->animClock, 8);  // the range played, then its last frame held
                EXPECT_LT(actor->animClock, 9);
                if (i > 100) break;
            } else if (c.repeat != 110 && actor->state == ACTOR_SPECIAL && actor->animClock < before - 1) {
                ++rewinds;
            }
        }
        EXPECT_EQ(actor->state, c.endState);
        EXPECT_EQ(rewinds, c.rewinds);
        actors->Remove(actor);
    }

    // 100 goes on until a mouse button; 120 leaves at the end.
    ACTORNODE* actor = Add(3, 3, 0, 2);
    actors->SetAnim(3, 3, 0, 16, 100);
    Tick(100);
    EXPECT_EQ(actor->state, ACTOR_SPECIAL);
    gMouseLeft = 1;
    Tick(1);
    gMouseLeft = 0;
    EXPECT_EQ(actor->repeat, 0);
    Tick(30);
    EXPECT_EQ(actor->state, ACTOR_IDLE);
    actors->SetAnim(3, 3, 0, 16, 120);
    Tick(30);
    EXPECT_EQ(actors->actors.Count(), 0u);

    // A pair of zeros, a mode beyond the table and sprite 140 and up start nothing.
    actor = Add(3, 3, 5, 2);
    for (int32_t mode : {10, 47, 200}) {
        actors->SetAnim(0, 0, 5, mode, 1);
        EXPECT_EQ(actor->state, ACTOR_IDLE) << mode;
    }
    // Sprite 41 draws its special frames without the 18 offset; its idle loops six frames.
    ACTORNODE* boss = Add(6, 6, 41, 2);
    actors->SetAnim(0, 0, 41, 10, 0);
    EXPECT_EQ(boss->animClock, 6);
    actors->Draw();
    bool drawn = false;
    for (const DRAWNODE& n : Queued()) drawn = drawn || (n.surface == boss->spriteSet && n.mode == DRAW_PLAIN && n.frame == 6);
    EXPECT_TRUE(drawn);
}

TEST_F(ActorTest, TurnsEmotionsAndBlinks) {
    ACTORNODE* actor = Add(4, 4, 0, 3);
    actors->SetAnim(4, 4, 0, 2, 21);  // turn down with emotion 21
    EXPECT_EQ(actor->facing, DIR_DOWN);
    std::vector<uint32_t> icons;
    for (int i = 0; i < 2; ++i) {
        actors->Draw();
        for (const DRAWNODE& n : Queued())
            if (n.surface == gBattleEffects->emotionSet) {
                icons.push_back(n.frame);
                EXPECT_EQ(n.key, static_cast<uint32_t>(4 * 48 + 29 - gStageMap->cameraY + 50 + 200));
            }
        Tick(9);  // 144 ms: the icon's next frame
    }
    EXPECT_EQ(icons, (std::vector<uint32_t>{2, 3}));
    actors->SetAnim(4, 4, 0, 2, 0);  // 0 removes it
    actors->Draw();
    for (const DRAWNODE& n : Queued()) EXPECT_NE(n.surface, gBattleEffects->emotionSet);

    // Facing down blinks after its delay; facing up never does.
    ACTORNODE* back = Add(6, 6, 0, 1);
    actor->idleDelay = back->idleDelay = 1000;
    bool blinked = false;
    for (int i = 0; i < 80; ++i) {
        Tick(1);
        blinked = blinked || actor->blink >= 1;
        EXPECT_EQ(back->blink, 0);
    }
    EXPECT_TRUE(blinked);
}

TEST_F(ActorTest, ActorsOfOneSpriteShareItsSetUntilTheLastLeaves) {
    ACTORNODE* first = Add(2, 2, 0, 2);
    ACTORNODE* second = Add(3, 3, 0, 2);
    ASSERT_NE(first->spriteSet, nullptr);
    EXPECT_EQ(first->spriteSet, second->spriteSet);
    EXPECT_EQ(actors->spriteSets[0], first->spriteSet);
    actors->Remove(first);
    EXPECT_EQ(gActorSpriteLoaded[0], 1);
    EXPECT_NE(actors->spriteSets[0], nullptr);
    actors->Remove(second);
    EXPECT_EQ(gActorSpriteLoaded[0], 0);
    EXPECT_EQ(actors->spriteSets[0], nullptr);
    // A set that is missing loads nothing and raises no error.
    ACTORNODE* ghost = Add(2, 2, 77, 2);
    EXPECT_EQ(ghost->spriteSet->GetSurface(), nullptr);
    actors->Draw();
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(TraceHas(" fatal "));
}

TEST_F(ActorTest, DrawingBehindSceneryWithAShadowAndNothingInTheBattle) {
    ACTORNODE* behind = Add(1, 1, 0, 2);
    ACTORNODE* open = Add(2, 2, 0, 1);
    actors->Draw();
    const std::vector<DRAWNODE> nodes = Queued();
    ASSERT_EQ(nodes.size(), 4u);
    for (const DRAWNODE& n : nodes) {
        const ACTORNODE* a = n.surface == behind->spriteSet && n.y + (n.mode == DRAW_SHADOW ? 2 : 0) == 1 * 48 + 29 ? behind : open;
        const int32_t sy = static_cast<int32_t>(a->y - gStageMap->cameraY);
        EXPECT_EQ(n.key, static_cast<uint32_t>(sy + 200));
        if (n.mode == DRAW_SHADOW) {
            EXPECT_EQ(n.y, sy - 2);
        } else {
            EXPECT_EQ(n.mode, a == behind ? DRAW_TRANSLUCENT : DRAW_PLAIN);
            EXPECT_EQ(n.frame, a == behind ? 1u : 0u);  // facing down, facing up
        }
    }
    gStageScript->state = SCRIPT_BATTLE;
    actors->Draw();
    EXPECT_TRUE(Queued().empty());
    behind->vx = 0.15;
    Tick(5);
    EXPECT_EQ(behind->x, 1 * 56 + 28);  // standing still in the battle
}

TEST_F(ActorTest, AllIdleWaitsForTheCamera) {
    Add(2, 2, 0, 2);
    EXPECT_TRUE(actors->AllIdle());
    gBattleCommand = BCMD_CAMERA_GLIDE;
    EXPECT_FALSE(actors->AllIdle());
    gBattleCommand = BCMD_NONE;
}

TEST(ActorAnimRows, TheStagesCostumeChoosesTheRows) {
    struct Case {
        int32_t alt, stage, id;
        bool base;  // the row of ActorAnimTable
    };
    const Case cases[] = {{0, 1, 0, true},  {1, 40, 0, false}, {1, 97, 0, true}, {0, 25, 2, false},
                          {0, 25, 11, false}, {0, 25, 0, true}, {1, 40, 12, true}, {0, 24, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.id));
        gAltCostume = c.alt;
        gStage = c.stage;
        ScriptActors actors;
        int32_t first = 0, last = 0;
        const bool found = ActorAnimPair(c.id, 10, first, last);
        const int32_t* row = c.base ? ActorAnimTable[c.id] : ActorAnimTableAlt[c.id];
        EXPECT_EQ(found, row[0] != 0 || row[1] != 0);
        if (found) {
            EXPECT_EQ(first, row[0]);
            EXPECT_EQ(last, row[1]);
        }
    }
    gAltCostume = 0;
    gStage = 1;
    ScriptActors actors;
    const int32_t row0[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 9, 10, 10};
    for (int k = 0; k < 9; ++k) {
        int32_t first = 0, last = 0;
        ASSERT_TRUE(ActorAnimPair(0, 10 + k, first, last));
        EXPECT_EQ(first, row0[2 * k]);
        EXPECT_EQ(last, row0[2 * k + 1]);
    }
    int32_t first = 0, last = 0;
    EXPECT_TRUE(ActorAnimPair(41, 10, first, last));
    EXPECT_EQ(first, 6);
    EXPECT_EQ(last, 22);
    EXPECT_FALSE(ActorAnimPair(0, 19, first, last));
    EXPECT_FALSE(ActorAnimPair(140, 10, first, last));
}

}  // namespace
