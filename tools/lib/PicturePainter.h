#pragma once
// Plain shapes painted into a ".kvb" picture, for the sample tree's scene pictures: filled
// rectangles, outlines, discs and triangles, each clipped to the picture.
#include <cstdint>

#include "KvbWriter.h"

// The colour-key fill of keyed pictures (their top-left pixel): magenta.
inline constexpr uint16_t kPaintKey = Rgb555(31, 0, 31);

void PaintRect(KvbPicture& picture, int left, int top, int right, int bottom, uint16_t colour);
void PaintFrame(KvbPicture& picture, int left, int top, int right, int bottom, int thickness, uint16_t colour);
void PaintDisc(KvbPicture& picture, int cx, int cy, int radius, uint16_t colour);
// A filled triangle through three points.
void PaintTriangle(KvbPicture& picture, int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
