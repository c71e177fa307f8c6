#pragma once
// The stage view: camera commands (scroll, glide, quake, hold), the frozen spell snapshot
// and the zoom that magnifies an action. Works on gStageMap.
#include <cstdint>

struct QuakeStep {
    int32_t time;  // ms since the pattern began; 0 ends the pattern
    int32_t dx;
    int32_t dy;
    int32_t freeze;  // 1: show the filtered copy, 0: the live background
};

inline constexpr int QUAKE_ROWS = 3;
inline constexpr int QUAKE_STEPS = 10;
extern const QuakeStep QuakeTable[QUAKE_ROWS][QUAKE_STEPS];

inline constexpr int ZOOM_STEPS = 8;
extern const int32_t ZoomWidthTable[ZOOM_STEPS];
extern const int32_t ZoomHeightTable[ZOOM_STEPS];

// Zoom states.
enum ZoomStateId : int32_t {
    ZOOM_OFF = 0,
    ZOOM_START = 1,
    ZOOM_IN = 2,
    ZOOM_HELD = 3,
    ZOOM_OUT = 4,
    ZOOM_FINISH = 5,
};

extern int32_t gQuakeStep;
extern int32_t gQuakeTimer;
extern double gTilePhase;
extern int32_t gPreviewShape;
extern int32_t gZoomState;
extern int32_t gZoomStepX;
extern int32_t gZoomStepY;
extern int32_t gZoomIndex;
extern int32_t gZoomOriginX;
extern int32_t gZoomOriginY;
extern double gSkillMarkFrame;

void SetCameraTarget(int32_t x, int32_t y);
void HoldBattle(int32_t milliseconds);
void StartQuake();
void TakeSpellSnapshot();
void ZoomAt(int32_t x, int32_t y);
void StepZoom();
