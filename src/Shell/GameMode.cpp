/*
 * Runs the game one frame at a time: GameFrame refreshes input, clock, CD and display surfaces,
 * then StepMode acts once on gGameMode. Transition modes delete the old scenes, build the new ones
 * and choose the next mode, either directly or through a scene's constructor, so the new mode
 * first runs in the following frame. Running modes hand the frame to their scene and stay until
 * something changes gGameMode. Scenes and campaign position are globals shared by all these steps,
 * so a deleted scene's pointer has to become null before anyone tests it.
 */
#include "Shell/GameMode.h"

#include <algorithm>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/Movie.h"
#include "Engine/Treasure.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"
#include "Platform/Time.h"
#include "Shell/AppShell.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageEnd.h"
#include "Stage/StageInfoTable.h"
#include "Stage/StageReset.h"
#include "Story/EndingScene.h"
#include "Story/Market.h"
#include "Story/SaveFile.h"
#include "Story/SaveLoadScreen.h"
#include "Story/StageScript.h"
#include "Story/TitleMenu.h"
#include "Story/WorldMap.h"
#include "Units/PartyData.h"

namespace {

// Takes the pointer by reference so that the global itself becomes null. Deleting null does
// nothing in C++, so callers need no test first.
template <typename T>
void DeleteScene(T*& scene) {
    delete scene;
    scene = nullptr;
}

// The track number is cleared even without a player, so gCdTrack does not keep naming music that
// was stopped.
void StopMusic() {
    gCdTrack = 0;
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
}

// Track and elapsed time are recorded even when there is no player; only the playing itself is
// skipped.
void StartTrack(uint8_t track) {
    gCdTrack = track;
    gCdElapsed = 0;
    if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(track);
}

// A movie that does not open is skipped and the transition goes on.
void PlayMovieFile(const char* name) {
    OpenMovie(name, lpDD, &lpMovieStream);
    if (lpMovieStream == nullptr) return;
    PlayMovie(lpDD, lpPrimary, lpMovieStream);
    ReleaseMovie(lpMovieStream);
    // The null test above reads this global, so it must not keep a stream that has been released.
    lpMovieStream = nullptr;
}

// Tears down every scene held here, so it can be entered from any mode. The CD player is gone
// while the movie runs.
void Opening() {
    DeleteTitleMenu(gTitleMenu);
    DeleteSaveLoadScreen(gSaveLoadScreen);
    DeleteScene(gEndingScene);
    DeleteScene(gCdPlayer);
    DeleteScene(gStageScript);
    DeleteScene(gWorldMap);
    DeleteScene(gMarket);
    DeleteScene(gSoundManager);
    gSoundManager = new SoundManager;
    ClearCanvas();
    PresentFrame(1);
    PlayMovieFile(".\\Common\\Data\\tvop.kvv");
    gTitleMenu = new TitleMenu;
    // The player has to exist before StartTrack, which would otherwise only record the number and
    // play nothing.
    gCdPlayer = new CdPlayer;
    StartTrack(23);
    gGameMode = MODE_TITLE;
}

// Finishing stage 62 or 97 plays a movie and puts the campaign on its final route. Stage 64 ends
// the game only on that route, while 105 ends it regardless; with gFinalRoute 0, stage 64 is
// followed like an ordinary stage.
void NextStage() {
    DeleteTitleMenu(gTitleMenu);
    DeleteScene(gStageScript);
    if (gStage == 62 || gStage == 97) {
        StopMusic();
        PlayMovieFile(gStage == 62 ? ".\\Common\\Data\\mf.kvv" : ".\\Common\\Data\\sf.kvv");
        gFinalRoute = 1;
    }
    if ((gFinalRoute == 1 && gStage == 64) || gStage == 105) {
        StopMusic();
        PlayMovieFile(gStage == 64 ? ".\\Common\\Data\\mc.kvv" : ".\\Common\\Data\\sc.kvv");
        ClearCanvas();
        gGameMode = MODE_OPENING;
        gFinalRoute = 0;
        return;
    }
    // The override replaces the finished stage only after the movie checks, but before the next
    // stage and costume are derived. With gStage 12 and override 40, the search starts at 41 and
    // the costume is 1.
    if (gStageOverride != 0) gStage = gStageOverride;
    gNextStage = FindNextStage(gStage);
    gStageCounter += 1;
    gAltCostume = AltCostumeFor(gStage);
    if (gFinalRoute == 0) {
        gMarket = new Market(gStage);  // sets MODE_MARKET or MODE_LEAVE_MARKET
    } else {
        gGameMode = MODE_START_STAGE;  // a route's last stages start directly
    }
}

void LoadGame() {
    // The whole file is read and checked before the running stage is torn down: a damaged
    // save shows its failure and leaves the game as it was.
    SaveData save;
    int failure = ReadSaveSlot(gSaveSlot, save);
    if (failure != SAVE_OK && failure != SAVE_FAIL_NO_FILE) {
        FatalError(SaveFailureMessage(failure).c_str());
        // The mode must move off MODE_LOAD_GAME, or the next frame would read the same damaged
        // file again. Without a running stage the title takes over.
        gGameMode = gStageScript != nullptr ? MODE_STAGE : MODE_TITLE;
        return;
    }
    DeleteScene(gStageScript);
    ResetStageGlobals();
    StopMusic();
    // A missing file builds the slot's stage and loads nothing.
    const SaveSlotHeader slot = failure == SAVE_OK                                 ? save.header
                                : gSaveSlot >= 0 && gSaveSlot < SAVE_SLOT_COUNT ? gSaveSlots[gSaveSlot]
                                                                                : SaveSlotHeader{};
    // With no file and a slot index out of range, these values come from a value-initialized
    // header.
    gStage = slot.stage;
    gRouteChoice = slot.routeChoice;
    gNextStage = FindNextStage(gStage);
    gAltCostume = AltCostumeFor(gStage);
    // A loaded game passes its saved turn; the other places that build a StageScript here pass 0.
    gStageScript = new StageScript(gStage, slot.turn);
    if (gBattleMenu != nullptr) gBattleMenu->turn = slot.turn;
    DeleteSaveLoadScreen(gSaveLoadScreen);
    gSaveLoadScreen = new SaveLoadScreen;
    if (failure == SAVE_OK) {
        // The units are checked against the new stage's map before anything is applied.
        failure = ApplySaveToStage(save, gSaveSlot);
        // The old stage is already gone by now, so a failure is only reported and play goes on in
        // the newly built stage.
        if (failure != SAVE_OK) FatalError(SaveFailureMessage(failure).c_str());
    }
    if (gBattleEffects != nullptr) ReplaySavedCorpses(*gBattleEffects);
    gBattleCommand = BCMD_NONE;
    gStageOverride = 0;
    gGameMode = MODE_STAGE;
}

// Bonus, override, treasure and script branch are set before the StageScript is built, so its
// constructor already finds the new stage's values.
void StartStage() {
    DeleteScene(gWorldMap);
    DeleteScene(gStageScript);
    gStageBonus = 0;
    gStageOverride = 0;
    LoadStageTreasure(gStage);
    gScriptBranch = 30;
    gStageScript = new StageScript(gStage, 0);
    gGameMode = MODE_STAGE;
}

// Unlike Opening, this keeps the sound manager and CD player and shows no movie, only a cleared
// frame before the new title menu.
void QuitToTitle() {
    ClearCanvas();
    PresentFrame(1);
    DeleteScene(gStageScript);
    DeleteTitleMenu(gTitleMenu);  // a game loaded from the title menu leaves it
    gTitleMenu = new TitleMenu;
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gCdTrack = 23;
    if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(23);
    gCdElapsed = 0;
    gGameMode = MODE_TITLE;
}

// gGameMode is not written here. If the WorldMap constructor left it alone, this step would run
// again in the next frame.
void LeaveMarket() {
    DeleteScene(gMarket);
    DeleteScene(gWorldMap);
    gWorldMap = new WorldMap(gStage);  // sets MODE_WORLD_MAP or MODE_START_STAGE
}

// Starts the stage over at turn 0, which also needs the per-stage globals reset and the party
// roster restored before the new script is built.
void RetryStage() {
    StopMusic();
    DeleteScene(gStageScript);
    gStageBonus = 0;
    gStageOverride = 0;
    LoadStageTreasure(gStage);
    gScriptBranch = 30;
    ResetStageGlobals();
    RestorePartyRoster();
    if (gStage == 62) gStage = 25;  // retrying stage 62 restarts stage 25
    gStageScript = new StageScript(gStage, 0);
    gBattleCommand = BCMD_NONE;
    gGameMode = MODE_STAGE;
}

// Plays gStage as it stands, so the code that picks the stage must do so before this mode runs.
void AfterEnding() {
    DeleteScene(gEndingScene);
    DeleteScene(gStageScript);
    gStageBonus = 0;
    gStageOverride = 0;
    gScriptBranch = 30;
    gStageScript = new StageScript(gStage, 0);
    gGameMode = MODE_STAGE;
}

// One step of the machine. A running mode whose scene object is missing does nothing.
void StepMode() {
    switch (gGameMode) {
    case MODE_OPENING: Opening(); break;
    case MODE_TITLE:
        if (gTitleMenu == nullptr) break;
        gTitleMenu->Frame();
        PresentFrame(1);
        break;
    case MODE_NEXT_STAGE: NextStage(); break;
    case MODE_LOAD_GAME: LoadGame(); break;
    case MODE_WORLD_MAP:
        if (gWorldMap == nullptr) break;
        gWorldMap->Run();
        PresentFrame(1);
        break;
    case MODE_STAGE:
        if (gStageScript != nullptr) gStageScript->Frame();  // presents the stage itself
        break;
    case MODE_START_STAGE: StartStage(); break;
    case MODE_QUIT_TO_TITLE: QuitToTitle(); break;
    case MODE_MARKET:
        if (gMarket == nullptr) break;
        gMarket->Run();
        PresentFrame(1);
        break;
    case MODE_LEAVE_MARKET: LeaveMarket(); break;
    case MODE_ENDING:
        if (gEndingScene == nullptr) break;
        gEndingScene->Run();
        PresentFrame(1);
        break;
    case MODE_RETRY_STAGE: RetryStage(); break;
    case MODE_AFTER_ENDING: AfterEnding(); break;
    default: break;
    }
}

}  // namespace

