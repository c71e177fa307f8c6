/*
 * Collects the sprite requests of a frame and draws them in depth order. Requests become nodes of
 * a circular list whose sentinel is gDrawQueue; FlushDrawQueue repeatedly takes the smallest key,
 * draws it and frees the node, leaving the list empty. CreateDrawQueue must run first, since
 * requests made without a queue are dropped.
 */
#include "Stage/DrawQueue.h"

#include "BattleUI/BattleMenu.h"
#include "Engine/CircularList.h"
#include "Engine/FrameClock.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Stage/StageScene.h"

DRAWNODE* gDrawQueue = nullptr;
uint32_t gDrawQueueCount = 0;

namespace {

// New requests go directly behind the sentinel, so a walk meets the newest first.
void Enqueue(int16_t mode, int32_t depth, int32_t x, int32_t y, const int32_t adjust[4], uint32_t frame,
             Surface* surface) {
    if (gDrawQueue == nullptr) return;
    ++gDrawQueueCount;
    auto* node = new DRAWNODE{};
    // Keys are unsigned; the added 200 keeps depths down to -200 in order. Depth -50 becomes 150,
    // while -201 would wrap to a huge key and be drawn last.
    node->key = static_cast<uint32_t>(depth) + 200u;
    for (int i = 0; i < 4; ++i) node->adjust[i] = adjust[i];
    node->mode = mode;
    node->x = x;
    node->y = y;
    node->frame = frame;
    // Only the pointer is stored, so the surface must stay alive until the flush.
    node->surface = surface;
    ListLinkFirst(gDrawQueue, node);
}

void Unlink(DRAWNODE* node) {
    ListUnlink(node);
    delete node;
}

void AnimateTranslucency() {
    // Alpha swings between 20 and 130. At 0.1 per ms each way takes 1100 ms, and clamping at the
    // ends keeps a long frame from overshooting.
    gTranslucentAlpha += static_cast<double>(gFrameDelta) * gTranslucentRate;
    if (gTranslucentAlpha > 130) {
        gTranslucentAlpha = 130;
        gTranslucentRate = -0.1;
    } else if (gTranslucentAlpha < 20) {
        gTranslucentAlpha = 20;
        gTranslucentRate = 0.1;
    }
}

}  // namespace

// Any earlier queue is destroyed first, so calling this again leaks nothing.
void CreateDrawQueue() {
    DestroyDrawQueue();
    gDrawQueue = new DRAWNODE{};
    ListInit(gDrawQueue);
    gDrawQueueCount = 0;
}

void DestroyDrawQueue() {
    if (gDrawQueue == nullptr) return;
    while (gDrawQueue->next != gDrawQueue) Unlink(gDrawQueue->next);
    delete gDrawQueue;
    gDrawQueue = nullptr;
    gDrawQueueCount = 0;
}

// Four zero adjustments mean the whole frame, so QueueDrawPart with all zeros draws the same way.
void QueueDraw(int16_t mode, int32_t depth, int32_t x, int32_t y, uint32_t frame, Surface* surface) {
    const int32_t none[4] = {0, 0, 0, 0};
    Enqueue(mode, depth, x, y, none, frame, surface);
}

void QueueDrawPart(int16_t mode, int32_t depth, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, uint32_t frame, Surface* surface) {
    const int32_t adjust[4] = {left, top, right, bottom};
    Enqueue(mode, depth, x, y, adjust, frame, surface);
}

void FlushDrawQueue() {
    // Runs before the null test, so the translucency keeps pulsing even without a queue.
    AnimateTranslucency();
    if (gDrawQueue == nullptr) return;
    // A full walk per request: the smallest key first, the first met among equal keys.
    while (gDrawQueue->next != gDrawQueue) {
        DRAWNODE* best = gDrawQueue->next;
        for (DRAWNODE* node = best->next; node != gDrawQueue; node = node->next) {
            // The strict comparison keeps the first node met, which is the newest. Among equal
            // depths the latest request is therefore drawn first and earlier ones cover it.
            if (node->key < best->key) best = node;
        }
        // The spell freeze shows only the spell's own sprites over the still picture.
        const bool dropped = gBattleCommand == BCMD_SPELL_FREEZE && best->mode != 1 && best->mode != 4;
        if (!dropped && best->surface != nullptr) {
            // Widening through int32_t keeps the sign, so a mode of -1 becomes 0xFFFFFFFF and not
            // 0xFFFF.
            const uint32_t mode = static_cast<uint32_t>(static_cast<int32_t>(best->mode));
            const int32_t* a = best->adjust;
            if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) {
                best->surface->DrawFrame(mode, best->x, best->y, best->frame);
            } else {
                best->surface->DrawFramePart(mode, best->x, best->y, a[0], a[1], a[2], a[3], best->frame);
            }
        }
        Unlink(best);
    }
    gDrawQueueCount = 0;
}
