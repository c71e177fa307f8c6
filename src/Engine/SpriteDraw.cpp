// Drawing one frame of a sprite set onto the canvas, clipped to the screen, in a draw mode.
#include <cstdint>
#include <limits>

#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/PixelEffects.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"

namespace {

constexpr int64_t kScreenWidth = CANVAS_WIDTH;
constexpr int64_t kScreenHeight = CANVAS_HEIGHT;

// Rectangles are worked out in 64 bits: a malformed frame table may hold any 32-bit values.
struct Rect64 {
    int64_t left, top, right, bottom;
    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
};

bool Fits32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

bool ToPlat(const Rect64& r, PlatRect& out) {
    if (!Fits32(r.left) || !Fits32(r.top) || !Fits32(r.right) || !Fits32(r.bottom)) return false;
    out = {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
           static_cast<int32_t>(r.bottom)};
    return true;
}

// The software effects never clip: the block they touch must lie wholly inside its surface.
bool Inside(const Rect64& r, const VideoSurface* s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s->width &&
           r.bottom <= s->height;
}

// The screen test and one-edge clipping shared by DrawFrame and DrawFramePart; false when
// nothing is drawn. Only one edge per axis is clipped.
bool ClipToScreen(Rect64& dst, Rect64& src) {
    if (dst.right < 0 || dst.bottom < 0 || dst.left >= kScreenWidth || dst.top >= kScreenHeight) return false;
    if (dst.left < 0) {
        src.left -= dst.left;
        dst.left = 0;
    } else if (dst.right >= kScreenWidth) {
        src.right -= dst.right - kScreenWidth;
        dst.right = kScreenWidth;
    }
    if (dst.top < 0) {
        src.top -= dst.top;
        dst.top = 0;
    } else if (dst.bottom >= kScreenHeight) {
        src.bottom -= dst.bottom - kScreenHeight;
        dst.bottom = kScreenHeight;
    }
    return true;
}

// Blocks of the effects that take the destination's size from the destination rectangle
// (additive, brighten, masked translucency) and of those that take it from the source
// rectangle (screen blend, tint, flat shadow).
bool DestSizedBlockInside(const Rect64& dst, const Rect64& src, const VideoSurface* source) {
    const Rect64 read{src.left, src.top, src.left + dst.Width(), src.top + dst.Height()};
    return Inside(dst, lpBuffer) && Inside(read, source);
}

bool SourceSizedBlockInside(const Rect64& dst, const Rect64& src, const VideoSurface* source) {
    const Rect64 write{dst.left, dst.top, dst.left + src.Width(), dst.top + src.Height()};
    return Inside(write, lpBuffer) && Inside(src, source);
}

void StretchTo(const Rect64& dst, const Rect64& src, VideoSurface* source, bool keyed) {
    PlatRect d, s;
    if (ToPlat(dst, d) && ToPlat(src, s)) PlatBlt(lpBuffer, &d, source, &s, keyed);
}

// The draw modes both operations share. Mode 32's tint is passed in: DrawFramePart rolls one.
void DrawEffectMode(uint32_t mode, const Rect64& dst, const Rect64& src, VideoSurface* source, uint16_t tint,
                    bool testShadowEdges) {
    PlatRect d, s;
    if (!ToPlat(dst, d) || !ToPlat(src, s)) return;
    switch (mode) {
    case DRAW_ADDITIVE:
        if (DestSizedBlockInside(dst, src, source)) AdditiveBlt(d, s, source);
        break;
    case DRAW_BRIGHTEN:
        if (DestSizedBlockInside(dst, src, source)) BrightenBlt(d, s, source, lpBuffer);
        break;
    case DRAW_SCREEN:
        if (SourceSizedBlockInside(dst, src, source)) ScreenBlendBlt(source, lpBuffer, d.left, d.top, s);
        break;
    case DRAW_BEHIND_STAGE: {
        // Drawn into the stage picture, which the effect clips to; only the source is checked.
        const Rect64 read{src.left, src.top, src.left + dst.Width(), src.top + dst.Height()};
        if (Inside(read, source)) MaskedTranslucentBltToStage(d, s, source);
        break;
    }
    case DRAW_TRANSLUCENT:
        if (DestSizedBlockInside(dst, src, source)) MaskedTranslucentBlt(d, s, source);
        break;
    case DRAW_TINT:
        if (SourceSizedBlockInside(dst, src, source)) TintBlt(lpBuffer, d.left, d.top, source, &s, 0, tint, 1);
        break;
    case DRAW_SHADOW:
        // A shadow touching an edge at 0 vanishes (the left and top screen edges, in practice).
        if (testShadowEdges && (d.left == 0 || d.top == 0 || d.right == 0 || d.bottom == 0)) break;
        if (SourceSizedBlockInside(dst, src, source)) FlatShadowBlt(lpBuffer, d.left, d.top, source, s);
        break;
    default: break;
    }
}

}  // namespace

