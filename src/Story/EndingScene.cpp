/*
 * Plays an ending as a chain of steps, one per call of Run, where a finished step sets the flags
 * that choose the next. The fades and the closing animation share tick, so each leaves it at 0 for
 * its successor. Up to the end of the photos most of the mixing happens in endback1, which is then
 * copied to the canvas, so each blend builds on the one before. Once state is 0, Finish frees the
 * pictures and selects the next game mode.
 */
#include "Story/EndingScene.h"

#include <algorithm>

#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Story/TitleMenu.h"

EndingScene* gEndingScene = nullptr;

namespace {

constexpr uint16_t kBlendKey = 65534;  // a colour no picture uses: nothing is left out
constexpr uint16_t kBlackKey = 0;
constexpr int32_t kPhotoWidth = 294;
constexpr int32_t kPhotoHeight = 408;
constexpr int32_t kPhotoX = 16;
constexpr int32_t kPhotoY = 64;
constexpr int32_t kFinWidth = 111;
constexpr int32_t kFinHeight = 237;
constexpr int32_t kFinFrames = 18;
constexpr int32_t kCreditsShown = 1215;  // three times the visible credits height
constexpr PlatRect kScreen{0, 0, 640, 480};

Surface* LoadEndingPicture(const char* name, uint32_t key) {
    Surface* picture = new Surface(name, key);
    if (picture->GetSurface() == nullptr) FatalError("Ending Surface Create failed.");
    return picture;
}

VideoSurface* Of(const Surface* picture) { return picture != nullptr ? picture->GetSurface() : nullptr; }

// Callers pass raw counters as alpha, and the clamp to 0..256 turns a counter that runs on into a
// steady full blend. A picture or target without a surface makes the call do nothing.
void Blend(const Surface* source, VideoSurface* target, int32_t x, int32_t y, PlatRect rect, int32_t alpha,
           uint16_t key) {
    if (Of(source) == nullptr || target == nullptr) return;
    KeyedAlphaBlt(Of(source), target, x, y, rect, static_cast<uint16_t>(std::clamp(alpha, 0, 256)), key);
}

void CopyToCanvas(const Surface* picture) {
    if (Of(picture) != nullptr) PlatBltFast(lpBuffer, 0, 0, Of(picture), &kScreen, false);
}

}  // namespace

// A number outside 1 to 3 is pulled to the nearest ending, so 0 plays ending 1. state copies the
// clamped member, which works because ending is declared before it.
EndingScene::EndingScene(int32_t number) : ending(std::clamp(number, 1, 3)), state(ending) {
    ClearCanvas();
    // Presented before the loads, so the cleared screen is what shows while the files are read.
    PresentFrame(1);
    endback1 = LoadEndingPicture(".\\Common\\Menu\\endback1.kvb", 0);
    endback2 = LoadEndingPicture(".\\Common\\Menu\\endback2.kvb", 0);
    endb = LoadEndingPicture(".\\Common\\Menu\\endb.kvb", 0);
    photos = LoadEndingPicture(ending == 1   ? ".\\Common\\Menu\\mphoto.kvb"
                               : ending == 2 ? ".\\Common\\Menu\\mphotob.kvb"
                                             : ".\\Common\\Menu\\x_photo.kvb",
                               0);
    credits = LoadEndingPicture(ending == 1   ? ".\\Common\\Menu\\text01.kvb"
                                : ending == 2 ? ".\\Common\\Menu\\text02.kvb"
                                              : ".\\Common\\Menu\\xtext.kvb",
                                1);
    titleStrip = LoadEndingPicture(".\\Common\\Menu\\ftext.kvb", 0);
    finback = LoadEndingPicture(".\\Common\\Menu\\finback.kvb", 0);
    fin = LoadEndingPicture(".\\Common\\Menu\\fin.kvb", 0);
}

EndingScene::~EndingScene() { ReleasePictures(); }

