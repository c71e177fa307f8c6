#pragma once
// The fixed animation data of the stage pictures with animated details: per picture number a
// frame count, a rate, a way of drawing and its spots in drawing order.
#include <cstdint>

enum class BgAniDraw : uint8_t { Additive, Keyed, Opaque, Queued };
// Pictures 6 and 41 draw sparkles; picture 57 holds on its last cell and restarts at random.
enum class BgAniKind : uint8_t { Plain, Sparkles, HoldRestart };

inline constexpr int8_t BGANI_OWN_PHASE = -1;  // a sparkle with its own phase

struct BgAniSpot {
    int8_t offset;        // k added to the main phase, or BGANI_OWN_PHASE
    int32_t cellX, cellY;  // frame 0's cell in the animation picture
    int32_t w, h;
    int32_t mapX, mapY;    // the cell's top-left corner on the map (queued: the anchor)
    int32_t gridColumns;   // 0: frame f lies f x w to the right; else f mod c columns, f div c rows
    int32_t wrap;          // wrap count of the offset phase; 0: the picture's frame count
    int32_t frameBase;     // queued: added to the frame
    int16_t mode;          // queued: the draw-queue mode
};

// One sparkle's own numbers; the first sparkle of a picture runs on the main phase.
struct BgAniSparkle {
    double rate;          // own phase: frames per ms (the first: the main rate)
    bool subtractWrap;    // true: 12 is subtracted once at the wrap; false: back to 0
    int32_t rangeX, rangeY;  // jitter ranges
};

struct BgAniPictureDef {
    int32_t picture;
    int32_t frames;
    double rate;  // frames per ms
    BgAniDraw draw;
    BgAniKind kind;
    const BgAniSpot* spots;
    int32_t spotCount;
    const BgAniSparkle* sparkles;  // one per spot on sparkle pictures, else null
};

inline constexpr int32_t BGANI_PICTURE_MAX = 120;  // keys above have no animation
inline constexpr int32_t BGANI_PICTURE_COUNT = 22;

extern const BgAniPictureDef BgAniPictureTable[BGANI_PICTURE_COUNT];

// The data of picture number key, or null when it has none (also outside 1..120).
const BgAniPictureDef* FindBgAniPicture(int32_t key);
