/*
 * Owns the stage objects from loading to teardown and drives them once per frame. CreateStageScene
 * has to finish before RunStageFrame does anything, since a frame returns at once while one of the
 * ten pointers is null. A frame then takes one of three ways, chosen by gBattleCommand as it
 * stands on entry: a stage sequence, the character screen, or the normal pass of input, updates,
 * queued drawing, panels and presenting. DestroyStageScene nulls the pointers, which stops the
 * frames again.
 */
#include "Stage/StageScene.h"

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageSequenceFrame.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "Story/DialogueBox.h"
#include "Story/ScriptActors.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitBusy.h"

// Created in CreateStageScene and freed in DestroyStageScene; StartStageSequence draws over its
// pixels or swaps in another picture, so after a sequence it may no longer hold the loading
// picture.
Surface* lpLoading = nullptr;
Surface* lpLoadBar = nullptr;
int32_t gSpellSnapshotPending = 0;
double gTranslucentRate = -0.1;

namespace {

constexpr const char* kLoadingPictures[5] = {
    ".\\common\\menu\\ld0.kvb", ".\\common\\menu\\ld2.kvb", ".\\common\\menu\\ld1.kvb",
    ".\\common\\menu\\ld3.kvb", ".\\common\\menu\\ld4.kvb",
};

// Builds one stage object into its pointer and moves the bar on.
template <typename T>
void Build(T*& pointer, int32_t step) {
    // The bar moves after the constructor returns, so step 3 on screen means three objects are
    // built.
    pointer = new T();
    DrawLoadingProgress(step);
}

template <typename T>
void Delete(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

// RunStageFrame calls through these pointers without further checks, so an object added to the
// frame needs its test here too.
bool SceneExists() {
    return gStageMap != nullptr && gBattleMenu != nullptr && gBattleEffects != nullptr && gPartyUnitGroup != nullptr &&
           gEnemyUnitGroup != nullptr && gAllyUnitGroup != nullptr && gMagicEffects != nullptr &&
           gCharInfoScreen != nullptr && gDialogueBox != nullptr && gScriptActors != nullptr;
}

}  // namespace

void CreateStageScene() {
    CreateDrawQueue();
    gSpellSnapshotPending = 0;

    // Five pictures, equally likely: 5 and 6 draw again.
    int32_t r = Rand() % 7;
    while (r >= 5) r = Rand() % 7;
    // A failure ends the program after this frame; the objects are still built, so that
    // the stage script's calls find them until then.
    lpLoading = new Surface(kLoadingPictures[r], 0);
    // DrawLoadingProgress copies a full canvas rectangle from this picture, so one that is too
    // small counts as a failure like a missing one.
    if (lpLoading->GetSurface() == nullptr || lpLoading->GetWidth() < CANVAS_WIDTH || lpLoading->GetHeight() < CANVAS_HEIGHT) {
        DeleteSurface(lpLoading);
        FatalError("Loading Surface Create failed.");
    }
    lpLoadBar = new Surface(".\\Common\\Menu\\ld1bar.kvb", 0);
    if (lpLoadBar->GetSurface() == nullptr) {
        DeleteSurface(lpLoadBar);
        FatalError("LoadBar Surface Create failed.");
    }

    Build(gStageMap, 1);
    Build(gBattleMenu, 2);
    Build(gBattleEffects, 3);
    Build(gPartyUnitGroup, 4);
    Build(gEnemyUnitGroup, 5);
    Build(gAllyUnitGroup, 6);
    Build(gMagicEffects, 7);
    Build(gCharInfoScreen, 8);
    Build(gDialogueBox, 9);
    Build(gScriptActors, 10);

    gTurnPhase = PHASE_PARTY_BANNER;
    gZoomState = ZOOM_OFF;
}

void DrawLoadingProgress(int32_t step) {
    if (lpBuffer == nullptr) return;
    if (lpLoading != nullptr) {
        const PlatRect whole = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
        PlatBltFast(lpBuffer, 0, 0, lpLoading->GetSurface(), &whole, false);
    }
    if (lpLoadBar != nullptr && step > 0) {
        // Each step uncovers 29 more pixels of the bar: step 1 copies 29 columns, step 10 copies
        // 290.
        const PlatRect bar = {0, 0, step * 29, 20};
        PlatBltFast(lpBuffer, 9, 450, lpLoadBar->GetSurface(), &bar, false);
    }
    PresentFrame(1);
}

void DestroyStageScene() {
    DeleteSurface(lpLoading);
    DeleteSurface(lpLoadBar);
    Delete(gMagicEffects);
    Delete(gStageMap);
    Delete(gBattleMenu);
    Delete(gBattleEffects);
    Delete(gPartyUnitGroup);
    Delete(gEnemyUnitGroup);
    Delete(gCharInfoScreen);
    Delete(gDialogueBox);
    Delete(gScriptActors);
    Delete(gAllyUnitGroup);
    DestroyDrawQueue();
}

void RunStageFrame() {
    if (!SceneExists()) return;
    if (gBattleCommand == BCMD_STAGE_SEQUENCE) {
        // When the sequence returns false, this same frame runs on as a normal one, and
        // HandleInput below replaces the sequence command.
        if (RunStageSequence()) {
            PresentFrame(1);
            return;
        }
    } else if (gBattleCommand == BCMD_CHAR_INFO) {
        gCharInfoScreen->Update();
        gCharInfoScreen->Draw();
        PresentFrame(1);
        return;
    }

    StageMap& map = *gStageMap;
    switch (map.speedOption) {
    case 1: map.glideSpeed = 0.15; break;
    case 2: map.glideSpeed = 0.45; break;
    case 3: map.glideSpeed = 0.8; break;
    default: map.glideSpeed = 0.75; break;
    }
    // glideSpeed was just set afresh from speedOption, so the factor does not pile up over frames:
    // option 2 stays at 0.45 * 3 = 1.35 while the key or button is held.
    if (IsKeyDown(KEY_SPACE) || gMouseRight != 0) map.glideSpeed *= 3.0;

    gBattleCommand = gBattleMenu->HandleInput();
    map.UpdateCamera(gBattleCommand);
    // While the camera glides, the units stand still.
    if (gBattleCommand != BCMD_CAMERA_GLIDE) {
        gPartyUnitGroup->Update();
        gAllyUnitGroup->Update();
        gEnemyUnitGroup->Update();
    }
    gScriptActors->Update();
    gMagicEffects->Update();
    gBattleEffects->Update();

    // Cleared between updates and drawing: a value set by an Update above is lost here, while one
    // set by a Draw below outlasts this function.
    gUnitBusy = 0;
    map.Draw();
    gBattleEffects->DrawCorpses();
    gPartyUnitGroup->Draw();
    gAllyUnitGroup->Draw();
    gEnemyUnitGroup->Draw();
    gScriptActors->Draw();
    gMagicEffects->Draw();
    FlushDrawQueue();
    // The snapshot holds the background and this frame's sprites, not the panels below.
    if (gSpellSnapshotPending != 0) TakeSpellSnapshot();
    gBattleEffects->Draw();
    gDialogueBox->Update();
    gBattleMenu->Draw();

    if (gZoomState == ZOOM_OFF) {
        PresentFrame(1);
    } else {
        StepZoom();
        PresentFrame(0);
    }
}
