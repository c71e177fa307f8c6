// The two drawing passes of the battle effects: corpses into the draw queue before the units,
// and every other kind after the flush, queued for the next frame's flush or drawn straight on
// the canvas (numbers, miss and ok marks, snow).
#include <algorithm>
#include <cstring>

#include "BattleUI/BattleEffectTables.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleEffectsInternal.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageDefTable.h"
#include "Units/CombatAccess.h"

namespace {

constexpr int32_t SCREEN_W = 640;
constexpr int32_t SCREEN_H = 480;
constexpr int32_t SNOW_CELL = 5;
constexpr int32_t NUMBER_STEPS = 12;  // animation steps of a digit, 0..11

int32_t Whole(double v) { return combat::Trunc(v); }

bool HasFrame(const Surface* set, int64_t frame) {
    return set != nullptr && frame >= 0 && frame < static_cast<int64_t>(set->GetFrameCount());
}

bool BoxOnScreen(int32_t left, int32_t top, int32_t width, int32_t height) {
    return left < SCREEN_W && left + width > 0 && top < SCREEN_H && top + height > 0;
}

// Where frame f of a set lands for a map point: the screen point that the frame's own offsets
// place it by, and its box.
struct Placement {
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// False when the frame is not in the set or its box misses the screen.
bool Place(const Surface* set, int64_t f, double x, double y, Placement& at) {
    if (!HasFrame(set, f)) return false;
    const int32_t offX = set->GetFrameOffsetX(f);
    const int32_t offY = set->GetFrameOffsetY(f);
    const int32_t left = Whole(x - offX - EffectCameraX());
    const int32_t top = Whole(y - offY - EffectCameraY());
    const int32_t width = set->GetFrameWidth(f);
    const int32_t height = set->GetFrameHeight(f);
    if (!BoxOnScreen(left, top, width, height)) return false;
    at = {left + offX, top + offY, left + width, top + height};
    return true;
}

// Queues frame f at the node's screen point moved by dy, at depth sy + depthOffset.
void QueueAt(Surface* set, int64_t f, const EFFECTNODE& node, int16_t mode, int32_t depthOffset, int32_t dy = 0) {
    Placement at;
    if (!Place(set, f, node.x, node.y, at)) return;
    QueueDraw(mode, at.sy + depthOffset, at.sx, at.sy + dy, static_cast<uint32_t>(f), set);
}

// Draws frame f straight onto the canvas where frame 0 of the set would stand.
void DrawMark(Surface* set, int64_t f, const EFFECTNODE& node) {
    Placement at;
    if (!Place(set, 0, node.x, node.y, at) || !HasFrame(set, f)) return;
    set->DrawFrame(DRAW_PLAIN, at.sx, at.sy, static_cast<uint32_t>(f));
}

}  // namespace

void BattleEffects::DrawCorpses() {
    const StageDef* stage = FindStageDef(gStage);
    const int16_t mode = stage != nullptr && stage->hasBackMap == 1 ? DRAW_TRANSLUCENT : DRAW_PLAIN;
    for (const EFFECTNODE* node : effects) {
        if (node->kind != FX_CORPSE) continue;
        const int64_t f = Whole(node->timer);
        if (!HasFrame(corpseSet, f)) continue;
        // The box is taken at the point itself, without the frame's offsets.
        const int32_t sx = Whole(node->x - EffectCameraX());
        const int32_t sy = Whole(node->y - EffectCameraY());
        if (!BoxOnScreen(sx, sy, corpseSet->GetFrameWidth(f), corpseSet->GetFrameHeight(f))) continue;
        QueueDraw(mode, sy - 100, sx, sy, static_cast<uint32_t>(f), corpseSet);
    }
}

void BattleEffects::Draw() {
    // Last frame's requests have been flushed by now: the sets they named can go.
    for (Surface* set : retiredSets_) delete set;
    retiredSets_.clear();

    for (EFFECTNODE* node : effects) {
        const int kind = node->kind;
        const int32_t t = Whole(node->timer);
        if (IsHitKind(kind)) {
            DrawHit(*node);
        } else if (IsProjectileKind(kind)) {
            DrawProjectile(*node);
        } else if (IsStatusUpKind(kind)) {
            QueueAt(statusUpSet, (kind - FX_STATUS_UP) * 20 + std::min(t, 19), *node, DRAW_PLAIN, 10);
        } else if (IsElementKind(kind)) {
            QueueAt(dieSet, ElementFlashBase[kind - FX_ELEMENT] + t, *node, DRAW_PLAIN, 300);
        } else if (IsBurstKind(kind)) {
            QueueAt(burstSet, t, *node, kind == 66 ? DRAW_SCREEN : DRAW_ADDITIVE, 300);
        } else {
            switch (kind) {
            case FX_NUMBER: DrawNumber(*node); break;
            case FX_SNOW: DrawSnow(*node); break;
            case FX_DEATH: QueueAt(dieSet, 5 + int64_t{t}, *node, DRAW_ADDITIVE, 300); break;
            case FX_PUFF: QueueAt(dieSet, t, *node, DRAW_PLAIN, 300); break;
            case FX_SPARKLE: QueueAt(starSet, t, *node, DRAW_ADDITIVE, 10, -14); break;
            case FX_MISS: DrawMark(okMissSet, std::min(t, 11), *node); break;
            case FX_OK: DrawMark(okMissSet, 12 + std::min(t, 11), *node); break;
            case FX_CAST: QueueAt(castSet, t, *node, DRAW_ADDITIVE, 300); break;
            case FX_PILLAR: QueueAt(pillarSet, t, *node, DRAW_TINT, 50); break;
            default: break;  // corpses draw in their own pass; the other kinds show nothing
            }
        }
    }
}

// A spark beside the struck point on the attacker's side; a facing outside 1..4 shows nothing.
void BattleEffects::DrawHit(const EFFECTNODE& node) {
    const int32_t facing = node.value;
    if (facing < 1 || facing > 4) return;
    const HitStrip& strip = HitStripTable[node.kind];
    const int64_t f =
        int64_t{strip.first} + (strip.perFacing != 0 ? (facing - 1) * strip.frames : 0) + Whole(node.timer);
    Placement at;
    if (!Place(hitSet, f, node.x, node.y, at)) return;
    struct Spot {
        int32_t dx, dy, depth;
    };
    static constexpr Spot kSpots[4] = {{0, -60, -10}, {0, 8, 10}, {-44, -20, 0}, {44, -20, 0}};
    const Spot& spot = kSpots[facing - 1];
    QueueDraw(DRAW_SCREEN, at.sy + spot.depth, at.sx + spot.dx, at.sy + spot.dy, static_cast<uint32_t>(f), hitSet);
}

// The arrow or bolt and three fading copies where it was drawn 3, 6 and 9 draws ago. Only a
// visible projectile records its trail; copies are queued once the trail holds them.
void BattleEffects::DrawProjectile(EFFECTNODE& node) {
    const int32_t t = Whole(node.timer);
    const int64_t f = node.kind == FX_BOLT ? 32 + int64_t{t} : t + (node.volley == 1 ? 16 : 0);
    Placement at;
    if (!Place(arrowTrailSet, f, node.x, node.y, at)) return;
    for (int i = 15; i > 0; --i) {
        node.trailRect[i] = node.trailRect[i - 1];
        node.trailFrame[i] = node.trailFrame[i - 1];
    }
    node.trailRect[0] = {at.sx, at.sy, at.right, at.bottom};
    node.trailFrame[0] = static_cast<int32_t>(f);
    node.trailCount = std::min(node.trailCount + 1, 16);

    struct Copy {
        int entry;
        int16_t mode;
    };
    static constexpr Copy kCopies[4] = {{0, DRAW_PLAIN}, {3, DRAW_TINT}, {6, DRAW_SCREEN}, {9, DRAW_TINT}};
    for (const Copy& copy : kCopies) {
        if (copy.entry >= node.trailCount) break;
        const PlatRect& r = node.trailRect[copy.entry];
        QueueDraw(copy.mode, r.top + 20, r.left, r.top, static_cast<uint32_t>(node.trailFrame[copy.entry]),
                  arrowTrailSet);
    }
}

// The digits stand 11 px apart; each later digit runs two steps ahead, and all stop at the last step.
void BattleEffects::DrawNumber(const EFFECTNODE& node) {
    const int32_t n = static_cast<int32_t>(strnlen(node.digits, sizeof node.digits));
    if (n == 0 || !HasFrame(numberSet, 0)) return;
    const int32_t a = std::min(Whole(node.timer), NUMBER_STEPS - 1);
    const int32_t offX = numberSet->GetFrameOffsetX(0);
    const int32_t offY = numberSet->GetFrameOffsetY(0);
    const int32_t left = Whole(node.x - EffectCameraX()) - (n - 1) * offX;
    const int32_t top = Whole(node.y - offY - EffectCameraY());
    if (!BoxOnScreen(left, top, n * numberSet->GetFrameWidth(0), numberSet->GetFrameHeight(0))) return;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t d = node.digits[k] - '0';
        const int32_t step = std::min(a + 2 * k, NUMBER_STEPS - 1);
        numberSet->DrawFrame(DRAW_PLAIN, left + 11 * k, top + offY - 14,
                             static_cast<uint32_t>(d * 36 + node.value * 12 + step));
    }
}

// A 5x5 cell of the snow picture, cut to the screen at its edges.
void BattleEffects::DrawSnow(const EFFECTNODE& node) {
    if (snowPicture == nullptr || snowPicture->GetSurface() == nullptr) return;
    const int32_t sx = Whole(node.x - EffectCameraX());
    const int32_t sy = Whole(node.y - EffectCameraY());
    if (!BoxOnScreen(sx, sy, SNOW_CELL, SNOW_CELL)) return;
    const int32_t cell = Whole(node.timer);
    PlatRect src = {SNOW_CELL * cell, 0, SNOW_CELL * cell + SNOW_CELL, SNOW_CELL};
    if (sx < 0) src.left -= sx;
    if (sy < 0) src.top -= sy;
    if (sx + SNOW_CELL > SCREEN_W) src.right -= sx + SNOW_CELL - SCREEN_W;
    if (sy + SNOW_CELL > SCREEN_H) src.bottom -= sy + SNOW_CELL - SCREEN_H;
    snowPicture->DrawRect(std::max(sx, 0), std::max(sy, 0), src, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
}
