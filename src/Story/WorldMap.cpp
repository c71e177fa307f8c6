/*
 * Shows the way to a stage on a 1280 x 960 map seen through a 640 x 480 view. The constructor
 * picks the route and the view; Run then draws one frame per call: the map opening out from its
 * corner, the zoom into the view, the marker's walk and finally the label and flag at the arrival.
 * Clicks move it on, and Leave or EndEarly stores the party's new position and sets
 * MODE_START_STAGE. Route points are map pixels, while segStartX and segStartY are screen pixels,
 * already reduced by the view's corner.
 */
#include "Story/WorldMap.h"

#include <algorithm>

#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/PixelEffects.h"
#include "Engine/RotateBlt.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Story/WorldRouteTable.h"

WorldMap* gWorldMap = nullptr;
// The party's position in map pixels. It outlives each WorldMap object: the constructor starts the
// next route from it, and Leave and EndEarly update it.
int32_t gWorldMapX = 869;
int32_t gWorldMapY = 581;

namespace {

constexpr int32_t kMarkerCell = 80;
constexpr int32_t kFlagWidth = 7;
constexpr int32_t kFlagHeight = 23;
constexpr int32_t kLabelRowHeight = 31;

void StopMusic() {
    if (gCdPlayer != nullptr) gCdPlayer->Stop();
    gCdTrack = 0;
}

Surface* LoadMapPicture(const char* name, uint32_t key) {
    Surface* picture = new Surface(name, key);
    if (picture->GetSurface() == nullptr) FatalError("Fail to load map file.");
    return picture;
}

// Copies the source rectangle of the picture into the destination rectangle of the canvas,
// keyed, stretched when the sizes differ. An edge beyond the screen is moved onto it and the
// same edge of the source by the same number of pixels; a rectangle wholly off the screen
// draws nothing. 0, or the copy's error.
int32_t DrawClipped(const Surface* picture, PlatRect src, PlatRect dst) {
    // Subtracting a negative edge moves the source inward: a left edge of -10 becomes 0 and the
    // source starts 10 pixels later.
    if (dst.left < 0) {
        src.left -= dst.left;
        dst.left = 0;
    }
    if (dst.top < 0) {
        src.top -= dst.top;
        dst.top = 0;
    }
    if (dst.right > CANVAS_WIDTH) {
        src.right -= dst.right - CANVAS_WIDTH;
        dst.right = CANVAS_WIDTH;
    }
    if (dst.bottom > CANVAS_HEIGHT) {
        src.bottom -= dst.bottom - CANVAS_HEIGHT;
        dst.bottom = CANVAS_HEIGHT;
    }
    // This also catches a rectangle that clipping has turned inside out, so no empty or reversed
    // rectangle reaches the copy.
    if (dst.left >= dst.right || dst.top >= dst.bottom || src.left >= src.right || src.top >= src.bottom) return 0;
    return PlatBlt(lpBuffer, &dst, picture->GetSurface(), &src, true);
}

// The column selects the animation frame and the row the marker's pose; cells are 80 pixels
// square.
PlatRect MarkerCell(int32_t column, int32_t row) {
    return {kMarkerCell * column, kMarkerCell * row, kMarkerCell * column + kMarkerCell, kMarkerCell * row + kMarkerCell};
}

PlatRect Square(int32_t left, int32_t top, int32_t size) { return {left, top, left + size, top + size}; }

}  // namespace

