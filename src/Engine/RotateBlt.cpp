/*
 * Draws a turned and scaled picture by scanning a quad's outline into two edge tables and then
 * filling it row by row. RotateBlt locks both surfaces, places four corners round the centre and
 * passes them to MapQuad. MapQuad sends each edge through ScanEdge into gEdgeLeft or gEdgeRight,
 * then steps the texture coordinates between the two entries of each row. The tables are shared by
 * all calls and keep old rows until overwritten, so the scan must come before the fill.
 */
#include "Engine/RotateBlt.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Engine/Display.h"

EdgeRow* gEdgeLeft = nullptr;
EdgeRow* gEdgeRight = nullptr;
int32_t gEdgeRows = 0;
const PlatRect gQuadClip{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

namespace {

constexpr int64_t kOne = 65536;  // 1.0 in 16.16

// The tables grow to the clip rectangle's rows once and are kept; false when they cannot be made.
bool EnsureEdgeTables() {
    if (gEdgeRows >= gQuadClip.bottom && gEdgeLeft != nullptr && gEdgeRight != nullptr) return true;
    delete[] gEdgeLeft;
    delete[] gEdgeRight;
    gEdgeLeft = new (std::nothrow) EdgeRow[gQuadClip.bottom]();
    gEdgeRight = new (std::nothrow) EdgeRow[gQuadClip.bottom]();
    // One allocation can succeed while the other fails, so both are dropped and the row count
    // returns to 0, which makes the next call try again.
    if (gEdgeLeft == nullptr || gEdgeRight == nullptr) {
        delete[] gEdgeLeft;
        delete[] gEdgeRight;
        gEdgeLeft = gEdgeRight = nullptr;
        gEdgeRows = 0;
        return false;
    }
    gEdgeRows = gQuadClip.bottom;
    return true;
}

// Texture start and step per row of one edge, as the right scanner (first corner to
// second) or the left one (second corner to first) walks it.
struct EdgeWalk {
    int64_t u, v, du, dv;
};

// Edge 1 runs along the texture's top from corner 0 to corner 1, and 2 to 4 follow round the
// outline. The left scanner starts at the edge's second corner, so edge 1 steps u from 0 to w on
// the right but from w to 0 on the left.
EdgeWalk WalkOf(bool right, uint8_t edge, int64_t w, int64_t h, int64_t n) {
    const int64_t W = w * kOne, H = h * kOne;
    if (right) {
        switch (edge) {
        case 1: return {0, 0, W / n, 0};
        case 2: return {W, 0, 0, H / n};
        case 3: return {W, H, -W / n, 0};
        case 4: return {0, H, 0, -H / n};
        default: return {0, 0, 0, 0};
        }
    }
    switch (edge) {
    case 1: return {W, 0, -W / n, 0};
    case 2: return {W, H, 0, -H / n};
    case 3: return {0, H, W / n, 0};
    case 4: return {0, 0, 0, H / n};
    default: return {0, 0, 0, 0};
    }
}

// Stores rows y1 .. y1 + n of the edge (those inside the clip rectangle). The values are
// worked out in 64 bits; for edges inside the screen they equal the 32-bit running sums.
void ScanEdge(bool right, int32_t x1, int32_t x2, int32_t y1, int32_t dy, uint8_t edge, int32_t w, int32_t h) {
    if (!EnsureEdgeTables()) return;
    EdgeRow* table = right ? gEdgeRight : gEdgeLeft;
    // Taking at least one step keeps the divisions valid. With x1 = 0, x2 = 20 and dy = 9, n is 10
    // and dx is 2.0: row y1 + 5 gets column 10, and 20 is reached one row below the lower corner.
    const int64_t n = std::max<int64_t>(int64_t{dy} + 1, 1);
    const int64_t dx = ((int64_t{x2} - x1) * kOne) / n;
    const EdgeWalk walk = WalkOf(right, edge, w, h, n);
    // An edge starting above the clip keeps its true corner and starts i later: y1 = -5 begins at
    // i = 5, with the values an unclipped edge would have.
    const int64_t first = std::max<int64_t>(0, int64_t{gQuadClip.top} - y1);
    const int64_t last = std::min<int64_t>(n, int64_t{std::min(gQuadClip.bottom, gEdgeRows)} - 1 - y1);
    for (int64_t i = first; i <= last; ++i) {
        EdgeRow& row = table[y1 + i];
        row.x = static_cast<int32_t>(int64_t{x1} * kOne + i * dx);
        row.u = static_cast<int32_t>(walk.u + i * walk.du);
        row.v = static_cast<int32_t>(walk.v + i * walk.dv);
    }
}

// Corners far outside any surface are held where 16.16 columns fit in 32 bits.
constexpr double kCornerLimit = 32767;

// The offset is limited before the cast, because converting an out-of-range double is undefined.
// The largest column, 32767 x 65536 = 2147418112, still fits in 32 bits.
int32_t Corner(int32_t centre, double offset) {
    const double clamped = std::clamp(std::trunc(offset), -kCornerLimit, kCornerLimit);
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{centre} + static_cast<int64_t>(clamped),
                                                    -static_cast<int64_t>(kCornerLimit),
                                                    static_cast<int64_t>(kCornerLimit)));
}

}  // namespace

