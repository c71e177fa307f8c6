/*
 * Input, sound, camera and facing helpers behind the shared motion templates.
 */
#include "Units/UnitMotion.h"

#include <cstdlib>

#include "Engine/InputState.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageView.h"

bool UnitSpeedUpHeld() { return IsKeyDown(KEY_SPACE) != 0 || gMouseRight != 0; }

void PlayUnitSound(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

void CentreCameraOn(double x, double y, int32_t spriteHeight) {
    SetCameraTarget(static_cast<int32_t>(x) - 320, static_cast<int32_t>(y) - 240 - spriteHeight / 2);
}

int8_t FacingToward(int32_t col, int32_t row, int32_t tcol, int32_t trow, double threshold) {
    // The same column gives 1.0, which avoids a division by zero and exceeds both header
    // thresholds. Three columns and two rows apart give 0.667, so the unit turns sideways.
    const double slope = tcol == col ? 1.0
                                     : static_cast<double>(std::abs(int64_t{trow} - row)) / std::abs(int64_t{tcol} - col);
    if (slope <= threshold) return tcol > col ? DIR_RIGHT : DIR_LEFT;
    return trow > row ? DIR_DOWN : DIR_UP;
}
