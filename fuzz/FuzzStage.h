#pragma once
// The stage that the script and save targets run on. Building a stage scene decodes some hundred
// pictures (over 100 ms under the fuzzer's instrumentation), so it is built once, as the stage
// script tests build theirs: a headless display, the tests' stage tree (StageTree.h) in a scratch
// folder, a stage script for stage 1 with the stage loaded. Each input gets the scene back as a
// stage start leaves it: no units, actors or effects, the start-of-stage globals, the camera
// where the load put it, the random generator at a fixed seed.
//
// Party members and the battle start load sprite sets on every use (a party member its own set,
// the battle start the selection circles); once the scene is built those files are removed, so
// that they draw nothing, as a missing set does in the game: the sprite readers have their own
// target, and decoding a set per unit would slow every input down tenfold.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/Display.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "FuzzTree.h"
#include "Hardware/CdPlayer.h"
#include "Platform/Settings.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageMap.h"
#include "Stage/StageReset.h"
#include "Stage/TurnPhase.h"
#include "StageTree.h"
#include "Story/DialogueBox.h"
#include "Story/StageScript.h"
#include "Units/PartyData.h"

// Every sanitizer report is a finding: the run stops at the first, as a crash does.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

inline void ResetFuzzStage();

// The game's diagnostics go to stderr, a line or two for most inputs, which would fill the run's
// log: while an input runs they are dropped. The sanitizers and the fuzzer write to the file
// descriptor itself, so their reports still arrive.
class QuietStderr {
public:
    QuietStderr() : saved_(stderr) {
        static FILE* const sink = std::fopen("/dev/null", "w");
        if (sink != nullptr) stderr = sink;
    }
    ~QuietStderr() { stderr = saved_; }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    FILE* saved_;
};

// A broken promise of the code under test: reported on the file descriptor (stderr may be quiet)
// and ended as a crash, so that the fuzzer keeps the input.
[[noreturn]] inline void FuzzFailure(const char* what) {
    const std::string line = std::string(what) + "\n";
    const ssize_t written = ::write(2, line.data(), line.size());
    static_cast<void>(written);
    std::abort();
}

struct FuzzCamera {
    double x = 0, y = 0;
    int32_t targetX = 0, targetY = 0;
};

inline FuzzCamera& FuzzStageCamera() {
    static FuzzCamera camera;
    return camera;
}

// Writes the tree (extra files by the caller's writer first), enters it and builds the scene;
// aborts when any of it fails, since no input could run.
template <class ExtraFiles>
void BuildFuzzStage(int* argc, char*** argv, const char* tag, ExtraFiles&& extraFiles) {
    const std::filesystem::path tree = MakeFuzzTree(tag);
    if (!WriteStageSceneFiles(tree) || !WriteStageFiles(tree, 1) || !extraFiles(tree)) std::abort();
    std::filesystem::create_directories(tree / "Tavrenix" / "Script");
    EnterFuzzTree(argc, argv);
    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    if (InitDisplay(640, 480, 16) != 1) std::abort();
    gStageScript = new StageScript(1, 0);  // without a script file: an empty script
    ScriptBuffer::Free(gStageScript->buffer);
    gStageScript->buffer = nullptr;
    gStageMap->LoadStage(1);
    if (!gStageMap->HasStage()) std::abort();
    FuzzStageCamera() = {gStageMap->cameraX, gStageMap->cameraY, gStageMap->targetX, gStageMap->targetY};
    std::filesystem::remove_all(tree / "Common" / "Char");
    std::filesystem::remove(tree / "Common" / "Spr" / "circle.kvs");
    ResetFuzzStage();
}

// Removes what an input made: units, actors, effects, the open line.
inline void ClearFuzzStage() {
    ClearStageUnits();
    gBattleEffects->RemoveAll();
    gBattleEffects->ClearCorpses();
    gDialogueBox->active = 0;
    gDialogueBox->choiceMarker = 0;
}

// The scene and the globals as a stage start leaves them; the tests' fixture resets the same.
inline void ResetFuzzStage() {
    ClearFuzzStage();
    gBattleMenu->Reset();
    gBattleMenu->turn = 0;
    StageMap& map = *gStageMap;
    const FuzzCamera& camera = FuzzStageCamera();
    map.cameraX = camera.x;
    map.cameraY = camera.y;
    map.targetX = camera.targetX;
    map.targetY = camera.targetY;
    map.shakeX = map.shakeY = 0;
    map.speedOption = 0;
    map.glideSpeed = 0.75;
    PlatReloadSettings();
    ResetStageGlobals();
    InitPartyRoster();  // a new game's party
    gDifficulty = 2;
    Srand(1);
    gTurnPhase = PHASE_PARTY_BANNER;
    gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
    gBattleCommand = BCMD_NONE;
    gRouteChoice = 0;
    gDialogueSpaceLock = 0;
    gScriptWaitTimer = 0;
    gStage = 1;
    gNextStage = 2;
    gAltCostume = 0;
    gCdTrack = 0;
    gCdElapsed = 0;
    gGameMode = MODE_STAGE;
    StageScript& script = *gStageScript;
    script.state = SCRIPT_SETUP;
    script.checkpointTurn = 0;
    script.battleReady = 0;
    script.busy = 0;
}