void ScanEdgeRight(int32_t x1, int32_t x2, int32_t y1, int32_t dy, uint8_t edge, int32_t w, int32_t h) {
    ScanEdge(true, x1, x2, y1, dy, edge, w, h);
}

void ScanEdgeLeft(int32_t x1, int32_t x2, int32_t y1, int32_t dy, uint8_t edge, int32_t w, int32_t h) {
    ScanEdge(false, x1, x2, y1, dy, edge, w, h);
}

void MapQuad(const SurfaceDesc& src, const SurfaceDesc& dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2, int32_t x3, int32_t y3, const PlatRect* rect) {
    if (rect == nullptr || !EnsureEdgeTables()) return;
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    // The texture must lie in the source; nothing is written outside the destination.
    if (w <= 0 || h <= 0 || !BlockInside(src, rect->left, rect->top, w, h) || dst.bits == nullptr) return;
    const int32_t clipLeft = gQuadClip.left, clipTop = gQuadClip.top;
    const int32_t clipRight = std::min(gQuadClip.right, dst.width);
    const int32_t clipBottom = std::min({gQuadClip.bottom, dst.height, gEdgeRows});

    int32_t minY = std::min({y0, y1, y2, y3});
    int32_t maxY = std::max({y0, y1, y2, y3});
    if (minY >= maxY || maxY < clipTop || minY >= clipBottom) return;
    minY = std::max(minY, clipTop);
    maxY = std::min(maxY, clipBottom);
    if (maxY - minY < 1) return;

    const int32_t xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
    // With the corners clockwise on the screen, edges going down or level bound the right side and
    // edges going up the left. A closed outline does both, so each row to be filled gets fresh
    // entries in both tables. Where edges share a row, the later one overwrites the earlier.
    for (int e = 0; e < 4; ++e) {
        const int32_t xa = xs[e], ya = ys[e], xb = xs[(e + 1) % 4], yb = ys[(e + 1) % 4];
        const uint8_t edge = static_cast<uint8_t>(e + 1);
        if (yb < ya)
            ScanEdgeLeft(xb, xa, yb, ya - yb, edge, w, h);
        else
            ScanEdgeRight(xa, xb, ya, yb - ya, edge, w, h);
    }

    const int64_t uMin = int64_t{rect->left}, uMax = int64_t{rect->right} - 1;
    const int64_t vMin = int64_t{rect->top}, vMax = int64_t{rect->bottom} - 1;
    for (int32_t y = minY; y <= maxY && y < clipBottom; ++y) {
        const EdgeRow& l = gEdgeLeft[y];
        const EdgeRow& r = gEdgeRight[y];
        int64_t xl = l.x >> 16, xr = r.x >> 16;
        // The steps come from the whole span, before clipping. A span from -5 to 15 has n = 20,
        // and clipping it at 0 advances u and v by five steps.
        const int64_t n = std::max<int64_t>(xr - xl, 1);
        const int64_t du = (int64_t{r.u} - l.u) / n, dv = (int64_t{r.v} - l.v) / n;
        int64_t u = l.u, v = l.v;
        if (xl < clipLeft) {
            u += du * (clipLeft - xl);
            v += dv * (clipLeft - xl);
            xl = clipLeft;
        }
        if (xr > clipRight) xr = clipRight;
        u += rect->left * kOne;
        v += rect->top * kOne;
        // u and v step before each load, so the span ends one column short: columns 10 to 20 give
        // 9 pixels, 10 to 18. An empty or reversed span draws nothing.
        const int64_t count = xr - xl - 1;
        if (count <= 0) continue;
        uint8_t* d = PixelAt(dst, static_cast<int32_t>(xl), y);
        // The samples run on a line: when its two ends lie in the rectangle, all do.
        const int64_t uFirst = u + du, uLast = u + du * count, vFirst = v + dv, vLast = v + dv * count;
        const bool inside = (std::min(uFirst, uLast) >> 16) >= uMin && (std::max(uFirst, uLast) >> 16) <= uMax &&
                            (std::min(vFirst, vLast) >> 16) >= vMin && (std::max(vFirst, vLast) >> 16) <= vMax;
        if (inside) {
            const uint8_t* base = src.bits;
            const intptr_t pitch = src.pitch;
            for (int64_t k = 0; k < count; ++k, d += 2) {
                u += du;
                v += dv;
                StorePixel(d, LoadPixel(base + (v >> 16) * pitch + (u >> 16) * 2));
            }
            continue;
        }
        for (int64_t k = 0; k < count; ++k, d += 2) {
            u += du;
            v += dv;
            // Coordinates on the texture's right and bottom edges stay on its last column and row.
            const int32_t column = static_cast<int32_t>(std::clamp(u >> 16, uMin, uMax));
            const int32_t row = static_cast<int32_t>(std::clamp(v >> 16, vMin, vMax));
            StorePixel(d, LoadPixel(PixelAt(src, column, row)));
        }
    }
}

