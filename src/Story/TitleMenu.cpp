/*
 * Runs the title screen one frame at a time. Frame moves the cursor, repaints both pictures, hands
 * the rest of the frame to the load screen, the difficulty panel or the four entries, and draws
 * the cursor last so that it lies on top. loadOpen and difficultyOpen are tested before the
 * entries' click is handled, so a panel opened by a click first runs in the next frame and does
 * not see that click. A new game and the opening are started by setting gGameMode, quitting by
 * posting a destroy message; Frame does not delete the menu.
 */
#include "Story/TitleMenu.h"

#include <string>

#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/InputState.h"
#include "Engine/Johab.h"
#include "Engine/BitmapText.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Platform/Window.h"
#include "Stage/StageReset.h"
#include "Story/SaveLoadScreen.h"
#include "Units/PartyData.h"

TitleMenu* gTitleMenu = nullptr;
int32_t gTitlePicture = TITLE_PICTURE_UNCHOSEN;

namespace {

constexpr int32_t kPanelX = 231;
constexpr int32_t kPanelY = 282;
constexpr int32_t kCursorWidth = 32;
constexpr int32_t kCursorHeight = 30;
constexpr int32_t kStripWidth = 201;
constexpr int32_t kStripHeight = 25;

// The caller owns the returned surface; the destructor releases all four with DeleteSurface. An
// object whose surface could not be created ends in FatalError with the given text.
Surface* LoadTitlePicture(const std::string& name, uint32_t key, const char* failure) {
    Surface* picture = new Surface(name, key);
    if (picture->GetSurface() == nullptr) FatalError(failure);
    return picture;
}

// The index of the first area holding the cursor, or -1.
int32_t HoveredArea(const TitleHotArea* areas, int32_t count, int32_t x, int32_t y) {
    // All four edges count as inside, and where areas overlap the lower index wins.
    for (int32_t i = 0; i < count; ++i) {
        const TitleHotArea& a = areas[i];
        if (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) return i;
    }
    return -1;
}

void PlayEffect(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

// Stops the effect before playing it, unlike PlayEffect, which leaves a running copy alone.
void RestartEffect(int32_t id) {
    if (gSoundManager == nullptr) return;
    gSoundManager->Stop(id);
    gSoundManager->Play(id);
}

// The track number is cleared even without a CD player, so gCdTrack reads 0 after this call in
// either case.
void StopMusic() {
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gCdTrack = 0;
}

// Expects a difficulty of 1 to 4. The menu's own gStage value of 999 is replaced by 1 here, and
// the mode change takes the program out of the menu.
void StartNewGame(int32_t difficulty) {
    gStage = 1;
    gDifficulty = difficulty;
    InitPartyRoster();
    gGameMode = MODE_NEXT_STAGE;
    gStageCounter = 0;
    gGold = 0;
    ResetStageGlobals();
    PlayEffect(S_LEVELUP);
}

}  // namespace

TitleMenu::TitleMenu() {
    sa = LoadTitlePicture(".\\Common\\Menu\\sa.kvb", 0, "sa Surface Create failed.");
    // The illustration is drawn once per program run; later title menus show the same one.
    if (gTitlePicture == TITLE_PICTURE_UNCHOSEN) gTitlePicture = Rand() % 5;
    sa_image = LoadTitlePicture(".\\Common\\Menu\\sa_" + std::to_string(gTitlePicture) + ".kvb", 1,
                                "sa_image surface Create failed.");
    sa_revert = LoadTitlePicture(".\\Common\\Menu\\sa_revert.kvb", 1, "sa_revert Surface Create failed.");
    sel = LoadTitlePicture(".\\Common\\Menu\\SelStage.kvb", 1, "sel Surface Create failed.");
    gStage = 999;
    // Difficulty 2 is the preselection: the panel marks it until a button is chosen, and a cancel
    // returns to it.
    gDifficulty = 2;
}

TitleMenu::~TitleMenu() {
    DeleteSurface(sel);
    DeleteSurface(sa);
    DeleteSurface(sa_revert);
    DeleteSurface(sa_image);
}

void TitleMenu::Frame() {
    // The cursor stops at 610, 450: its picture is cut at the right and bottom edges.
    const int64_t x = static_cast<int64_t>(cursorX) + gMouseDX;
    // The sums are made in 64 bits so that a large mouse movement cannot overflow before the
    // clamp: 600 plus 25 gives 625, which becomes 610.
    const int64_t y = static_cast<int64_t>(cursorY) + gMouseDY;
    cursorX = static_cast<int32_t>(x > 609 ? 610 : x < 1 ? 0 : x);
    cursorY = static_cast<int32_t>(y > 449 ? 450 : y < 1 ? 0 : y);
    const int32_t hovered = HoveredArea(TitleEntryTable, TITLE_ENTRIES, cursorX, cursorY);

    sa->DrawRect(0, 0, {0, 0, 640, 480}, BLTFAST_NOCOLORKEY | BLTFAST_WAIT);
    // Drawn without a colour key: the background fills the canvas and the illustration covers x
    // 238 to 640, so nothing of the previous frame shows through.
    sa_image->DrawRect(238, 0, {0, 0, 402, 480}, BLTFAST_NOCOLORKEY | BLTFAST_WAIT);

    if (loadOpen != 0) {
        RunLoadScreen();
    } else if (difficultyOpen != 0) {
        RunDifficultyPanel();
    } else {
        if (LeftClicked() && hovered >= 0) {
            switch (hovered) {
            case 0: difficultyOpen = 1; break;
            case 1:
                // The old screen goes first; assigning the new one over it would lose the only
                // pointer used here to delete it.
                DeleteSaveLoadScreen(gSaveLoadScreen);
                gSaveLoadScreen = new SaveLoadScreen;
                loadOpen = 1;
                break;
            case 2:
                StopMusic();
                gGameMode = MODE_OPENING;
                break;
            default:
                StopMusic();
                PlatPostMessage(gMainWnd, PLAT_MSG_DESTROY, 0, 0);
                break;
            }
            RestartEffect(S_CLICK);
        }
        if (hovered >= 0) {
            // The latch lets the sound play once on entering an area, not in each frame spent
            // there. It is released only in a frame with nothing under the cursor, so a jump
            // straight from one entry to another is silent.
            if (hoverLatch == 0) {
                hoverLatch = 1;
                // Two copies of the effect start together.
                PlayEffect(S_POINT);
                PlayEffect(S_POINT);
            }
            const TitleHotArea& entry = TitleEntryTable[hovered];
            // The cursor picture takes the top 30 rows of sa_revert and the 25-row strips follow:
            // entry 2 starts at 30 + 50 = 80 and ends at 105.
            const int32_t top = kCursorHeight + kStripHeight * hovered;
            sa_revert->DrawRect(entry.drawX, entry.drawY, {0, top, kStripWidth, top + kStripHeight},
                                BLTFAST_NOCOLORKEY | BLTFAST_WAIT);
        } else {
            hoverLatch = 0;
        }
    }

    DrawString(0, 0, JOHAB("업데이트1.73"), 0);
    // Trims the source so that the copy ends at the canvas edge: at x 610 only 30 of the 32
    // columns are drawn.
    const int32_t width = cursorX > 640 - kCursorWidth ? 640 - cursorX : kCursorWidth;
    const int32_t height = cursorY > 480 - kCursorHeight ? 480 - cursorY : kCursorHeight;
    sa_revert->DrawRect(cursorX, cursorY, {0, 0, width, height}, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
}

void TitleMenu::RunDifficultyPanel() {
    const int32_t hovered = HoveredArea(TitleDifficultyTable, TITLE_DIFFICULTIES, cursorX, cursorY);
    if (hovered >= 0) {
        if (hoverLatch == 0) {
            hoverLatch = 1;
            RestartEffect(S_POINT);
        }
    } else {
        hoverLatch = 0;
    }
    const bool chosen = hovered >= 0 && LeftClicked();
    // Buttons count from 0 and difficulties from 1. The choice is made before drawing, so the mark
    // below already follows the new difficulty in this frame.
    if (chosen) StartNewGame(hovered + 1);

    sel->DrawRect(kPanelX, kPanelY, {0, 0, 240, 80}, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    // The mark table has three rows, for difficulties 1 to 3; without the upper bound difficulty 4
    // would read past its end.
    if (gDifficulty >= 1 && gDifficulty < TITLE_DIFFICULTIES) {
        const TitleMark& mark = TitleMarkTable[gDifficulty - 1];
        sel->DrawRect(mark.drawX, mark.drawY, mark.source, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    }
    if (hovered >= 0) {
        const TitleHotArea& button = TitleDifficultyTable[hovered];
        // Highlights are 60 pixels wide side by side: button 2 takes x 120 to 180.
        sel->DrawRect(button.drawX, button.drawY, {60 * hovered, 80, 60 * hovered + 60, 160},
                      BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
    }

    // A cancel in the frame of a choice leaves the chosen difficulty.
    if (!chosen && (RightClicked() || IsKeyDown(KEY_ESCAPE))) {
        gDifficulty = 2;
        difficultyOpen = 0;
    }
}

void TitleMenu::RunLoadScreen() {
    if (gSaveLoadScreen == nullptr) {
        loadOpen = 0;
        return;
    }
    // Set again in each frame before Update, so a closed state found below arose during this
    // frame's calls.
    gSaveLoadScreen->kind = SAVE_SCREEN_LOAD;
    gSaveLoadScreen->cursorX = cursorX;
    gSaveLoadScreen->cursorY = cursorY;
    // The press as it stood before the screen's update: a right click that the screen spends
    // on cancelling a selected slot still closes the whole screen here.
    const bool rightPressed = RightClicked();
    gSaveLoadScreen->Update();
    gSaveLoadScreen->Draw();
    // Tested after drawing, so the screen is still shown in the frame that closes it; the entries
    // return in the next one.
    if (rightPressed || IsKeyDown(KEY_ESCAPE) || gSaveLoadScreen->kind == SAVE_SCREEN_CLOSED) {
        DeleteSaveLoadScreen(gSaveLoadScreen);
        loadOpen = 0;
    }
}

void DeleteTitleMenu(TitleMenu*& menu) {
    delete menu;
    menu = nullptr;
}
