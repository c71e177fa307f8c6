#pragma once
// Process-wide state of the background animation. All start at zero with the program and
// run on from stage to stage: loading a stage resets none of them.
#include <cstdint>

extern int32_t gBgAniCamX;  // the camera truncated at the start of each draw
extern int32_t gBgAniCamY;
extern double gBgAniPhaseB;  // own phase of the second sparkle (pictures 6 and 41)
extern double gBgAniPhaseC;  // third and fourth sparkle of picture 41
extern double gBgAniPhaseD;
extern double gBgAniWait;  // picture 57's waiting timer
struct BgAniJitter {
    int32_t x, y;
};
extern BgAniJitter gBgAniJitter[4];  // one offset pair per sparkle

// Back to the program's starting values (tests).
void ResetBgAnimationState();
