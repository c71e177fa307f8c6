// The stage scene on the sample data tree: the build behind the loading screen, the frame
// order and what it presents, and the teardown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "ByteWriter.h"
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "SampleData.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageEnd.h"
#include "Stage/StageSequence.h"
#include "StageTestEnv.h"
#include "Story/DialogueBox.h"
#include "Story/ScriptActors.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

using stagetest::At;
using stagetest::PicturePixel;

// Runs the real stage scene headless, once per pixel format, and judges it by the globals it sets
// and the pixels that reach lpPrimary. SetUp writes the sample stages, seeds the generator and
// builds the scene; a test then loads a stage, sets the command, phase, zoom or camera globals by
// hand, calls RunStageFrame and compares screen points with the source picture through ViewPixel.
// The scene lives in globals, so TearDown has to destroy it before env shuts the display down. The
// StageSceneLoading tests at the end skip this fixture, because they build and destroy scenes
// themselves.
class StageSceneTest : public testing::TestWithParam<const char*> {
protected:
    // False keeps StageEnv from writing its own fixed pictures; the scene's files come from
    // WriteSampleStages in SetUp instead.
    StageSceneTest() : env(GetParam(), false) {}
    void SetUp() override {
        ASSERT_TRUE(WriteSampleStages(env.root()));
        Srand(7);
        CreateStageScene();
        ASSERT_NE(gScriptActors, nullptr);
    }
    void TearDown() override { DestroyStageScene(); }

    // The stage picture at a screen point with the camera where it is.
    uint16_t ViewPixel(int x, int y) const {
        // The camera is held in doubles, and the casts drop the fraction to get a whole picture
        // pixel.
        return PicturePixel(*gStageMap, static_cast<int>(gStageMap->cameraX) + x, static_cast<int>(gStageMap->cameraY) + y);
    }

    stagetest::StageEnv env;
};

TEST_P(StageSceneTest, BuildsTheTenObjectsBehindTheLoadingBar) {
    EXPECT_NE(gStageMap, nullptr);
    EXPECT_NE(gBattleMenu, nullptr);
    EXPECT_NE(gBattleEffects, nullptr);
    EXPECT_NE(gPartyUnitGroup, nullptr);
    EXPECT_NE(gEnemyUnitGroup, nullptr);
    EXPECT_NE(gAllyUnitGroup, nullptr);
    EXPECT_NE(gMagicEffects, nullptr);
    EXPECT_NE(gCharInfoScreen, nullptr);
    EXPECT_NE(gDialogueBox, nullptr);
    EXPECT_NE(gScriptActors, nullptr);
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER);
    EXPECT_EQ(gZoomState, ZOOM_OFF);
    ASSERT_NE(gDrawQueue, nullptr);
    // An empty draw queue is a head node linked to itself.
    EXPECT_EQ(gDrawQueue->next, gDrawQueue);

    // The last step shows 290 pixels of bar over the loading picture; the first 29.
    const uint16_t bar = At(lpLoadBar->GetSurface(), 0, 0);
    const uint16_t loading = At(lpLoading->GetSurface(), 0, 0);
    // If the two colours were equal, the edge checks below would pass wherever the bar ended.
    ASSERT_NE(bar, loading);
    // The bar starts at x = 9 and covers rows 450 to 469. Each step adds 29 pixels, so step 10
    // ends at 9 + 290 - 1 = 298.
    EXPECT_EQ(At(lpPrimary, 9, 450), bar);
    EXPECT_EQ(At(lpPrimary, 298, 469), bar);
    EXPECT_EQ(At(lpPrimary, 299, 450), loading);
    EXPECT_EQ(At(lpPrimary, 9, 470), loading);
    // Going back from step 10 to step 1 also shows that the loading picture is redrawn under the
    // bar: x = 38 was covered before and must show the picture again. The bar now ends at 9 + 29 -
    // 1 = 37.
    DrawLoadingProgress(1);
    EXPECT_EQ(At(lpPrimary, 37, 460), bar);
    EXPECT_EQ(At(lpPrimary, 38, 460), loading);
}

TEST_P(StageSceneTest, DrawsAndPresentsTheLoadedStage) {
    for (int stage : {1, 30}) {
        SCOPED_TRACE(stage);
        gStageMap->LoadStage(stage);
        ASSERT_TRUE(gStageMap->HasStage());
        // Stage 1 has a back map and stage 30 has none, so loading 30 after 1 must also leave the
        // pointer null.
        EXPECT_EQ(gBackMap != nullptr, stage == 1);
        gTurnPhase = PHASE_PARTY;
        gStageMap->cameraX = 21;
        gStageMap->cameraY = 0;
        gFrameDelta = 16;
        RunStageFrame();
        EXPECT_EQ(gBattleCommand, BCMD_NONE);
        // The flip put the canvas on the screen.
        for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 17}}) EXPECT_EQ(At(lpPrimary, x, y), ViewPixel(x, y));
        // The newline ends the match, so " stage 1" cannot be satisfied by a longer number.
        EXPECT_TRUE(env.TraceHas(" stage " + std::to_string(stage) + "\n"));
    }
    EXPECT_FALSE(env.TraceHas("fatal"));
}

