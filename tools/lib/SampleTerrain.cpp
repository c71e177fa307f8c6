#include "SampleTerrain.h"

#include "KvbWriter.h"

namespace {

constexpr int32_t kTileW = 56;
constexpr int32_t kTileH = 48;

// A small repeatable noise value 0..15 per pixel, for texture.
uint32_t Noise(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 15;
}

uint16_t Shade(int r, int g, int b, int delta) {
    auto c = [delta](int v) { return v + delta < 0 ? 0 : v + delta > 31 ? 31 : v + delta; };
    return Rgb555(c(r), c(g), c(b));
}

uint16_t Ground(int32_t x, int32_t y) {
    const uint32_t n = Noise(x, y);
    // Grass with a few darker and lighter blades.
    return Shade(9, 18, 6, n == 0 ? -3 : n == 1 ? 2 : 0);
}

uint16_t Road(int32_t x, int32_t y) {
    const uint32_t n = Noise(x, y);
    return Shade(24, 21, 14, n < 2 ? -3 : 0);  // packed sand with pebbles
}

uint16_t Water(int32_t x, int32_t y) {
    // Light ripples that run diagonally, two to a tile.
    const int32_t ripple = (y + (x / 7) % 4) % 24;
    if (ripple == 0 && Noise(x / 5, y) < 11) return Rgb555(12, 19, 28);
    return Shade(4, 11, 23, Noise(x, y) == 0 ? 1 : 0);
}

bool InCircle(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Three trees a tile: crown centre x, y and radius, in tile pixels.
constexpr int32_t kTrees[3][3] = {{15, 17, 11}, {40, 14, 11}, {28, 31, 12}};

// The tree whose crown covers the tile pixel, or -1.
int CrownAt(int32_t tx, int32_t ty) {
    for (int i = 0; i < 3; ++i)
        if (InCircle(tx, ty, kTrees[i][0], kTrees[i][1], kTrees[i][2])) return i;
    return -1;
}

// Round crowns with a lit side, trunks below them.
uint16_t Forest(int32_t x, int32_t y) {
    const int32_t tx = x % kTileW, ty = y % kTileH;
    if (const int i = CrownAt(tx, ty); i >= 0) {
        const auto& t = kTrees[i];
        const bool lit = InCircle(tx, ty, t[0] - 3, t[1] - 3, t[2] - 4);
        return lit ? Shade(6, 20, 6, Noise(x, y) == 0 ? -2 : 0) : Rgb555(3, 13, 4);
    }
    for (const auto& t : kTrees)
        if (tx >= t[0] - 1 && tx <= t[0] + 1 && ty > t[1] && ty <= t[1] + t[2] + 4) return Rgb555(12, 8, 4);
    return Shade(5, 12, 4, Noise(x, y) == 0 ? 1 : 0);  // shaded undergrowth
}

uint16_t Wall(int32_t x, int32_t y) {
    // Stone blocks 14 x 8 in offset courses, grey mortar between them (off the grid lines,
    // which stay faint over stone too).
    const int32_t course = (y + 4) / 8;
    const int32_t bx = (x + 3 + (course % 2) * 7) % 14;
    if ((y + 4) % 8 == 0 || bx == 0) return Rgb555(10, 10, 10);
    return Shade(18, 18, 17, Noise(x, y) < 3 ? -2 : 0);
}

}  // namespace

Terrain TerrainOfCell(char cell) {
    switch (cell) {
    case '=': return Terrain::Road;
    case '~': return Terrain::Water;
    case 'T': return Terrain::Forest;
    case '#': return Terrain::Wall;
    default: return Terrain::Ground;
    }
}

uint8_t TerrainCost(Terrain terrain) {
    switch (terrain) {
    case Terrain::Forest: return 2;
    case Terrain::Water:
    case Terrain::Wall: return 0;
    default: return 1;
    }
}

bool TreeCrownAt(int32_t x, int32_t y) { return CrownAt(x % kTileW, y % kTileH) >= 0; }

uint16_t TerrainPixel555(Terrain terrain, int32_t x, int32_t y) {
    uint16_t p = 0;
    switch (terrain) {
    case Terrain::Ground: p = Ground(x, y); break;
    case Terrain::Road: p = Road(x, y); break;
    case Terrain::Water: p = Water(x, y); break;
    case Terrain::Forest: p = Forest(x, y); break;
    case Terrain::Wall: p = Wall(x, y); break;
    }
    if (x % kTileW == 0 || y % kTileH == 0) {
        // The faint grid: each channel a little darker.
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        p = Rgb555(r - r / 6, g - g / 6, b - b / 6);
    }
    return p;
}
