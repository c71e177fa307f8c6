#pragma once
// What the battle effects' files share: the camera they place effects by.
#include "Stage/StageMap.h"

inline double EffectCameraX() { return gStageMap != nullptr ? gStageMap->cameraX : 0.0; }
inline double EffectCameraY() { return gStageMap != nullptr ? gStageMap->cameraY : 0.0; }