int32_t FindNextStage(int32_t stage) {
    constexpr int32_t last = STAGE_INFO_ROWS - 1;
    // A negative stage starts the search at row 0. The last row is returned without testing its
    // win1, so stage 125 or above gives the last row as well.
    for (int32_t next = std::max(stage + 1, 0); next < last; ++next) {
        if (StageInfoTable[next].win1 != 0) return next;
    }
    return last;
}

// The whole condition is evaluated before the ?: operator: 61 gives 1, 62 to 72 give 0, and 73
// gives 1 with no upper limit.
int32_t AltCostumeFor(int32_t stage) { return (stage >= 34 && stage <= 61) || stage >= 73 ? 1 : 0; }

void GameFrame() {
    PlatBeginFrame();
    PollMouse();
    AdvanceFrameClock(PlatTickCount());
    LoopCdTrack();
    // Lost surfaces are restored before StepMode, because the scenes draw during that step.
    if (lpPrimary != nullptr && PlatIsSurfaceLost(lpPrimary)) RestoreSurfaces();

    // Copied because StepMode may change the mode; only a frame that ends in a different mode is
    // traced.
    const int32_t mode = gGameMode;
    StepMode();
    if (gGameMode != mode) PlatTrace("mode %d %d", mode, gGameMode);
    PlatEndFrame();
}