// Runs from Finish and again from the destructor, so each pointer must be null after its first
// DeleteSurface.
void EndingScene::ReleasePictures() {
    DeleteSurface(endback1);
    DeleteSurface(endback2);
    DeleteSurface(endb);
    DeleteSurface(photos);
    DeleteSurface(credits);
    DeleteSurface(titleStrip);
    DeleteSurface(finback);
    DeleteSurface(fin);
}

void EndingScene::Run() {
    // state stays 0 after Finish, so another call of Run would repeat the whole hand-over; the
    // scene has to be dropped once the game mode has changed.
    if (state == 0) {
        Finish();
        return;
    }
    if (firstFrame != 0) {
        firstFrame = 0;
        tick = fadedIn = showTitle = creditsRunning = creditsDone = fadingOut = closing = finalFade = 0;
        crossFade = photoOffset = creditsLength = creditsVisible = creditsStart = closingFrame = 0;
        // Makes the first PhotoStep choose photo 1 before anything is blended.
        advancePhoto = 1;
        if (ending == 3) creditsRunning = 1;
    }
    if (fadedIn == 0) {
        FadeIn();
    } else if (showTitle != 0) {
        TitleStrip();
    } else if (fadingOut != 0) {
        FadeOut();
    } else if (closing != 0) {
        ClosingAnimation();
    } else if (finalFade != 0) {
        FinalFade();
    } else {
        // The photo step goes first because its full-screen copy would cover the credits. That
        // copy also wipes the credit text of the frame before, which is drawn on the canvas only
        // and never enters endback1.
        PhotoStep();
        if (creditsRunning != 0) CreditsStep();
    }
}

void EndingScene::FadeIn() {
    if (tick < 128) {
        Blend(endback1, lpBuffer, 0, 0, kScreen, tick, kBlendKey);
    } else if (tick > 128) {
        // Mixed into endback1 itself, not just the canvas, so the later steps start from the
        // result. With steps of 4 the whole fade takes 65 calls, the one at tick 128 drawing
        // nothing.
        Blend(endback2, Of(endback1), 0, 0, kScreen, tick - 128, kBlendKey);
        CopyToCanvas(endback1);
    }
    tick += 4;
    if (tick > 256) {
        fadedIn = 1;
        showTitle = ending != 3 ? 1 : 0;
        tick = 0;
    }
}

void EndingScene::TitleStrip() {
    if (tick < 256) {
        Blend(titleStrip, Of(endback1), 320, 230, {0, 0, 294, 40}, tick / 2, kBlackKey);
    } else if (tick > 256) {
        // Takes the strip away again: after alpha 0 to 127 for the strip, endback2 is blended over
        // it with alpha 1 to 128.
        Blend(endback2, Of(endback1), 0, 0, kScreen, tick - 256, kBlendKey);
    }
    CopyToCanvas(endback1);
    tick += 1;
    if (tick > 384) {
        creditsRunning = 1;
        showTitle = 0;
        tick = 0;
    }
}

void EndingScene::PhotoStep() {
    if (advancePhoto != 0) {
        const int32_t last = ending == 1 ? 7 * kPhotoWidth : 5 * kPhotoWidth;
        // photoOffset is a right edge, so it runs from 294 to 7 x 294 = 2058 in ending 1 and to
        // 1470 in the others, then wraps to the first photo.
        photoOffset = photoOffset < last ? photoOffset + kPhotoWidth : kPhotoWidth;
        advancePhoto = 0;
        return;
    }
    // The photo shows while the counter runs below the turn, then dissolves into endb.
    const int32_t turn = ending == 1 ? 450 : ending == 2 ? 700 : 750;
    if (crossFade != turn) {
        if (crossFade < turn) {
            const PlatRect window{photoOffset - kPhotoWidth, 0, photoOffset, kPhotoHeight};
            // Ending 1 reaches full alpha at count 256, the others at 512 because they halve the
            // count; from there the photo stands until the turn.
            Blend(photos, Of(endback1), kPhotoX, kPhotoY, window, ending == 1 ? crossFade : crossFade / 2, kBlendKey);
        } else {
            Blend(endb, Of(endback1), kPhotoX, kPhotoY, {0, 0, kPhotoWidth, kPhotoHeight}, crossFade - turn, kBlendKey);
        }
        CopyToCanvas(endback1);
    }
    crossFade += 1;
    if (crossFade >= turn + 128) {
        advancePhoto = 1;
        crossFade = 0;
        // Tested only when a photo has fully dissolved, so finished credits never cut one short.
        if (creditsDone != 0) fadingOut = 1;
    }
}