WorldMap::WorldMap(int32_t stage) {
    if (stage < 1 || stage > WORLD_ROUTE_STAGES) {
        // No route: the stage starts without a map and the party stays where it is.
        gGameMode = MODE_START_STAGE;
        StopMusic();
        return;
    }
    routeIndex = stage - 1;
    WorldRoute& route = Route();
    // Such a stage only moves the party to its first point. Both early returns come before the
    // pictures are loaded and before active is set, so Run and the destructor have nothing to do.
    if (route.count == WORLD_ROUTE_NO_MAP) {
        gWorldMapX = route.x[0];
        gWorldMapY = route.y[0];
        gGameMode = MODE_START_STAGE;
        StopMusic();
        return;
    }

    labelPicture = LoadMapPicture(".\\Tavrenix\\Backgrd\\location.kvb", 1);
    mapPicture = LoadMapPicture(".\\Tavrenix\\Backgrd\\WorldMap.kvb", 0);
    markerPicture = LoadMapPicture(gAltCostume != 0 ? ".\\Common\\Spr\\minib.kvb" : ".\\Common\\Spr\\mini.kvb", 1);
    pointerPicture = LoadMapPicture(".\\Common\\Spr\\pointer.kvb", 1);
    flagPicture = LoadMapPicture(".\\Common\\Spr\\bat.kvb", 1);
    workSurface = PlatCreateSurface(CANVAS_WIDTH, CANVAS_HEIGHT);

    // Clamped so that count - 1 stays a valid index into the route's point arrays.
    const int32_t count = std::clamp(route.count, 1, WORLD_ROUTE_POINTS);
    if (count == 1) {
        viewX = route.x[0] - 320;
        viewY = route.y[0] - 240;
    } else {
        // If the stage before had no map, the walk starts from that stage's place, whatever
        // position the party held.
        if (routeIndex > 0 && WorldRouteTable[routeIndex - 1].count == WORLD_ROUTE_NO_MAP) {
            gWorldMapX = WorldRouteTable[routeIndex - 1].x[0];
            gWorldMapY = WorldRouteTable[routeIndex - 1].y[0];
        }
        // This writes into the shared route table: point 0 becomes the party's position, and the
        // drawing code later reads it from there.
        route.x[0] = gWorldMapX;
        route.y[0] = gWorldMapY;
        int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
        for (int32_t i = 0; i < count; ++i) {
            // Points marked as skipped must not stretch the bounds that decide how the view is
            // placed.
            if (route.x[i] == WORLD_ROUTE_SKIP_X) continue;
            minX = std::min(minX, route.x[i]);
            maxX = std::max(maxX, route.x[i]);
            minY = std::min(minY, route.y[i]);
            maxY = std::max(maxY, route.y[i]);
        }
        const int32_t lastX = route.x[count - 1], lastY = route.y[count - 1];
        // A route up to 440 wide is centred, which leaves at least 100 pixels on each side: x 300
        // to 700 gives a view at 180 and points at 120 and 520. A wider one puts the start 100
        // pixels from the edge it walks away from, at screen x 100 or 540. The vertical rule is
        // the same with 280 and 480.
        if (maxX - minX <= 440) {
            viewX = (maxX + minX) / 2 - 320;
        } else {
            viewX = route.x[0] < lastX ? route.x[0] - 100 : route.x[0] - 540;
        }
        if (maxY - minY <= 280) {
            viewY = (maxY + minY) / 2 - 240;
        } else {
            viewY = route.y[0] < lastY ? route.y[0] - 100 : route.y[0] - 380;
        }
    }
    // The view's corner can go no further than the map's size less the screen's. This must come
    // before the screen positions below are worked out.
    viewX = std::clamp(viewX, 0, 640);
    viewY = std::clamp(viewY, 0, 480);

    segStartX = route.x[0] - viewX;
    segStartY = route.y[0] - viewY;
    // A route of one point has no segment to walk.
    if (count > 1) StartSegment(0, 1);
    active = 1;
    gGameMode = MODE_WORLD_MAP;
}

WorldMap::~WorldMap() {
    // Only a map that was fully set up owns surfaces or has a walking sound to stop.
    if (active == 0) return;
    if (gSoundManager != nullptr) gSoundManager->Stop(S_WALK);
    PlatReleaseSurface(workSurface);
    workSurface = nullptr;
    DeleteSurface(labelPicture);
    DeleteSurface(mapPicture);
    DeleteSurface(markerPicture);
    DeleteSurface(pointerPicture);
    DeleteSurface(flagPicture);
}

WorldRoute& WorldMap::Route() const { return WorldRouteTable[routeIndex]; }

