// The animated details painted over the live stage picture: phases, strip and grid cells,
// queued sprite frames, the sparkles of pictures 6 and 41 and picture 57's random restarts.
#include "Stage/BgAnimation.h"

#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/PixelEffects.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/BgAniTable.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"

int32_t gBgAniCamX = 0;
int32_t gBgAniCamY = 0;
double gBgAniPhaseB = 0;
double gBgAniPhaseC = 0;
double gBgAniPhaseD = 0;
double gBgAniWait = 0;
BgAniJitter gBgAniJitter[4] = {};

// Clears only the globals; the main phase belongs to the StageMap and is untouched.
void ResetBgAnimationState() {
    gBgAniCamX = gBgAniCamY = 0;
    gBgAniPhaseB = gBgAniPhaseC = gBgAniPhaseD = 0;
    gBgAniWait = 0;
    for (BgAniJitter& j : gBgAniJitter) j = {};
}

namespace {

// Must match the frame count of the sparkle pictures in the table, as the first sparkle wraps at
// that count and the others wrap here.
constexpr int32_t kSparkleFrames = 12;
constexpr int32_t kHoldFrame = 10;          // picture 57 waits on the cell after its ten
constexpr double kWaitPerMs = 0.001;
constexpr int32_t kRestartOdds = 50;
constexpr int32_t kQueueDepth = 500;

// Called only when a sparkle's phase wraps, so it keeps its place through one run of its strip and
// then jumps.
void NewJitter(int32_t sparkle, const BgAniSparkle& s) {
    gBgAniJitter[sparkle].x = Rand() % s.rangeX;
    gBgAniJitter[sparkle].y = Rand() % s.rangeY;
}

// Index 0 yields null because the first sparkle runs on the main phase; callers must pass 1 to 3.
double* OwnPhase(int32_t sparkle) {
    static double* const phases[] = {nullptr, &gBgAniPhaseB, &gBgAniPhaseC, &gBgAniPhaseD};
    return phases[sparkle];
}

// Advances a sparkle's own phase and draws its new jitter at the wrap.
double AdvanceOwnPhase(int32_t sparkle, const BgAniSparkle& s) {
    double& phase = *OwnPhase(sparkle);
    // Frame time in ms times frames per ms: 20 ms at 0.012 adds 0.24, taking 11.9 to 12.14, which
    // becomes 0.14 or 0 depending on subtractWrap.
    phase += static_cast<double>(gFrameDelta) * s.rate;
    if (phase >= kSparkleFrames) {
        // One subtraction only: after a long frame the phase can stay past the strip.
        phase = s.subtractWrap ? phase - kSparkleFrames : 0.0;
        NewJitter(sparkle, s);
    }
    return phase;
}

// The main phase's step; the excess over the frame count is dropped.
void AdvanceMainPhase(const BgAniPictureDef& def, double& phase) {
    phase += static_cast<double>(gFrameDelta) * def.rate;
    if (phase < def.frames) return;
    if (def.kind == BgAniKind::HoldRestart) {
        // The hold value equals picture 57's frame count, so the next frame passes the wrap test
        // again and returns here until a restart is drawn.
        phase = kHoldFrame;
        gBgAniWait += static_cast<double>(gFrameDelta) * kWaitPerMs;
        const int32_t r = Rand() % kRestartOdds;
        // The wait grows by 1 per second and the draw is repeated each frame, so a restart becomes
        // likelier with time. At 2.5 the remainders 0, 1 and 2 of the fifty restart the strip.
        if (r < gBgAniWait) {
            gBgAniWait = 0;
            phase = 0;
        }
        return;
    }
    phase = 0;
    if (def.kind == BgAniKind::Sparkles) NewJitter(0, def.sparkles[0]);
}

// The culled, clipped blit of one cell; a source outside the picture draws nothing.
void BlitCell(const BgAniPictureDef& def, VideoSurface* source, PlatRect src, PlatRect dst) {
    // Culling comes first, so the clipping below deals only with cells that overlap the canvas.
    if (dst.left >= CANVAS_WIDTH || dst.right <= 0 || dst.top >= CANVAS_HEIGHT || dst.bottom <= 0) return;
    if (dst.left < 0) {
        // The source edge moves by the same amount as the target edge, so the cell is cut and not
        // scaled: a left of -12 skips the first 12 source columns.
        src.left -= dst.left;
        dst.left = 0;
    } else if (dst.right > CANVAS_WIDTH) {
        src.right -= dst.right - CANVAS_WIDTH;
        dst.right = CANVAS_WIDTH;
    }
    if (dst.top < 0) {
        src.top -= dst.top;
        dst.top = 0;
    } else if (dst.bottom > CANVAS_HEIGHT) {
        src.bottom -= dst.bottom - CANVAS_HEIGHT;
        dst.bottom = CANVAS_HEIGHT;
    }
    // Tested after clipping, so only the part that would really be copied has to lie inside the
    // picture.
    if (source == nullptr || src.left < 0 || src.top < 0 || src.right > source->width ||
        src.bottom > source->height)
        return;
    switch (def.draw) {
    case BgAniDraw::Additive:
        AdditiveBlt(dst, src, source);
        break;
    case BgAniDraw::Keyed:
    case BgAniDraw::Opaque:
        PlatBlt(lpBuffer, &dst, source, &src, def.draw == BgAniDraw::Keyed);
        break;
    // Not reached from DrawBgAnimation, which hands queued spots to the draw queue before it gets
    // to the blit.
    case BgAniDraw::Queued:
        break;
    }
}

}  // namespace