TEST_P(StageSceneTest, SequenceFrameWithNothingToDrawIsFollowedByTheBattleFrame) {
    gStageMap->LoadStage(30);
    // A decided stage end still counts down: the battle frame runs on under it.
    gBattleCommand = BCMD_STAGE_SEQUENCE;
    gStageEndKind = SEQ_VICTORY;
    gEndCountdown = 2000;
    gFrameDelta = 16;
    // Clears what earlier drawing left on the canvas, so the pixel compared below comes from this
    // frame.
    ClearCanvas();
    RunStageFrame();
    EXPECT_EQ(gBattleCommand, BCMD_STAGE_SEQUENCE);
    // One frame takes off one gFrameDelta, leaving 1984; the countdown is still running, so the
    // victory sequence has not begun.
    EXPECT_EQ(gEndCountdown, 2000 - 16);
    EXPECT_EQ(At(lpPrimary, 100, 100), ViewPixel(100, 100));
}

TEST_P(StageSceneTest, CharacterScreenTakesTheWholeFrame) {
    gStageMap->LoadStage(30);
    gBattleCommand = BCMD_CHAR_INFO;
    // Option 1 would set the glide speed to 0.15 in a battle frame, so an unchanged 0.75 at the
    // end proves that frame was skipped.
    gStageMap->speedOption = 1;
    // A marker colour that would still show wherever the character screen failed to paint.
    PlatFill(lpBuffer, nullptr, 0x0421);
    RunStageFrame();
    // The screen's back picture covers the canvas.
    ASSERT_NE(gCharInfoScreen->backPicture->GetSurface(), nullptr);
    EXPECT_EQ(At(lpPrimary, 100, 100), At(gCharInfoScreen->backPicture->GetSurface(), 100, 100));
    EXPECT_NE(At(lpPrimary, 100, 100), 0x0421);
    EXPECT_DOUBLE_EQ(gStageMap->glideSpeed, 0.75);  // the battle frame did not run
}

TEST_P(StageSceneTest, GlideSpeedFollowsTheOptionAndTriplesWithTheRightButton) {
    gStageMap->LoadStage(30);
    // Option 9 stands for values outside 0 to 3, which get the same 0.75 as option 0.
    const std::pair<uint8_t, double> cases[] = {{0, 0.75}, {1, 0.15}, {2, 0.45}, {3, 0.8}, {9, 0.75}};
    for (auto [option, speed] : cases) {
        gStageMap->speedOption = option;
        // Released comes before held for each option, so a speed that compounded from frame to
        // frame would fail at the next option. Option 2 gives 0.45, then 1.35.
        for (uint32_t right : {0u, 0x80u}) {
            gMouseRight = right;
            RunStageFrame();
            EXPECT_DOUBLE_EQ(gStageMap->glideSpeed, right != 0 ? speed * 3.0 : speed) << int(option);
        }
    }
    // The button state is a global, so it is released here instead of staying held for later
    // tests.
    gMouseRight = 0;
}

TEST_P(StageSceneTest, SnapshotAfterTheFlushFreezesTheNextFrames) {
    gStageMap->LoadStage(30);
    gTurnPhase = PHASE_PARTY;
    gSpellSnapshotPending = 1;
    RunStageFrame();
    EXPECT_EQ(gSpellSnapshotPending, 0);
    // The first frame takes the snapshot and sets the command; the camera update of the following
    // frame acts on it and sets frozen.
    EXPECT_EQ(gBattleCommand, BCMD_SPELL_FREEZE);
    // The frozen copy stays while the camera would scroll underneath.
    const uint16_t shown = At(lpPrimary, 50, 50);
    gStageMap->cameraX = 30;
    RunStageFrame();
    EXPECT_EQ(gStageMap->frozen, 1);
    EXPECT_EQ(At(lpPrimary, 50, 50), shown);
}

TEST_P(StageSceneTest, ZoomedFramesPresentTheStretchedCanvas) {
    gStageMap->LoadStage(1);
    gZoomState = ZOOM_HELD;
    // Enters the held zoom directly instead of stepping through the zoom-in.
    gZoomIndex = 7;
    gZoomOriginX = 160;
    gZoomOriginY = 120;
    RunStageFrame();
    EXPECT_EQ(At(lpPrimary, 0, 0), ViewPixel(160, 120));
    // The held view is 320 x 240 pixels from (160, 120), doubled in size, so the last screen pixel
    // comes from 160 + 319 = 479 and 120 + 239 = 359.
    EXPECT_EQ(At(lpPrimary, 639, 479), ViewPixel(479, 359));
}