void WorldMap::Run() {
    if (active == 0) return;  // no map: the stage has started already
    // The first click starts the zoom, a click with a segment still under way jumps to the
    // arrival, and a click with both segment deltas at zero leaves the map.
    if (LeftClicked()) {
        if (zoomSteps == 0) {
            zoomStep = 0;
            zoomSteps = 20;
        } else if (segDX != 0 || segDY != 0) {
            SnapToArrival();
        } else {
            Leave();
            return;
        }
    }

    if (zoomSteps == 0) {
        // Step 1 stretches the top left 64 x 48 pixels over the screen, and step 20 reaches the
        // whole map. From then on the limits hold the picture there until a click.
        zoomStep += 1;
        srcRect = {0, 0, std::min(64 * zoomStep, 1280), std::min(48 * zoomStep, 960)};
        if (PlatBlt(workSurface, nullptr, mapPicture->GetSurface(), &srcRect, false) != PLAT_OK ||
            PlatBltFast(lpBuffer, 0, 0, workSurface, nullptr, false) != PLAT_OK) {
            EndEarly();
        }
        return;
    }

    // Each edge moves in a straight line from the whole map at step 0 to the view at step 20. With
    // viewX 400, step 10 gives left 200 and right 1280 - 240 / 2 = 1160.
    srcRect.left = viewX * zoomStep / 20;
    srcRect.top = viewY * zoomStep / 20;
    srcRect.right = 1280 - (1280 - (viewX + 640)) * zoomStep / 20;
    srcRect.bottom = 960 - (960 - (viewY + 480)) * zoomStep / 20;
    if (zoomStep < 20) zoomStep += 1;
    // Keeps the copy inside the map picture: a right edge at 1290 becomes the window 640 to 1280.
    if (srcRect.left < 0 || srcRect.right > 1280) {
        srcRect.left = srcRect.left < 0 ? 0 : 640;
        srcRect.right = srcRect.left + 640;
        if (segDX > 440) followX = 0;
    }
    if (srcRect.top < 0 || srcRect.bottom > 960) {
        srcRect.top = srcRect.top < 0 ? 0 : 480;
        srcRect.bottom = srcRect.top + 480;
        if (segDY > 280) followY = 0;
    }
    if (PlatBlt(workSurface, nullptr, mapPicture->GetSurface(), &srcRect, false) != PLAT_OK ||
        PlatBltFast(lpBuffer, 0, 0, workSurface, nullptr, false) != PLAT_OK) {
        EndEarly();
        return;
    }
    // The drawing methods have already called EndEarly when they return false, so Run only has to
    // stop.
    if (!(zoomStep < 20 ? DrawZooming() : DrawZoomed())) return;
    if (zoomStep == 20 && segDX == 0 && segDY == 0 && !DrawArrival()) return;

    // The frame flips on the call that finds the timer at 0, then 20 calls count it down, so each
    // marker picture lasts 21 calls.
    if (markerTimer == 0) {
        markerFrame ^= 1;
        markerTimer = 20;
    } else {
        markerTimer -= 1;
    }
    if (gSoundManager != nullptr) gSoundManager->Play(S_WALK);
}

bool WorldMap::DrawZooming() {
    const WorldRoute& route = Route();
    // The square grows from about half size to 80 pixels and is set back by half its side, which
    // keeps it centred on its point: step 10 gives 60 pixels and a setback of 30.
    const int32_t size = static_cast<int32_t>((zoomStep * 0.025 + 0.5) * 80);
    const int32_t width = srcRect.right - srcRect.left, height = srcRect.bottom - srcRect.top;
    const auto place = [&](int32_t px, int32_t py) {
        return Square((px - srcRect.left) * 640 / width - (zoomStep + 20), (py - srcRect.top) * 480 / height - (zoomStep + 20),
                      size);
    };
    const PlatRect pointer = place(route.placeX, route.placeY);
    const PlatRect marker = place(route.x[0], route.y[0]);
    if (DrawClipped(pointerPicture, MarkerCell(0, 0), pointer) != PLAT_OK ||
        DrawClipped(markerPicture, MarkerCell(markerFrame, 1), marker) != PLAT_OK) {
        EndEarly();
        return false;
    }
    return true;
}

bool WorldMap::DrawZoomed() {
    const WorldRoute& route = Route();
    const PlatRect pointer = Square(route.placeX - viewX - 40, route.placeY - viewY - 40, kMarkerCell);
    if (DrawClipped(pointerPicture, MarkerCell(0, 0), pointer) != PLAT_OK) {
        EndEarly();
        return false;
    }
    PlatRect marker;
    int32_t row = 1;
    if (segDX == 0 && segDY == 0) {
        marker = Square(segStartX - 40, segStartY - 40, kMarkerCell);
    } else {
        // WalkStep runs before the marker's rectangle is built and supplies the picture row; a
        // marker at rest uses row 1.
        row = WalkStep();
        marker = Square(segStartX - 40 + offsetX, segStartY - 40 + offsetY, kMarkerCell);
    }
    if (DrawClipped(markerPicture, MarkerCell(markerFrame, row), marker) != PLAT_OK) {
        EndEarly();
        return false;
    }
    return true;
}

