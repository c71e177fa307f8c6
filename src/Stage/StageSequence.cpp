/*
 * Prepares the full-screen sequences that open, interrupt or end a stage. StartStageSequence
 * resets the shared timers, blinds, panels and once-only flags, then for the kinds it knows fills
 * tempScreen and often lpLoading from the canvas, a file or a plain fill. Setting gBattleCommand
 * makes RunStageFrame hand the following frames to RunStageSequence. Scenes are drawn and saved
 * through lpBuffer, so the order of the copies decides what each picture holds.
 */
#include "Stage/StageSequence.h"

#include "BattleUI/BattleEffects.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"
#include "Stage/BattleCommand.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Story/ScriptActors.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

double gBlindPhase[SEQUENCE_BLINDS] = {};
double gSequenceTimer = 0;
int32_t gPanelSpeed[2] = {0, 0};
int32_t gPanelOffset[2] = {0, 0};
double gPanelDoneTime[2] = {0, 0};
int32_t gSequenceHover = 0;
int32_t gSequenceLoadOpen = 0;
int32_t gSequenceBusy = 0;

namespace {

constexpr int32_t kPanelStartSpeed = 190;
constexpr uint32_t kFilterHalf = 9;         // every colour channel halved
constexpr uint32_t kFilterEightTenths = 8;  // every channel times 0.8
constexpr PlatRect kWholeCanvas = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

// A Surface can exist without pixels when its creation failed; null from here turns the copy
// helpers below into no-ops.
VideoSurface* Pixels(Surface* picture) { return picture != nullptr ? picture->GetSurface() : nullptr; }

void CopyCanvasTo(Surface* picture) {
    if (Pixels(picture) != nullptr && lpBuffer != nullptr) PlatBltFast(Pixels(picture), 0, 0, lpBuffer, &kWholeCanvas, false);
}

void CopyToCanvas(Surface* picture) {
    if (Pixels(picture) != nullptr && lpBuffer != nullptr) PlatBltFast(lpBuffer, 0, 0, Pixels(picture), &kWholeCanvas, false);
}

void FilterCanvasTo(Surface* picture, uint32_t mode) {
    if (Pixels(picture) != nullptr && lpBuffer != nullptr) ColorFilterBlt(mode, kWholeCanvas, Pixels(picture), lpBuffer);
}

Surface* TempScreen() { return gStageMap != nullptr ? gStageMap->tempScreen : nullptr; }

void PlaySound(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

void StopCd() {
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
}

// The victory's darkened scene (kinds 3 and 7).
void StartVictory() {
    // tempScreen gets the scene at full brightness and lpLoading the same scene darkened, a
    // channel of 200 becoming 160; both read the canvas, so the drawing comes first.
    DrawStageScene();
    if (gBattleEffects != nullptr) gBattleEffects->ClearCorpses();
    CopyCanvasTo(TempScreen());
    FilterCanvasTo(lpLoading, kFilterEightTenths);
    gCdTrack = 0;
    StopCd();
    PlaySound(S_CLEAR);
}

// The sign of the rate has to fit the starting level: 255 goes with -0.3, 0 with 0.3.
void StartFade(double level, double rate) {
    gFadeLevel = level;
    gFadeRate = rate;
    // Overrides the staggered start value, so StartFade has to run after StartStageSequence has
    // filled the phases.
    gBlindPhase[SEQUENCE_BLINDS - 1] = 8;
    gSequenceBusy = 1;
}

}  // namespace

// Calls no Update and leaves out corpses, effects and panels, so the canvas gets just the map,
// units and script actors.
void DrawStageScene() {
    if (gStageMap != nullptr) gStageMap->Draw();
    if (gPartyUnitGroup != nullptr) gPartyUnitGroup->Draw();
    if (gEnemyUnitGroup != nullptr) gEnemyUnitGroup->Draw();
    if (gAllyUnitGroup != nullptr) gAllyUnitGroup->Draw();
    if (gScriptActors != nullptr) gScriptActors->Draw();
    FlushDrawQueue();
}

void StartStageSequence(int8_t kind) {
    PlatTrace("sequence %d", kind);
    gBattleCommand = BCMD_STAGE_SEQUENCE;
    gStageEndKind = kind;
    // Each blind starts 0.3 behind the one before: blind 0 at -8, blind 1 at -8.3.
    for (int i = 0; i < SEQUENCE_BLINDS; ++i) gBlindPhase[i] = -8 - 0.3 * i;
    gSequenceTimer = 0;
    gPanelSpeed[0] = gPanelSpeed[1] = kPanelStartSpeed;
    gPanelOffset[0] = gPanelOffset[1] = 0;
    gPanelDoneTime[0] = gPanelDoneTime[1] = 0;
    // GiveStageRewards and RemoveAllUnits return at once while their flag is set; clearing both
    // lets each act once more.
    gRewardsGiven = 0;
    gUnitsRemoved = 0;
    gEndCountdown = 0;

    switch (kind) {
    case SEQ_OPENING:
        DrawStageScene();
        CopyCanvasTo(TempScreen());
        FilterCanvasTo(lpLoading, kFilterHalf);
        gSequenceHover = 0;
        break;
    case SEQ_VICTORY: StartVictory(); break;
    case 7:
        gBlindPhase[SEQUENCE_BLINDS - 1] = 8;
        StartVictory();
        break;
    case SEQ_GAME_OVER:
        StopCd();
        gCdTrack = TRACK_GAME_OVER;
        if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(TRACK_GAME_OVER);
        gCdElapsed = 0;
        for (int i = 0; i < SEQUENCE_BLINDS; ++i) gBlindPhase[i] = -8 - 0.6 * i;
        DrawStageScene();
        CopyCanvasTo(TempScreen());
        DeleteSurface(lpLoading);
        lpLoading = new Surface(".\\Common\\Menu\\gameover.kvb", 0);
        break;
    case SEQ_VICTORY_FADE:
    case SEQ_FADE_OUT:
    case SEQ_FADE_OUT_IN:
        // No redraw here: the picture saved for the fade is the canvas as it stands, with whatever
        // panels it shows.
        StartFade(255, -0.3);
        CopyCanvasTo(TempScreen());
        break;
    case SEQ_FADE_IN:
    case SEQ_BATTLE_START:
    case 6:
        if (kind == SEQ_FADE_IN) StartFade(0, 0.3);
        // The fresh scene becomes the sequence's picture; the canvas keeps the last frame.
        CopyCanvasTo(TempScreen());
        // Drawing overwrites the canvas, so the old frame is parked in tempScreen first and copied
        // back once lpLoading has the new scene.
        DrawStageScene();
        CopyCanvasTo(lpLoading);
        CopyToCanvas(TempScreen());
        if (kind == SEQ_BATTLE_START && gStageMap != nullptr) {
            DeleteSurface(gStageMap->conditionPicture);
            DeleteSurface(gStageMap->stageName);
            gStageMap->stageName = new Surface(".\\Common\\Spr\\circle.kvs", 1);
        }
        break;
    case 5:
    case 8:
    case 10:
        CopyCanvasTo(TempScreen());
        if (Pixels(lpLoading) != nullptr) PlatFill(Pixels(lpLoading), nullptr, 0);
        break;
    default: break;
    }
}
