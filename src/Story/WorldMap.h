#pragma once
// The world map on which the party marker walks the route to the next stage. Minimal for
// now: every stage is one without a route to walk.
#include <cstdint>

class WorldMap {
public:
    // Sets MODE_WORLD_MAP, or MODE_START_STAGE for a stage without a route to walk.
    explicit WorldMap(int32_t stage);
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    // Draws onto the canvas (the caller presents); sets MODE_START_STAGE when the walk ends.
    void Run();

    int32_t stage;
};

extern WorldMap* gWorldMap;