bool WorldMap::DrawArrival() {
    const WorldRoute& route = Route();
    if (route.label != 0) {
        // The label unfolds over ten calls from its centre. At step 5 a narrow one is 56 x 14; at
        // step 10 it is 112 wide, and the top edge is set so that its height is 31, the size of
        // its source, and it is copied unscaled.
        if (labelStep < 10) labelStep += 1;
        const int32_t half = route.label < 23 ? 56 : 80;
        const int32_t cx = route.placeX - viewX, cy = route.placeY - viewY - 35;
        PlatRect dst{cx - labelStep * half / 10, cy - labelStep * 15 / 10, cx + labelStep * half / 10,
                     cy + labelStep * 15 / 10};
        if (labelStep == 10) dst.top = cy - 16;
        // Moves the whole label back onto the screen instead of cutting it: -10 to 102 becomes 0
        // to 112.
        const auto shift = [](int32_t& low, int32_t& high, int32_t limit) {
            if (low < 0) {
                high -= low;
                low = 0;
            } else if (high > limit) {
                low -= high - limit;
                high = limit;
            }
        };
        shift(dst.top, dst.bottom, CANVAS_HEIGHT);
        shift(dst.left, dst.right, CANVAS_WIDTH);
        // Labels count from 1, and 0 means none: label 3 takes rows 63 to 94.
        const int32_t top = kLabelRowHeight * (route.label - 1) + 1;
        const PlatRect src{0, top, route.label < 23 ? 112 : 160, top + kLabelRowHeight};
        if (PlatBlt(lpBuffer, &dst, labelPicture->GetSurface(), &src, true) != PLAT_OK) {
            EndEarly();
            return false;
        }
    }
    if (route.battleOnRoad != 0) {
        const int32_t end = std::clamp(targetPoint - 1, 0, WORLD_ROUTE_POINTS - 1);
        const int32_t qx = route.x[end] - viewX, qy = route.y[end] - viewY;
        const PlatRect src{kFlagWidth * flagFrame, 0, kFlagWidth * flagFrame + kFlagWidth, kFlagHeight};
        // The flag is copied at its own size of 7 x 23 with its lower edge 10 pixels above the
        // point. Its five frames play once and the last one stays.
        if (DrawClipped(flagPicture, src, {qx - 3, qy - 33, qx + 4, qy - 10}) != PLAT_OK) {
            EndEarly();
            return false;
        }
        if (flagFrame < 4) flagFrame += 1;
    }
    return true;
}

void WorldMap::Leave() {
    if (gSoundManager != nullptr) gSoundManager->Play(S_LLAY);
    gFadeLevel = 255.0;
    gFadeRate = 1.2;
    double scale = 1.0;
    // The whole spin runs within this frame; the surface is not cleared between passes, so
    // earlier passes stay visible at the edges.
    for (double angle = 0.0; angle < 3.14; angle += 0.09) {
        // The loop makes 35 passes, with the scale rising from 1.0 to 7.8. It turns the part of
        // the map in srcRect as the last drawn frame left it.
        RotateBlt(mapPicture->GetSurface(), workSurface, 320, 240, angle, scale, &srcRect);
        if (gFadeLevel > 5.0) PulseFade(workSurface);
        scale += 0.2;
        PresentFrame(1);
    }
    gFadeLevel = 255.0;
    gFadeRate = -0.3;
    const int32_t end = std::clamp(targetPoint - 1, 0, WORLD_ROUTE_POINTS - 1);
    gWorldMapX = Route().x[end];
    gWorldMapY = Route().y[end];
    gGameMode = MODE_START_STAGE;
    StopMusic();
}

// A failed copy ends the map at once; the party is placed at the route's end, where the stage
// is fought.
void WorldMap::EndEarly() {
    const WorldRoute& route = Route();
    // The end comes from count and not from targetPoint, because a copy can fail before the walk
    // is over, when targetPoint may still refer to an earlier point.
    const int32_t last = std::clamp(route.count, 1, WORLD_ROUTE_POINTS) - 1;
    gWorldMapX = route.x[last];
    gWorldMapY = route.y[last];
    gGameMode = MODE_START_STAGE;
    StopMusic();
}
