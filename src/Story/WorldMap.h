#pragma once
// The world map between two stages: the whole map unfolds, the view zooms in on the route of
// the coming stage, the party marker walks it one pixel a frame while the view follows, the
// destination's name pops out, and a click spins the map away into the stage. A stage whose
// route row has nothing to walk shows no map and only sets the party's position.
#include <cstdint>

#include "Platform/Video.h"

class Surface;
struct WorldRoute;

// The party's position on the map, in map pixels; stored in save files.
extern int32_t gWorldMapX;
extern int32_t gWorldMapY;

class WorldMap {
public:
    // Builds the scene for the stage and sets MODE_WORLD_MAP, or MODE_START_STAGE when the
    // stage shows no map (a no-map row, or a stage outside 1..96).
    explicit WorldMap(int32_t stage);
    ~WorldMap();
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    // One frame in MODE_WORLD_MAP, drawn onto the canvas (the caller presents); sets
    // MODE_START_STAGE when the map is left.
    void Run();

    Surface* mapPicture = nullptr;
    Surface* labelPicture = nullptr;
    Surface* markerPicture = nullptr;
    Surface* pointerPicture = nullptr;
    Surface* flagPicture = nullptr;
    VideoSurface* workSurface = nullptr;  // 640x480, the map scaled before it reaches the canvas
    PlatRect srcRect{};                   // the part of the map shown this frame
    PlatRect screenRect{0, 0, 640, 480};
    int32_t zoomStep = 0;   // progress of the reveal or the zoom-in, 0..20
    int32_t viewX = 0;      // map pixel at the screen's top-left once zoomed in
    int32_t viewY = 0;
    int32_t zoomSteps = 0;  // 0 during the reveal, 20 from the first click on
    int32_t markerFrame = 0;
    int32_t markerTimer = 0;
    int32_t routeIndex = 0;  // stage - 1
    int32_t labelStep = 0;   // 0..10, growth of the name label
    int32_t flagFrame = 0;   // 0..4
    int32_t walkError = 0;
    int32_t segDX = 0;  // lengths of the segment walked; both 0 once the walk is over
    int32_t segDY = 0;
    int32_t offsetX = 0;  // the marker's screen offset from the segment's start
    int32_t offsetY = 0;
    int32_t stepX = 0;  // +1 or -1 per axis
    int32_t stepY = 0;
    int32_t targetPoint = 1;
    int32_t segSteps = 0;  // steps taken on the segment's major axis
    int32_t followX = 0;   // the view scrolls with the marker on that axis
    int32_t followY = 0;
    int32_t active = 0;     // 1 when the map is shown
    int32_t segStartX = 0;  // the segment's start in screen pixels
    int32_t segStartY = 0;

private:
    WorldRoute& Route() const;
    void StartSegment(int32_t from, int32_t to);
    void SnapToArrival();
    // The marker's one pixel along its segment; returns the marker row of its direction.
    int32_t WalkStep();
    void StepAlongX();
    void StepAlongY();
    void EndSegment();
    // Each returns false when a copy failed; the map has then ended.
    bool DrawZooming();
    bool DrawZoomed();
    bool DrawArrival();
    void Leave();
    void EndEarly();
};

extern WorldMap* gWorldMap;