void RotateBlt(VideoSurface* src, VideoSurface* dst, int32_t centerX, int32_t centerY, double angle, double scale,
               const PlatRect* srcRect) {
    if (srcRect == nullptr) return;
    SurfaceDesc d, s;
    if (!LockDesc(dst, &d)) return;
    if (!LockDesc(src, &s)) {
        UnlockDesc(dst);
        return;
    }
    const double w = static_cast<double>(srcRect->right) - srcRect->left;
    const double h = static_cast<double>(srcRect->bottom) - srcRect->top;
    const double hw = std::trunc(w * scale / 2), hh = std::trunc(h * scale / 2);
    // Rows grow downward, hence the negated angle: at pi / 2 the offset (hw, 0) becomes (0, -hw),
    // straight up.
    const double sn = std::sin(-angle), cs = std::cos(-angle);
    // Finite factors can still sum to infinity, which Corner limits, but not to NaN, which would
    // slip through its clamp.
    if (std::isfinite(hw) && std::isfinite(hh) && std::isfinite(sn) && std::isfinite(cs)) {
        const double ox[4] = {-hw, hw, hw, -hw}, oy[4] = {-hh, -hh, hh, hh};
        int32_t cx[4], cy[4];
        for (int i = 0; i < 4; ++i) {
            cx[i] = Corner(centerX, ox[i] * cs - oy[i] * sn);
            cy[i] = Corner(centerY, ox[i] * sn + oy[i] * cs);
        }
        MapQuad(s, d, cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3], srcRect);
    }
    UnlockDesc(src);
    UnlockDesc(dst);
}