TEST_P(StageSceneTest, TeardownClearsEveryPointer) {
    gStageMap->LoadStage(1);
    // Stage 1 is used because it has a back map; otherwise the null check after the teardown would
    // prove nothing.
    ASSERT_NE(gBackMap, nullptr);
    // TearDown calls this again, so destroying a scene that is already gone must be harmless.
    DestroyStageScene();
    EXPECT_EQ(lpLoading, nullptr);
    EXPECT_EQ(lpLoadBar, nullptr);
    EXPECT_EQ(gStageMap, nullptr);
    EXPECT_EQ(gBattleMenu, nullptr);
    EXPECT_EQ(gBattleEffects, nullptr);
    EXPECT_EQ(gPartyUnitGroup, nullptr);
    EXPECT_EQ(gEnemyUnitGroup, nullptr);
    EXPECT_EQ(gAllyUnitGroup, nullptr);
    EXPECT_EQ(gMagicEffects, nullptr);
    EXPECT_EQ(gCharInfoScreen, nullptr);
    EXPECT_EQ(gDialogueBox, nullptr);
    EXPECT_EQ(gScriptActors, nullptr);
    EXPECT_EQ(gDrawQueue, nullptr);
    EXPECT_EQ(gBackMap, nullptr);
    // Nothing runs without a scene.
    RunStageFrame();
}

INSTANTIATE_TEST_SUITE_P(Formats, StageSceneTest, testing::ValuesIn(stagetest::kFormats), stagetest::FormatName);

TEST(StageSceneLoading, EachOfTheFiveLoadingPicturesAppears) {
    stagetest::StageEnv env;
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Srand(seed);
        CreateStageScene();
        ASSERT_NE(lpLoading, nullptr);
        // The name must be read before DestroyStageScene, which sets lpLoading to null.
        seen.insert(lpLoading->fileName);
        DestroyStageScene();
    }
    // Exactly five: a missing picture and an unexpected sixth name both fail.
    EXPECT_EQ(seen.size(), 5u);
    for (const std::string& name : seen) EXPECT_NE(name.find("\\common\\menu\\ld"), std::string::npos) << name;
}

// The draw r = rand() % 7, drawn again for 5 and 6, picks from ld0, ld2, ld1, ld3, ld4 in that
// order.
TEST(StageSceneLoading, TheDrawPicksThePicturesInTheirOrder) {
    stagetest::StageEnv env;
    const char* const order[] = {".\\common\\menu\\ld0.kvb", ".\\common\\menu\\ld2.kvb", ".\\common\\menu\\ld1.kvb",
                                 ".\\common\\menu\\ld3.kvb", ".\\common\\menu\\ld4.kvb"};
    std::set<int> draws;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The seed is set twice: once to work out the draw here, and again so CreateStageScene
        // sees the same numbers. This holds as long as the picture draw is the scene's first use
        // of Rand.
        Srand(seed);
        // Redrawing keeps the five pictures equally likely, where folding 5 and 6 back would
        // favour some. Draws of 6 and then 3 give r = 3, which is ld3.
        int r = Rand() % 7;
        while (r >= 5) r = Rand() % 7;
        draws.insert(r);
        Srand(seed);
        CreateStageScene();
        ASSERT_NE(lpLoading, nullptr);
        EXPECT_EQ(lpLoading->fileName, order[r]) << "seed " << seed << ", draw " << r;
        DestroyStageScene();
    }
    // Confirms that the 40 seeds reached each entry of the order table.
    EXPECT_EQ(draws.size(), 5u);
}

TEST(StageSceneLoading, UndersizedLoadingPictureIsRefused) {
    stagetest::StageEnv env;
    // All five files are replaced because the seed is not fixed here and any of them may be drawn.
    for (int k = 0; k < 5; ++k) {
        ByteWriter small;
        // The header and pixel data agree at two bytes a pixel, so the picture is refused for its
        // size and not for being cut short.
        small.Bytes("KVB ").U16(320).U16(240).Zeros(320 * 240 * 2);
        ASSERT_TRUE(small.SaveTo(env.root() / ("Common/Menu/ld" + std::to_string(k) + ".kvb")));
    }
    CreateStageScene();
    EXPECT_TRUE(env.TraceHas("fatal Loading Surface Create failed."));
    EXPECT_EQ(lpLoading, nullptr);
    EXPECT_NE(gScriptActors, nullptr);  // the objects are there until the program ends
    DestroyStageScene();
}

}  // namespace
