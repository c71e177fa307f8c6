/*
 * Plays one frame of the running stage sequence and acts on its outcome. RunStageSequence lets a
 * decided victory or game over count down, then turns the blinds from the old picture to the new,
 * and after that draws the step that belongs to gStageEndKind. The steps report through
 * gSequenceBusy: while it is 1 neither a click nor a closing action is taken, and once it is 0 the
 * frame goes to TakeClick or to Finish. Finish hands control on by clearing the battle command,
 * changing the game mode, setting the script's state or starting another sequence.
 */
#include "Stage/StageSequenceFrame.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Window.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageReset.h"
#include "Stage/StageScene.h"
#include "Stage/StageSequence.h"
#include "Story/SaveLoadScreen.h"
#include "Story/StageScript.h"
#include "Units/PartyData.h"

namespace {

constexpr int32_t kStripRows = 16;
// At this rate a strip goes from -8 to 8 in 800 ms, half of it folding the old picture and half
// unfolding the new.
constexpr double kBlindRate = 0.02;   // phase units per millisecond
constexpr double kBannerRate = 0.06;  // banner rows per millisecond
constexpr int32_t kBannerRows = 80;
constexpr int32_t kBannerWidth = 580;
constexpr int32_t kNoticeDoneMs = 2000;

// The game-over menu's buttons: the area that holds the cursor (exclusive bounds), and the
// highlight drawn from the loading bar picture.
struct MenuButton {
    int32_t left, right, top, bottom;
    PlatRect highlight;
    int32_t x, y;
};
constexpr MenuButton kButtons[4] = {
    {18, 175, 46, 74, {0, 54, 171, 96}, 11, 39},
    {64, 219, 92, 119, {171, 54, 342, 96}, 57, 84},
    {110, 266, 138, 165, {0, 96, 171, 138}, 103, 131},
    {156, 312, 185, 212, {171, 96, 342, 138}, 148, 178},
};

VideoSurface* Pixels(Surface* picture) { return picture != nullptr ? picture->GetSurface() : nullptr; }

void DrawWhole(Surface* picture) {
    static constexpr PlatRect whole = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
    if (Pixels(picture) != nullptr) PlatBltFast(lpBuffer, 0, 0, Pixels(picture), &whole, false);
}

void PlaySound(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

// Strip i of the blinds at phase p: the old picture, folding to the strip's middle line, the
// new picture unfolding from it, or the new picture.
void DrawStrip(int32_t i, double p) {
    const int32_t t = kStripRows * i;
    // Both pictures are squeezed around the strip's row t + 8. At p = -5.3, k is -5 and the 16 old
    // rows shrink into t + 3 to t + 13; at p = 5.3 the new rows fill the same space. The cast cuts
    // toward zero, so between -1 and 1 the target would be empty, and the k != 0 tests skip it.
    const auto k = static_cast<int32_t>(p);
    const PlatRect rows = {0, t, CANVAS_WIDTH, t + kStripRows};
    Surface* old = gStageMap != nullptr ? gStageMap->tempScreen : nullptr;
    if (p < -8) {
        if (Pixels(old) != nullptr) PlatBltFast(lpBuffer, 0, t, Pixels(old), &rows, false);
    } else if (p < 0) {
        const PlatRect to = {0, t + 8 + k, CANVAS_WIDTH, t + 8 - k};
        if (Pixels(old) != nullptr && k != 0) PlatBlt(lpBuffer, &to, Pixels(old), &rows, false);
    } else if (p < 8) {
        const PlatRect to = {0, t + 8 - k, CANVAS_WIDTH, t + 8 + k};
        if (Pixels(lpLoading) != nullptr && k != 0) PlatBlt(lpBuffer, &to, Pixels(lpLoading), &rows, false);
    } else if (Pixels(lpLoading) != nullptr) {
        PlatBltFast(lpBuffer, 0, t, Pixels(lpLoading), &rows, false);
    }
}

void RunBlinds() {
    gSequenceBusy = 1;
    for (int32_t i = 0; i < SEQUENCE_BLINDS; ++i) {
        gBlindPhase[i] += kBlindRate * gFrameDelta;
        DrawStrip(i, gBlindPhase[i]);
    }
}

// The banner unrolls upward from its last row, then stands.
void DrawBanner() {
    DrawWhole(lpLoading);
    gSequenceTimer += kBannerRate * gFrameDelta;
    const auto n = static_cast<int32_t>(gSequenceTimer);
    Surface* banner = gStageMap != nullptr ? gStageMap->signalPicture : nullptr;
    if (gSequenceTimer < kBannerRows - 1) {
        if (Pixels(banner) != nullptr) {
            // At n = 30 picture row 49 is stretched over screen rows 0 to 169, and picture rows 49
            // to 79 are drawn from row 170 down. The lower edge thus stays at row 200 for any n,
            // as it does for the standing banner below.
            const PlatRect row = {0, 79 - n, kBannerWidth, 80 - n};
            const PlatRect above = {40, 0, 40 + kBannerWidth, 200 - n};
            PlatBlt(lpBuffer, &above, Pixels(banner), &row, true);
            const PlatRect unrolled = {0, 79 - n, kBannerWidth, kBannerRows};
            PlatBltFast(lpBuffer, 40, 200 - n, Pixels(banner), &unrolled, true);
        }
    } else {
        if (Pixels(banner) != nullptr) {
            const PlatRect whole = {0, 0, kBannerWidth, kBannerRows};
            PlatBltFast(lpBuffer, 40, 121, Pixels(banner), &whole, true);
        }
        gSequenceBusy = 0;
    }
}

void DrawGameOverMenu() {
    DrawWhole(lpLoading);
    if (gSequenceLoadOpen != 0) {
        gSequenceHover = 0;
        return;
    }
    const int32_t button = gBattleMenu != nullptr ? GameOverButtonAt(gBattleMenu->cursorX, gBattleMenu->cursorY) : 0;
    if (button != 0) {
        // The sound marks a change of button. Moving off the buttons leaves gSequenceHover as it
        // is, so coming back to the same one is silent.
        if (gSequenceHover != button) {
            PlaySound(S_POINT);
            gSequenceHover = button;
        }
        const MenuButton& b = kButtons[button - 1];
        if (Pixels(lpLoadBar) != nullptr) PlatBltFast(lpBuffer, b.x, b.y, Pixels(lpLoadBar), &b.highlight, false);
    }
    gSequenceBusy = 0;
}

// The fades: true when the level reached its bound this frame.
bool Fade(Surface* picture) { return Pixels(picture) != nullptr ? PulseFade(Pixels(picture)) != 0 : true; }

void RunLoadBox() {
    SaveLoadScreen* screen = gSaveLoadScreen;
    // Without a screen the flag has to drop, or the menu would stay covered and take no clicks.
    if (screen == nullptr) {
        gSequenceLoadOpen = 0;
        return;
    }
    if (gBattleMenu != nullptr) {
        screen->cursorX = gBattleMenu->cursorX;
        screen->cursorY = gBattleMenu->cursorY;
    }
    screen->Update();
    screen->Draw();
    if (RightClicked() || IsKeyDown(KEY_ESCAPE) || screen->kind == SAVE_SCREEN_CLOSED) {
        DeleteSaveLoadScreen(gSaveLoadScreen);
        gSequenceLoadOpen = 0;
    }
}

void ChooseGameOverButton(int32_t button) {
    switch (button) {
    case 1:  // a new game
        PlaySound(S_CLICK);
        gGameMode = MODE_NEXT_STAGE;
        gStage = 1;
        gStageCounter = 0;
        gGold = 0;
        InitPartyRoster();
        ResetStageGlobals();
        break;
    case 2:  // load: a screen still held is deleted first, so none is lost
        DeleteSaveLoadScreen(gSaveLoadScreen);
        gSaveLoadScreen = new SaveLoadScreen();
        gSaveLoadScreen->kind = SAVE_SCREEN_LOAD;
        gSequenceLoadOpen = 1;
        break;
    case 3:
        gGameMode = MODE_RETRY_STAGE;
        PlaySound(S_CLICK);
        break;
    case 4:
        PlaySound(S_CLICK);
        if (gCdPlayer != nullptr) gCdPlayer->Stop();
        gCdElapsed = 0;
        gCdTrack = 0;
        PlatPostMessage(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
        break;
    default: break;
    }
}

// A click once the sequence stands still.
void TakeClick(int8_t kind) {
    if (kind == SEQ_VICTORY) {
        // Only once the rewards have been given: a click in the frame the banner completes
        // must not skip them.
        if (gRewardsGiven != 0 && gBattleMenu != nullptr && gBattleMenu->noticeTime >= kNoticeDoneMs) {
            gBattleMenu->noticeKind = 0;
            StartStageSequence(SEQ_VICTORY_FADE);
            if (gSoundManager != nullptr) gSoundManager->Stop(S_CLEAR);
        }
    } else if (kind == SEQ_GAME_OVER && gBattleMenu != nullptr) {
        // The button is looked up from the cursor again, because gSequenceHover may still hold one
        // that the cursor has left.
        ChooseGameOverButton(GameOverButtonAt(gBattleMenu->cursorX, gBattleMenu->cursorY));
    }
}

// Runs again in later idle frames for as long as the kind stays current, so each action must
// either end the sequence or bear repeating, as the removal of units at game over does.
void Finish(int8_t kind) {
    switch (kind) {
    case SEQ_BATTLE_START:
    case 6:
    case SEQ_FADE_IN: gBattleCommand = BCMD_NONE; break;
    case SEQ_VICTORY:
        // The banner goes idle when the clock reaches 79. Raising the clock to 100 puts it past
        // this test, so the frames that follow do not give the rewards again.
        if (gSequenceTimer < 90) {
            GiveStageRewards();
            RemoveAllUnits();
            gSequenceTimer = 100;
        }
        break;
    case SEQ_VICTORY_FADE:
        if (gStageScript != nullptr) gStageScript->state = gScriptBranch;
        break;
    case SEQ_GAME_OVER: RemoveAllUnits(); break;
    case 10: gGameMode = MODE_QUIT_TO_TITLE; break;
    case SEQ_FADE_OUT_IN: StartStageSequence(SEQ_FADE_IN); break;
    default: break;
    }
}

}  // namespace

int32_t GameOverButtonAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < 4; ++i) {
        const MenuButton& b = kButtons[i];
        if (x > b.left && x < b.right && y > b.top && y < b.bottom) return i + 1;
    }
    return 0;
}

