#pragma once
// The fixed tables of the battle effects: hit-spark strips, cast animation lengths and element
// flash frames, and the kind ranges the manager sorts its nodes by.
#include <cstdint>

#include "BattleUI/BattleEffects.h"

// A hit spark's strip in hit.kvs: `frames` frames from `first`, one strip per attacker facing
// 1..4 in that order when perFacing is set.
struct HitStrip {
    int32_t first;
    int32_t frames;
    int32_t perFacing;
};

inline constexpr int EFFECT_KIND_COUNT = 72;  // kinds 0..71
// Indexed by kind; the kinds that are not hit sparks have frames 0.
extern const HitStrip HitStripTable[EFFECT_KIND_COUNT];
// Frames of cast animation n (1..6); there is no cast number 0.
inline constexpr int CAST_ANIMATION_COUNT = 7;
extern const int32_t CastFrames[CAST_ANIMATION_COUNT];
// First frame in die.kvs of the flashes of the kinds 58..63.
extern const int32_t ElementFlashBase[FX_ELEMENT_LAST - FX_ELEMENT + 1];

inline bool IsHitKind(int kind) { return kind >= 0 && kind < EFFECT_KIND_COUNT && HitStripTable[kind].frames > 0; }
inline bool IsStatusUpKind(int kind) { return kind >= FX_STATUS_UP && kind <= FX_STATUS_UP_LAST; }
inline bool IsElementKind(int kind) { return kind >= FX_ELEMENT && kind <= FX_ELEMENT_LAST; }
inline bool IsBurstKind(int kind) { return kind >= FX_BURST && kind <= FX_BURST_LAST; }
inline bool IsProjectileKind(int kind) { return kind == FX_ARROW || kind == FX_BOLT; }

// Frames of a cast number; a number outside the table has none, so its animation ends at once.
inline int32_t CastFramesOf(int32_t n) { return n >= 0 && n < CAST_ANIMATION_COUNT ? CastFrames[n] : 0; }