const BgAniPictureDef* FindBgAniPicture(int32_t key) {
    if (key < 1 || key > BGANI_PICTURE_MAX) return nullptr;
    for (const BgAniPictureDef& def : BgAniPictureTable) {
        if (def.picture == key) return &def;
    }
    return nullptr;
}

// Advances the main phase once, then derives each spot's frame and position from it. Each call
// adds the frame time again, so a second call in one frame would run the animation at double
// speed.
void StageMap::DrawBgAnimation() {
    gBgAniCamX = static_cast<int32_t>(cameraX);
    gBgAniCamY = static_cast<int32_t>(cameraY);
    const BgAniPictureDef* def = FindBgAniPicture(bgAniKey);
    if (def == nullptr) return;
    AdvanceMainPhase(*def, bgAniPhase);

    // A missing animation file draws nothing; the phases still run.
    VideoSurface* source = bgAniPicture != nullptr ? bgAniPicture->GetSurface() : nullptr;
    int32_t sparkle = 0;
    for (int32_t i = 0; i < def->spotCount; ++i) {
        const BgAniSpot& spot = def->spots[i];
        double s = bgAniPhase;
        int32_t mapX = spot.mapX;
        int32_t mapY = spot.mapY;
        if (def->kind == BgAniKind::Sparkles) {
            // The phase advances before the jitter is read, so a sparkle that wraps appears at its
            // new place with the restarted strip.
            if (spot.offset == BGANI_OWN_PHASE) s = AdvanceOwnPhase(sparkle, def->sparkles[sparkle]);
            mapX += gBgAniJitter[sparkle].x;
            mapY += gBgAniJitter[sparkle].y;
            ++sparkle;
        } else if (spot.offset > 0) {
            // Picture 30's second spot has its own wrap of 7: main phase 8.2 plus 1 is 9.2, less 7
            // is 2.2, so frame 2. Over one main cycle it shows frames 1 to 6, then 0 to 3, and
            // starts at 1 again.
            const int32_t wrap = spot.wrap != 0 ? spot.wrap : def->frames;
            s += spot.offset;
            if (s >= wrap) s -= wrap;
        }
        const int32_t f = static_cast<int32_t>(s);

        if (def->draw == BgAniDraw::Queued) {
            if (source != nullptr)
                QueueDraw(spot.mode, kQueueDepth, mapX - gBgAniCamX, mapY - gBgAniCamY,
                          static_cast<uint32_t>(spot.frameBase + f), bgAniPicture);
            continue;
        }
        int32_t cellX = spot.cellX + f * spot.w;
        int32_t cellY = spot.cellY;
        if (spot.gridColumns != 0) {
            cellX = spot.cellX + spot.w * (f % spot.gridColumns);
            cellY = spot.cellY + spot.h * (f / spot.gridColumns);
        }
        const PlatRect src = {cellX, cellY, cellX + spot.w, cellY + spot.h};
        const PlatRect dst = {mapX - gBgAniCamX, mapY - gBgAniCamY, mapX - gBgAniCamX + spot.w,
                              mapY - gBgAniCamY + spot.h};
        BlitCell(*def, source, src, dst);
    }
}