bool RunStageSequence() {
    const int8_t kind = gStageEndKind;
    // Zero means that no countdown is pending. With 16 ms frames a count of 30 goes to 14, then to
    // -2, and the third call starts the sequence. A count that lands exactly on 0 is moved to -1,
    // or the start would be skipped.
    if ((kind == SEQ_VICTORY || kind == SEQ_GAME_OVER) && gEndCountdown != 0) {
        if (gEndCountdown > 0) {
            gEndCountdown -= static_cast<int32_t>(gFrameDelta);
            if (gEndCountdown == 0) gEndCountdown = -1;
            return false;
        }
        StartStageSequence(kind);
        gEndCountdown = 0;
    }

    // Only the last strip is tested, so it must be the last to finish. Until it has, the frame
    // returns before the cursor moves or a click is taken.
    if (gBlindPhase[SEQUENCE_BLINDS - 1] < 8) {
        RunBlinds();
        if (gBattleMenu != nullptr) gBattleMenu->Draw();
        return true;
    }

    if (gBattleMenu != nullptr) gBattleMenu->HandleInput();  // moves the cursor only
    switch (kind) {
    case SEQ_OPENING: DrawOpening(); break;
    case SEQ_VICTORY: DrawBanner(); break;
    case SEQ_GAME_OVER: DrawGameOverMenu(); break;
    case SEQ_VICTORY_FADE:
    case SEQ_FADE_OUT:
    case SEQ_FADE_OUT_IN:
        // The busy test keeps a finished fade from being stepped again. A missing picture counts
        // as finished, so the sequence does not wait for it forever.
        if (gSequenceBusy == 1 && Fade(gStageMap != nullptr ? gStageMap->tempScreen : nullptr)) gSequenceBusy = 0;
        break;
    case SEQ_FADE_IN:
        if (gSequenceBusy == 1 && Fade(lpLoading)) gSequenceBusy = 0;
        break;
    case 7: Fade(lpLoading); break;
    default:  // 2, 5, 6, 8, 10
        DrawWhole(lpLoading);
        gSequenceBusy = 0;
        break;
    }

    if (gSequenceLoadOpen == 1) RunLoadBox();
    if (gBattleMenu != nullptr) gBattleMenu->Draw();

    // In an idle frame with the load box closed, a left click replaces Finish, so the closing
    // action waits for a later frame without a click.
    if (LeftClicked() && gSequenceBusy == 0 && gSequenceLoadOpen == 0) {
        TakeClick(kind);
    } else if (gSequenceBusy == 0) {
        Finish(kind);
    }
    return true;
}
