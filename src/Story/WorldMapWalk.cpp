// The party marker's walk along its route: a line stepper, one pixel a frame on the segment's
// major axis, with the view following the marker once it reaches the screen's centre.
#include <algorithm>
#include <cstdlib>

#include "Story/WorldMap.h"
#include "Story/WorldRouteTable.h"

namespace {

constexpr int32_t kMarkerRowUp = 0;
constexpr int32_t kMarkerRowDown = 1;  // also standing
constexpr int32_t kMarkerRowLeft = 2;
constexpr int32_t kMarkerRowRight = 3;

}  // namespace

void WorldMap::StartSegment(int32_t from, int32_t to) {
    const WorldRoute& route = Route();
    const int32_t dX = route.x[to] - route.x[from];
    const int32_t dY = route.y[to] - route.y[from];
    stepX = dX > 0 ? 1 : -1;
    stepY = dY > 0 ? 1 : -1;
    segDX = std::abs(dX);
    segDY = std::abs(dY);
    followX = segDX > 440 ? 1 : 0;
    followY = segDY > 280 ? 1 : 0;
}

// A click during the zoom-in or the walk: the zoom completes and the marker stands at the end.
void WorldMap::SnapToArrival() {
    const WorldRoute& route = Route();
    const int32_t count = std::clamp(route.count, 1, WORLD_ROUTE_POINTS);
    segDX = segDY = 0;
    zoomStep = 20;
    targetPoint = count;
    viewX = std::clamp(route.x[count - 1] - 320, 0, 640);
    viewY = std::clamp(route.y[count - 1] - 240, 0, 480);
    segStartX = route.x[count - 1] - viewX;
    segStartY = route.y[count - 1] - viewY;
}

int32_t WorldMap::WalkStep() {
    int32_t row;
    int32_t major;
    if (segDX > segDY) {
        row = stepX > 0 ? kMarkerRowRight : kMarkerRowLeft;
        major = segDX;
        walkError += segDY;
        if (walkError > segDX) {
            walkError -= segDX;
            StepAlongY();
        }
        StepAlongX();
    } else {
        row = stepY > 0 ? kMarkerRowDown : kMarkerRowUp;
        major = segDY;
        walkError += segDX;
        if (walkError > 0) {
            walkError -= segDY;
            StepAlongX();
        }
        StepAlongY();
    }
    segSteps += 1;
    if (segSteps > major) EndSegment();
    return row;
}

void WorldMap::StepAlongX() {
    if (followX != 0 && segStartX + offsetX == 320) {
        viewX += stepX;
        const int32_t ahead = Route().x[std::clamp(targetPoint, 0, WORLD_ROUTE_POINTS - 1)] - viewX;
        if (ahead >= 100 && ahead <= 540) followX = 0;
    } else {
        offsetX += stepX;
    }
}

void WorldMap::StepAlongY() {
    if (followY != 0 && segStartY + offsetY == 240) {
        viewY += stepY;
        const int32_t ahead = Route().y[std::clamp(targetPoint, 0, WORLD_ROUTE_POINTS - 1)] - viewY;
        if (ahead >= 100 && ahead <= 380) followY = 0;
    } else {
        offsetY += stepY;
    }
}

// The walking error carries over from one segment to the next.
void WorldMap::EndSegment() {
    const WorldRoute& route = Route();
    const int32_t count = std::clamp(route.count, 1, WORLD_ROUTE_POINTS);
    offsetX = offsetY = segSteps = 0;
    if (targetPoint < count - 1) {
        targetPoint += 1;
        StartSegment(targetPoint - 1, targetPoint);
        segStartX = route.x[targetPoint - 1] - viewX;
        segStartY = route.y[targetPoint - 1] - viewY;
        const int32_t aheadX = route.x[targetPoint] - srcRect.left;
        const int32_t aheadY = route.y[targetPoint] - srcRect.top;
        if (aheadX < 101 || aheadX > 539) followX = 1;
        if (aheadY < 101 || aheadY > 379) followY = 1;
        return;
    }
    segDX = segDY = 0;
    targetPoint += 1;
    segStartX = route.x[count - 1] - viewX;
    segStartY = route.y[count - 1] - viewY;
}
