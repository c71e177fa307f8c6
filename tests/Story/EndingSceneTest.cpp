#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/FatalError.h"
#include "Engine/Surface.h"
#include "SceneTestEnv.h"
#include "Story/EndingScene.h"
#include "Story/TitleMenu.h"

namespace {

using scenetest::SceneTest;

class EndingSceneTest : public SceneTest {
protected:
    void TearDown() override {
        delete gEndingScene;
        gEndingScene = nullptr;
        DeleteTitleMenu(gTitleMenu);
        SceneTest::TearDown();
    }
    int Frame() {
        Input();
        gEndingScene->Run();
        EndFrame();
        return ++frames_;
    }
    int frames_ = 0;
};

// Where each phase begins, by the frame of the scene it begins after.
struct Timeline {
    int fadedIn = 0, creditsStart = 0, creditsDone = 0, fadeOut = 0, closing = 0, finalFade = 0, finished = 0;
};

TEST_F(EndingSceneTest, PhasesOfEachEndingAndTheirEnd) {
    struct Case {
        int32_t ending;
        int cycle;         // frames of a photo's cross-fade
        int creditsLimit;  // the credits' length counter stops here
        int photoSpan;     // the photo window's right edge wraps after this
    };
    for (const Case c : {Case{1, 578, 2700, 2058}, Case{2, 828, 2700, 1470}, Case{3, 878, 3150, 1470}}) {
        gEndingScene = new EndingScene(c.ending);
        gGameMode = MODE_ENDING;
        frames_ = 0;
        EXPECT_EQ(Pixel(lpBuffer, 300, 200), 0) << "the screen starts black";
        Timeline t;
        int maxOffset = 0;
        EndingScene& scene = *gEndingScene;
        while (scene.state != 0 && frames_ < 20000) {
            const int wasFadedIn = scene.fadedIn, wasRunning = scene.creditsRunning, wasDone = scene.creditsDone;
            const int wasFading = scene.fadingOut, wasClosing = scene.closing, wasFinal = scene.finalFade;
            const int n = Frame();
            if (!wasFadedIn && scene.fadedIn) t.fadedIn = n;
            if (!wasRunning && scene.creditsRunning) t.creditsStart = n;
            if (!wasDone && scene.creditsDone) t.creditsDone = n;
            if (!wasFading && scene.fadingOut) t.fadeOut = n;
            if (!wasClosing && scene.closing) t.closing = n;
            if (!wasFinal && scene.finalFade) t.finalFade = n;
            maxOffset = std::max(maxOffset, scene.photoOffset);
            if (n == t.fadedIn + (c.ending == 3 ? 0 : 385) + 1 && t.fadedIn != 0) {
                // The first photo frame only moves the window onto the first photo.
                EXPECT_EQ(scene.photoOffset, 294) << c.ending;
                EXPECT_EQ(scene.crossFade, 0) << c.ending;
            }
        }
        t.finished = frames_;
        EXPECT_EQ(t.fadedIn, 65) << c.ending;
        // Endings 1 and 2 show the title strip for 385 frames; ending 3 runs the credits at once.
        EXPECT_EQ(t.creditsStart, c.ending == 3 ? 1 : 65 + 385) << c.ending;
        EXPECT_EQ(scene.creditsStart, c.creditsLimit);
        // The credits end when their start reaches the limit: 1215 frames to fill, then the limit.
        const int photoStart = c.ending == 3 ? 65 : 65 + 385;
        EXPECT_EQ(t.creditsDone, photoStart + 1215 + c.creditsLimit) << c.ending;
        // The fade-out waits for the end of the photo cycle under way.
        const int cycle = c.cycle + 1;  // with its advance frame
        EXPECT_EQ((t.fadeOut - photoStart) % cycle, 0) << c.ending;
        EXPECT_GT(t.fadeOut, t.creditsDone);
        EXPECT_LE(t.fadeOut - t.creditsDone, cycle);
        EXPECT_EQ(t.closing, t.fadeOut + 70) << c.ending;
        EXPECT_EQ(t.finalFade, t.closing + 18 * 8) << c.ending;
        EXPECT_EQ(t.finished, t.finalFade + 1129) << c.ending;
        EXPECT_EQ(maxOffset, c.photoSpan) << c.ending;

        // The next frame hands over; the scene stays for the game-mode machine to delete.
        gCdTrack = 9;
        Frame();
        EXPECT_EQ(gEndingScene, &scene);
        EXPECT_EQ(scene.endback1, nullptr);
        EXPECT_EQ(scene.fin, nullptr);
        if (c.ending == 3) {
            EXPECT_EQ(gGameMode, MODE_AFTER_ENDING);
            EXPECT_EQ(gCdTrack, 0);
            EXPECT_EQ(gTitleMenu, nullptr);
        } else {
            EXPECT_EQ(gGameMode, MODE_TITLE) << c.ending;
            EXPECT_EQ(gCdTrack, 13);
            EXPECT_NE(gTitleMenu, nullptr);
        }
        delete gEndingScene;
        gEndingScene = nullptr;
        DeleteTitleMenu(gTitleMenu);
    }
}

TEST_F(EndingSceneTest, MissingPictureIsFatal) {
    testsupport::TempDir empty;
    std::filesystem::current_path(empty.path());
    SkipEvents();
    gEndingScene = new EndingScene(2);
    EXPECT_EQ(Events("fatal Ending Surface Create failed."), 8);
    std::filesystem::current_path(tree_->path());
    gFatalErrorReported = false;
}

}  // namespace
