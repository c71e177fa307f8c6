/*
 * Paints filled shapes straight into a picture's pixels, later shapes covering earlier ones.
 * Rectangles are clipped before their loops, while discs and triangles test each pixel of their
 * bounding box and drop those outside the picture.
 */
#include "PicturePainter.h"

#include <algorithm>

namespace {

void Put(KvbPicture& picture, int x, int y, uint16_t colour) {
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.At(x, y) = colour;
}

// Its sign tells on which side of the line from a to b the point p lies; 0 means on the line.
// Widening before multiplying keeps large products from overflowing int.
long long Cross(int ax, int ay, int bx, int by, int px, int py) {
    return static_cast<long long>(bx - ax) * (py - ay) - static_cast<long long>(by - ay) * (px - ax);
}

}  // namespace

// Right and bottom are exclusive; a rectangle that is reversed or wholly outside leaves the loops
// empty.
void PaintRect(KvbPicture& picture, int left, int top, int right, int bottom, uint16_t colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min<int>(right, picture.width);
    bottom = std::min<int>(bottom, picture.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) picture.At(x, y) = colour;
}

void PaintFrame(KvbPicture& picture, int left, int top, int right, int bottom, int thickness, uint16_t colour) {
    // The four bars lie inside the bounds and overlap at the corners: top 0, bottom 10 and
    // thickness 2 fill rows 0-1 and 8-9.
    PaintRect(picture, left, top, right, top + thickness, colour);
    PaintRect(picture, left, bottom - thickness, right, bottom, colour);
    PaintRect(picture, left, top, left + thickness, bottom, colour);
    PaintRect(picture, right - thickness, top, right, bottom, colour);
}

void PaintDisc(KvbPicture& picture, int cx, int cy, int radius, uint16_t colour) {
    // Both ends are inclusive, so radius 2 spans 5 pixels and radius 0 paints just the centre.
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Put(picture, x, y, colour);
}

void PaintTriangle(KvbPicture& picture, int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    const int left = std::min({x0, x1, x2}), right = std::max({x0, x1, x2});
    const int top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const long long a = Cross(x0, y0, x1, y1, x, y), b = Cross(x1, y1, x2, y2, x, y), c = Cross(x2, y2, x0, y0, x, y);
            // Accepting either sign lets the corners come in either turning order; zero counts as
            // inside, so edges are painted.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) Put(picture, x, y, colour);
        }
    }
}
