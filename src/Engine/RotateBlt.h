#pragma once
// The rotated sprite mapper: a picture rectangle turned by an angle and scaled about a centre,
// filled row by row by nearest-neighbour texture mapping in 16.16 fixed point.
#include <cstdint>

#include "Engine/PixelEffectsLock.h"
#include "Platform/Video.h"

// One row of an edge table, 16.16 fixed point: destination column, texture column, texture row.
struct EdgeRow {
    int32_t x, u, v;
};

extern EdgeRow* gEdgeLeft;
extern EdgeRow* gEdgeRight;
extern int32_t gEdgeRows;
extern const PlatRect gQuadClip;  // 0, 0, 640, 480: nothing outside it (or the destination) is written

// A positive angle (radians) turns the picture counter-clockwise on the screen.
void RotateBlt(VideoSurface* src, VideoSurface* dst, int32_t centerX, int32_t centerY, double angle, double scale,
               const PlatRect* srcRect);
// Corners P0..P3 are the texture's (0,0), (w,0), (w,h), (0,h).
void MapQuad(const SurfaceDesc& src, const SurfaceDesc& dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2, int32_t x3, int32_t y3, const PlatRect* srcRect);
void ScanEdgeRight(int32_t x1, int32_t x2, int32_t y1, int32_t dy, uint8_t edge, int32_t w, int32_t h);
void ScanEdgeLeft(int32_t x1, int32_t x2, int32_t y1, int32_t dy, uint8_t edge, int32_t w, int32_t h);
