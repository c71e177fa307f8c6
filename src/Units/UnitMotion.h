#pragma once
// The motion mechanics that the unit groups of every side share to the letter, on either record
// (ENNODE or PLNODE): crossing tiles along the walking velocity, the walk cycle, the shake of a
// hit reaction, rising and landing, the status icon, turning toward a tile and centring the
// camera on a unit. Each group keeps its own state machine around them.
#include <cstdint>

#include "Stage/GridCodes.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"
#include "Units/UnitMotionTables.h"
#include "Engine/Random.h"

inline constexpr double UNIT_TOP_HEIGHT = 40;  // a flyer's height while it flies

// Space or the right button: walking, rising and landing go faster.
bool UnitSpeedUpHeld();
// The effect, when a sound manager exists.
void PlayUnitSound(int32_t id);
// SetCameraTarget (x - 320, y - 240 - h / 2), h the height of frame 0 of the unit's set.
void CentreCameraOn(double x, double y, int32_t spriteHeight);
// The facing from (col, row) toward (tcol, trow): slope 1.0 in the same column, else
// |dr| / |dc|; up to the threshold it turns right or left, above it down or up. Units turning
// toward a tile use FACING_SLOPE_TILE; a party member choosing its facing with the cursor (in
// screen pixels) uses FACING_SLOPE_CHOICE.
inline constexpr double FACING_SLOPE_TILE = 0.8511;
inline constexpr double FACING_SLOPE_CHOICE = 0.7317;
int8_t FacingToward(int32_t col, int32_t row, int32_t tcol, int32_t trow, double threshold);

inline double& StatusIconFrame(ENNODE& unit) { return unit.statusFrame; }
inline double& StatusIconFrame(PLNODE& unit) { return unit.statusPhase; }

// Faces the direction and takes its step velocity (the next tile of a walk).
template <class Node>
void SetStepVelocity(Node& unit, int8_t direction) {
    unit.facing = static_cast<uint8_t>(direction);
    const int index = direction >= DIR_UP && direction <= DIR_RIGHT ? direction : 0;
    unit.vx = StepVelocityTable[index].vx;
    unit.vy = StepVelocityTable[index].vy;
}

// Moves the unit by its velocity; true when it has reached the centre of the next tile, which
// becomes its tile (x or y snapped to that centre). oldCol, oldRow get the tile it left.
template <class Node>
bool MoveAlongVelocity(Node& unit, double factor, uint32_t dt, int32_t& oldCol, int32_t& oldRow) {
    oldCol = unit.col;
    oldRow = unit.row;
    if (unit.vx == 0 && unit.vy == 0) return false;
    unit.x += unit.vx * factor * dt;
    unit.y += unit.vy * factor * dt;
    if (unit.vx < 0 && unit.col - 1 >= (unit.x - TILE_FOOT_X) / TILE_WIDTH) {
        unit.x = TileCentreX(--unit.col);
    } else if (unit.vx > 0 && unit.col + 1 <= (unit.x - TILE_FOOT_X) / TILE_WIDTH) {
        unit.x = TileCentreX(++unit.col);
    } else if (unit.vy < 0 && unit.row - 1 >= (unit.y - TILE_FOOT_Y) / TILE_HEIGHT) {
        unit.y = TileCentreY(--unit.row);
    } else if (unit.vy > 0 && unit.row + 1 <= (unit.y - TILE_FOOT_Y) / TILE_HEIGHT) {
        unit.y = TileCentreY(++unit.row);
    } else {
        return false;
    }
    return true;
}

// The walk cycle: when the frame has passed a whole number, the next cycle value. True when a
// step was taken (its sound is due).
template <class Node>
bool StepWalkCycle(Node& unit) {
    if (static_cast<int32_t>(unit.frame) - static_cast<int32_t>(unit.prevFrame) < 1) return false;
    if (unit.walkStep >= 4 || unit.walkStep < 0) unit.walkStep = 0;
    unit.frame = WalkFrameTable[unit.largeSprite != 0 ? 1 : 0][unit.walkStep];
    ++unit.walkStep;
    return true;
}