void EndingScene::CreditsStep() {
    const int32_t cap = ending == 3 ? 3150 : 2700;
    // The credit counters are thirds of a pixel, so the text climbs one pixel every three calls.
    // It first grows from the bottom edge to 405 rows, then creditsStart follows. On call 1500 the
    // length is 1500 and the start 285, so rows 95 to 500 are drawn at y 70. After the length
    // reaches the cap, the block shrinks from below until nothing is left.
    if (creditsLength < cap) creditsLength += 1;
    if (creditsVisible < kCreditsShown) {
        creditsVisible = creditsLength;
    } else {
        creditsStart += 1;
    }
    if (credits != nullptr) {
        credits->DrawRect(320, 475 - creditsVisible / 3, {0, creditsStart / 3, 320, creditsLength / 3},
                          BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    }
    if (creditsStart >= cap) {
        creditsDone = 1;
        creditsRunning = 0;
    }
}

void EndingScene::FadeOut() {
    // Blended straight into the canvas with no copy of endback1 in between, so the closing picture
    // gathers over 70 calls, with tick going from 0 to 138.
    if (Of(finback) != nullptr) KeyedAlphaBltPerPixel(Of(finback), lpBuffer, 0, 0, kScreen, static_cast<uint16_t>(tick), kBlackKey);
    tick += 2;
    if (tick > 138) {
        closing = 1;
        fadingOut = creditsDone = advancePhoto = 0;
        tick = 0;
    }
}

void EndingScene::ClosingAnimation() {
    tick += 1;
    if (tick < 8) return;
    tick = 0;
    closingFrame += 1;
    // closingFrame is already raised and counts from 1: frame 1 takes rows 0 to 237, frame 18 rows
    // 4029 to 4266. Each stands for 8 calls.
    const PlatRect frame{0, kFinHeight * (closingFrame - 1), kFinWidth, kFinHeight * closingFrame};
    if (Of(fin) != nullptr) {
        // Straight onto the screen buffers as well, so the frame shows whatever is presented.
        for (VideoSurface* target : {lpBuffer, lpPrimary, lpBackBuffer})
            if (target != nullptr) PlatBltFast(target, 478, 243, Of(fin), &frame, false);
    }
    if (closingFrame < kFinFrames) return;
    // Prepares the final fade by giving both backgrounds new roles: endback1 becomes plain black
    // and endback2 a copy of the canvas as it stands now.
    if (Of(endback1) != nullptr) PlatFill(Of(endback1), nullptr, 0);
    if (Of(endback2) != nullptr) PlatBltFast(Of(endback2), 0, 0, lpBuffer, &kScreen, false);
    closing = 0;
    finalFade = 1;
    tick = 0;
}

void EndingScene::FinalFade() {
    // The last picture stands untouched for ticks 0 to 1000, then black is blended over it with
    // alpha 1 to 127.
    if (tick > 1000 && tick < 1128) {
        Blend(endback1, Of(endback2), 0, 0, kScreen, tick - 1000, kBlendKey);
        CopyToCanvas(endback2);
    }
    tick += 1;
    if (tick > 1128) state = 0;
}

// The frame after the last: the pictures go and the game moves on. The scene itself stays
// until the game-mode machine deletes it.
void EndingScene::Finish() {
    ReleasePictures();
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gCdTrack = 0;
    // Ending 3 leaves here with the music stopped and the title menu untouched.
    if (ending == 3) {
        gGameMode = MODE_AFTER_ENDING;
        return;
    }
    DeleteTitleMenu(gTitleMenu);
    gTitleMenu = new TitleMenu;
    gCdTrack = TRACK_ENDING;
    if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(TRACK_ENDING);
    gCdElapsed = 0;
    gGameMode = MODE_TITLE;
}
