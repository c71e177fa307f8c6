#include "Stage/StageView.h"

// The canvas rectangle shown at zoom index 0..7: 4:3, from 600 x 450 down to half the screen.
const int32_t ZoomWidthTable[ZOOM_STEPS] = {600, 560, 520, 480, 440, 400, 360, 320};
const int32_t ZoomHeightTable[ZOOM_STEPS] = {450, 420, 390, 360, 330, 300, 270, 240};