int32_t Surface::DrawFrame(uint32_t mode, int32_t x, int32_t y, uint32_t frame) {
    if (surface == nullptr || lpBuffer == nullptr) return 0;
    RestoreIfLost();
    const SpriteFrame* f = Frame(frame);
    if (f == nullptr) return 0;

    Rect64 src{f->srcX, f->srcY, int64_t{f->srcX} + f->width, int64_t{f->srcY} + f->height};
    const int64_t left = int64_t{x} - f->offX;
    const int64_t top = int64_t{y} - f->offY;
    Rect64 dst{left, top, left + f->width, top + f->height};
    if (!ClipToScreen(dst, src)) return 0;

    switch (mode) {
    case DRAW_PLAIN: StretchTo(dst, src, surface, colorKey != 0); break;
    case DRAW_KEYED: StretchTo(dst, src, surface, true); break;
    case DRAW_DOUBLE:
        StretchTo({dst.left * 2, dst.top * 2, dst.right * 2, dst.bottom * 2}, src, surface, true);
        break;
    case DRAW_ENLARGED: StretchTo({dst.left - 3, dst.top - 4, dst.right + 1, dst.bottom}, src, surface, true); break;
    default: DrawEffectMode(mode, dst, src, surface, 13, true); break;
    }
    return 0;
}

int32_t Surface::DrawFramePart(uint32_t mode, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, uint32_t frame) {
    if (surface == nullptr || lpBuffer == nullptr) return 0;
    RestoreIfLost();
    const SpriteFrame* f = Frame(frame);
    if (f == nullptr) return 0;

    // left and top move the source rectangle, right and bottom grow it; the destination
    // keeps the frame's own size.
    const int64_t srcLeft = int64_t{f->srcX} + left;
    const int64_t srcTop = int64_t{f->srcY} + top;
    Rect64 src{srcLeft, srcTop, srcLeft + f->width + right, srcTop + f->height + bottom};
    const int64_t dstLeft = int64_t{x} - f->offX;
    const int64_t dstTop = int64_t{y} - f->offY;
    Rect64 dst{dstLeft, dstTop, dstLeft + f->width, dstTop + f->height};
    if (!ClipToScreen(dst, src)) return 0;

    switch (mode) {
    case DRAW_PLAIN: {
        PlatRect s;
        if (ToPlat(src, s))
            PlatBltFast(lpBuffer, static_cast<int32_t>(dst.left), static_cast<int32_t>(dst.top), surface, &s,
                        colorKey != 0);
        break;
    }
    case DRAW_KEYED: StretchTo(dst, src, surface, true); break;
    case DRAW_DOUBLE:
    case DRAW_ENLARGED: break;
    case DRAW_TINT: DrawEffectMode(mode, dst, src, surface, static_cast<uint16_t>(Rand() % 65000), false); break;
    default: DrawEffectMode(mode, dst, src, surface, 13, false); break;
    }
    return 0;
}