// One frame of a hit, guard or hit-then-counter reaction: the shake steps through
// HitShakeTable by the time since the reaction began, at most one step a frame. True when the
// table has ended (timer and step back at 0).
template <class Node>
bool StepHitShake(Node& unit, uint32_t dt, int32_t hitSound, int32_t guardAction) {
    unit.actionTimer += static_cast<int32_t>(dt);
    unit.frame = 0;
    if (unit.shakeStep < 0 || unit.shakeStep + 2 >= HIT_SHAKE_ENTRIES) unit.shakeStep = 0;
    if (unit.actionTimer <= HitShakeTable[unit.shakeStep]) return false;
    if (unit.shakeStep == 4) PlayUnitSound(unit.action == guardAction ? 18 : hitSound);
    const int32_t offset = HitShakeTable[++unit.shakeStep];
    switch (unit.shakeDir) {
    case DIR_UP: unit.y += offset; break;
    case DIR_DOWN: unit.y -= offset; break;
    case DIR_LEFT: unit.x += offset; break;
    default: unit.x -= offset; break;
    }
    if (HitShakeTable[++unit.shakeStep] != 0) return false;
    unit.actionTimer = 0;
    unit.shakeStep = 0;
    return true;
}

// Lifts (rising) or lowers a flyer by `step` pixels. True when the top height is passed
// (height becomes 40) or the ground reached (height 0).
template <class Node>
bool StepHeight(Node& unit, double step, bool rising) {
    if (rising) {
        unit.height += step;
        if (unit.height <= UNIT_TOP_HEIGHT) return false;
        unit.height = UNIT_TOP_HEIGHT;
    } else {
        unit.height -= step;
        if (unit.height >= 0) return false;
        unit.height = 0;
    }
    return true;
}

// Rising (up) or landing (down) at 0.1 pixels per ms, 0.3 while sped up; the frame loops 0..1.
// True when the top height is passed (rising, height becomes 40) or the ground reached
// (landing, height 0).
template <class Node>
bool StepLift(Node& unit, uint32_t dt, bool rising) {
    const bool done = StepHeight(unit, (UnitSpeedUpHeld() ? 0.3 : 0.1) * dt, rising);
    if (unit.frame >= 2) unit.frame = 0;
    return done;
}

// Struck by a spell: the unit stands in its first frame for 2 s, then goes idle.
template <class Node>
void StepSpellStruck(Node& unit, uint32_t dt) {
    unit.actionTimer += static_cast<int32_t>(dt);
    unit.frame = 0;
    if (unit.actionTimer > 2000) {
        unit.actionTimer = 0;
        unit.action = ACT_IDLE;
    }
}

// The status icon's animation: 0.007 frames per ms, a loop of 6 frames (4 for confusion).
template <class Node>
void StepStatusIcon(Node& unit, uint32_t dt) {
    double& frame = StatusIconFrame(unit);
    frame += 0.007 * dt;
    const double loop = unit.status == STATUS_CONFUSION ? 4 : 6;
    if (unit.status != STATUS_NONE && frame >= loop) frame = 0;
}

// The frame advance of the timed actions: at most 100 ms worth in one frame.
inline double CappedDelta(uint32_t dt) { return dt > 100 ? 100.0 : static_cast<double>(dt); }

inline uint8_t& SwingLanded(ENNODE& unit) { return unit.hitApplied; }
inline uint8_t& SwingLanded(PLNODE& unit) { return unit.swingDone; }
inline int32_t& SwingTotal(ENNODE& unit) { return unit.swingCount; }
inline int32_t& SwingTotal(PLNODE& unit) { return unit.hitCount; }
inline int32_t& SwingNumber(ENNODE& unit) { return unit.swingNo; }
inline int32_t& SwingNumber(PLNODE& unit) { return unit.hitIndex; }

// The end of a weapon swing (frame 8): the next swing, its variant rolled again, or the end of
// the attack. True when the attack is over (the caller ends the unit's turn).
template <class Node>
bool EndOfSwing(Node& unit) {
    unit.frame = 0;
    SwingLanded(unit) = 0;
    if (SwingTotal(unit) > SwingNumber(unit)) {
        ++SwingNumber(unit);
        if (unit.attackVariant == ATTACK_VARIANT_A && Rand() % 10 > 5) unit.attackVariant = ATTACK_VARIANT_B;
        if (unit.attackVariant == ATTACK_VARIANT_B && Rand() % 10 < 5) unit.attackVariant = ATTACK_VARIANT_A;
        return false;
    }
    return true;
}
