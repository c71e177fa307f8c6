#pragma once
// The ending scene: full-screen pictures fade in, a title strip shows (endings 1 and 2),
// photos cross-fade one after another on the left while the credits scroll up on the right,
// the screen fades to a closing picture, a short animation plays and the screen fades to
// black. Endings 1 and 2 then return to a new title menu; after ending 3 the game-mode
// machine starts the current stage's script again. Every step is counted in frames. The
// scene never deletes itself: the game-mode machine does.
#include <cstdint>

class Surface;

class EndingScene {
public:
    // Clears and presents the screen and loads the pictures of the ending (1 to 3).
    explicit EndingScene(int32_t ending);
    ~EndingScene();
    EndingScene(const EndingScene&) = delete;
    EndingScene& operator=(const EndingScene&) = delete;

    // One frame onto the canvas (the caller presents); once finished it hands over to the
    // title (endings 1 and 2) or to MODE_AFTER_ENDING (ending 3).
    void Run();

    Surface* endback1 = nullptr;  // the working background the others are blended into
    Surface* endback2 = nullptr;
    Surface* endb = nullptr;      // what a photo dissolves into
    Surface* photos = nullptr;    // photos of 294x408 side by side
    Surface* credits = nullptr;   // 320 wide, keyed
    Surface* titleStrip = nullptr;
    Surface* finback = nullptr;   // the closing picture
    Surface* fin = nullptr;       // 18 frames of 111x237, stacked
    int32_t ending = 1;
    int32_t state = 1;  // the ending number while running, 0 once finished
    int32_t firstFrame = 1;
    int32_t tick = 0;
    int32_t fadedIn = 0;
    int32_t showTitle = 0;
    int32_t advancePhoto = 0;
    int32_t creditsRunning = 0;
    int32_t creditsDone = 0;
    int32_t fadingOut = 0;
    int32_t closing = 0;
    int32_t finalFade = 0;
    int32_t crossFade = 0;
    int32_t photoOffset = 0;  // right edge of the current photo window
    int32_t creditsLength = 0;
    int32_t creditsVisible = 0;
    int32_t creditsStart = 0;
    int32_t closingFrame = 0;

private:
    void FadeIn();
    void TitleStrip();
    void PhotoStep();
    void CreditsStep();
    void FadeOut();
    void ClosingAnimation();
    void FinalFade();
    void Finish();
    void ReleasePictures();
};

extern EndingScene* gEndingScene;
