#pragma once
// The routes of the world map, by stage: the points the party marker walks, the destination
// place with its name label, and whether the battle is fought on the road.
#include <cstdint>

inline constexpr int32_t WORLD_ROUTE_STAGES = 96;  // stages 1..96
inline constexpr int32_t WORLD_ROUTE_POINTS = 20;
inline constexpr int32_t WORLD_ROUTE_NO_MAP = 9999;  // as a count: the stage shows no map
inline constexpr int32_t WORLD_ROUTE_SKIP_X = 9999;  // as a point's x: left out of the framing

struct WorldRoute {
    int32_t count;  // route points 1..20, or WORLD_ROUTE_NO_MAP
    int32_t unused;
    int32_t x[WORLD_ROUTE_POINTS];  // map pixels
    int32_t y[WORLD_ROUTE_POINTS];
    int32_t placeX;  // where the pointer and the name label stand
    int32_t placeY;
    int32_t battleOnRoad;  // 1: the battle flag is planted at the route's end
    int32_t label;         // row 1..24 of the label picture; 0 none
};
static_assert(sizeof(WorldRoute) == 184);

// Row n - 1 for stage n. Writable: point 0 of a route of two or more points is the party's
// position, written by the world map when it is built.
extern WorldRoute WorldRouteTable[WORLD_ROUTE_STAGES];
