/*
 * Measures how long a stage script takes to construct and then to run each of 30 frames, printing
 * milliseconds. All the work happens in the fuzzer's initialization, which ends the process, so no
 * input is ever run.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Platform/Settings.h"
#include "Platform/Headless.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Stage/StageReset.h"
#include "StageTree.h"
#include "ScriptAssembler.h"
#include "Story/StageScript.h"
using Clock = std::chrono::steady_clock;
// The double-based duration keeps fractions of a millisecond, which the two printed decimals need.
static double ms(Clock::time_point a){return std::chrono::duration<double,std::milli>(Clock::now()-a).count();}
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TAVRENIX_HEADLESS","1",1); PlatReloadSettings(); InitDisplay(640,480,16);
  std::filesystem::path t="/dev/shm/sftime"; std::filesystem::remove_all(t);
  WriteStageSceneFiles(t); for(int n: {1,2,30}) WriteStageFiles(t,n);
  { std::string err; if(!WriteScriptFile(t/"Tavrenix"/"Script"/"script001.sct","load_map 1\nadd_party_unit 3 10 0 4\nadd_enemy_unit 3 7 23 1  1 20 0 3  8 4 3 3 4  0 0 0 1 0 0\nadd_actor 5 11 0 4\nsay 0 2 0 0 \"abc#\"\nrun\nwait 60000\n", &err)) printf("asm %s\n", err.c_str()); }
  // The game opens its files relative to the working folder, so this comes before the script is
  // constructed.
  std::filesystem::current_path(t); PlatReloadSettings();
  auto a=Clock::now(); gStageScript=new StageScript(1,0); printf("script ctor %.2f\n",ms(a));
  // The clock restarts each frame, and the button is down on frames 2, 5, 8 and so on, released
  // between, so each press is a new click.
  for(int i=0;i<30;i++){ a=Clock::now(); PlatBeginFrame(); gFrameDelta=16; gMouseLeft = i%3==2; gStageScript->Frame(); PlatEndFrame(); printf("frame state %d %.2f\n",gStageScript->state, ms(a));}
  std::exit(0);
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t){return 0;}
