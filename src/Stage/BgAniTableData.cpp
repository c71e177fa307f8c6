// The animated details of the stage pictures.
#include <iterator>

#include "Stage/BgAniTable.h"

namespace {

// Frames lie side by side from (cx, cy). The zeros select strip layout, the picture's own frame
// count as wrap, and no queue data. With w = 35, frame 2 is read from x = cx + 70.
constexpr BgAniSpot Strip(int8_t k, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t mx, int32_t my) {
    return {k, cx, cy, w, h, mx, my, 0, 0, 0, 0};
}
// Like Strip, but the frames fill rows of the given number of columns. columns must not be 0,
// which would turn the spot back into a strip.
constexpr BgAniSpot Grid(int8_t k, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t mx, int32_t my,
                         int32_t columns) {
    return {k, cx, cy, w, h, mx, my, columns, 0, 0, 0};
}
// Needs no cell position or size: the drawing code passes base plus the current frame to the draw
// queue as a sprite frame number.
constexpr BgAniSpot Queued(int8_t k, int32_t base, int32_t ax, int32_t ay, int16_t mode) {
    return {k, 0, 0, 0, 0, ax, ay, 0, 0, base, mode};
}
constexpr int8_t kOwn = BGANI_OWN_PHASE;

// One strip shown at three places, each a frame ahead of the one before. At main phase 3.4 of 5
// frames they show frames 3, 4 and 0, since 5.4 wraps to 0.4.
constexpr BgAniSpot kSpots1[] = {
    Strip(0, 0, 0, 35, 26, 717, 839), Strip(1, 0, 0, 35, 26, 701, 838), Strip(2, 0, 0, 35, 26, 661, 826)};
// The picture has two frames, so offset 2 wraps to the same frame as offset 0: 1.3 + 2 = 3.3, less
// 2, is 1.3 again.
constexpr BgAniSpot kSpots4[] = {Queued(0, 0, 314, 100, 1), Queued(1, 0, 412, 100, 1), Queued(2, 0, 155, 229, 1),
                                 Queued(1, 0, 571, 229, 1), Queued(1, 0, 156, 575, 1), Queued(0, 0, 570, 575, 1)};
// Both sparkles share cells and base position; their separate phases and jitter keep them apart.
// Spots and sparkle rows are matched by index, so both arrays need the same order and length.
constexpr BgAniSpot kSpots6[] = {Strip(0, 0, 0, 20, 20, 1340, 400), Strip(kOwn, 0, 0, 20, 20, 1340, 400)};
// The first sparkle moves at the picture row's rate, so a speed change for it belongs in
// BgAniPictureTable; from this first row the drawing code takes only the jitter ranges. A range of
// 40 gives offsets below 40.
constexpr BgAniSparkle kSparkles6[] = {{0.007, false, 40, 40}, {0.012, false, 40, 40}};
constexpr BgAniSpot kSpots10[] = {Strip(0, 0, 0, 127, 69, 61, 801), Strip(1, 0, 0, 127, 69, 707, 801),
                                  Strip(2, 0, 0, 127, 69, 169, 801), Strip(3, 0, 0, 127, 69, 829, 801)};
// The second strip starts right behind the ten cells of the first: 10 x 123 = 1230.
constexpr BgAniSpot kSpots15[] = {Strip(0, 0, 0, 123, 108, 878, 676), Strip(2, 1230, 0, 99, 100, 971, 448)};
constexpr BgAniSpot kSpots19[] = {Queued(0, 0, 332, 20, 1), Queued(1, 0, 333, 134, 1)};
// The strips are packed by seven frames: 7 x 162 = 1134, 7 x 129 = 903, 903 + 7 x 121 = 1750 and
// 1750 + 7 x 73 = 2261. A change of width or frame count shifts the cells that follow.
constexpr BgAniSpot kSpots21[] = {Strip(0, 0, 0, 162, 79, 428, 364),    Strip(1, 0, 79, 129, 100, 299, 391),
                                  Strip(2, 1134, 0, 118, 94, 194, 443), Strip(3, 903, 94, 121, 115, 73, 491),
                                  Strip(4, 1750, 94, 73, 118, 0, 537),  Strip(5, 2261, 0, 97, 222, 579, 153)};
// The first three spots reuse one strip at different phases. The other strips lie below it, at y =
// 40, 40 + 69 = 109 and 109 + 69 = 178.
constexpr BgAniSpot kSpots22[] = {Strip(0, 0, 0, 91, 40, 908, 857),    Strip(1, 0, 0, 91, 40, 860, 894),
                                  Strip(2, 0, 0, 91, 40, 811, 935),    Strip(1, 0, 40, 132, 69, 613, 779),
                                  Strip(2, 0, 109, 132, 69, 473, 891), Strip(3, 0, 178, 132, 69, 751, 643)};
// Strips and grids share one sheet. In the three-column grid at (924, 40), frame 5 is column 2,
// row 1, so it is read from (924 + 182, 40 + 40) = (1106, 80). In the two-column grid at (1274,
// 0), the same frame is column 1, row 2, at (1406, 138).
constexpr BgAniSpot kSpots24[] = {
    Strip(0, 0, 0, 91, 40, 202, 185),         Strip(1, 0, 40, 132, 69, 246, 130),
    Strip(2, 0, 109, 132, 69, 300, 33),       Strip(3, 637, 0, 91, 40, 873, 885),
    Strip(4, 0, 178, 91, 40, 767, 845),       Strip(5, 0, 178, 91, 40, 891, 932),
    Strip(6, 637, 178, 91, 40, 996, 873),     Strip(6, 0, 218, 91, 40, 1077, 818),
    Strip(5, 637, 218, 91, 40, 1152, 697),    Grid(4, 924, 40, 91, 40, 1197, 579, 3),
    Grid(3, 1274, 0, 132, 69, 5, 509, 2),     Strip(1, 0, 258, 178, 204, 561, 548),
    Strip(0, 0, 462, 227, 271, 859, 152)};
constexpr BgAniSpot kSpots25[] = {Strip(0, 0, 0, 306, 190, 0, 0)};
// Six strips stacked 61 pixels apart; the last two share offset 4 and so move in step.
constexpr BgAniSpot kSpots27[] = {Strip(0, 0, 0, 80, 61, 55, 268),    Strip(1, 0, 61, 80, 61, 320, 293),
                                  Strip(2, 0, 122, 80, 61, 160, 18),  Strip(3, 0, 183, 80, 61, 70, 175),
                                  Strip(4, 0, 244, 80, 61, 916, 445), Strip(4, 0, 305, 80, 61, 1178, 495)};
// Spot 2 wraps at 7 while the main phase wraps at 10.
constexpr BgAniSpot kSpots30[] = {Grid(0, 0, 0, 126, 137, 305, 74, 5), {1, 0, 274, 90, 55, 311, 290, 0, 7, 0, 0}};
constexpr BgAniSpot kSpots41[] = {Strip(0, 0, 0, 20, 20, 680, 520), Strip(kOwn, 0, 0, 20, 20, 460, 300),
                                  Strip(kOwn, 0, 0, 20, 20, 540, 380), Strip(kOwn, 0, 0, 20, 20, 500, 440)};
// Rows 1 to 3 keep the excess at the wrap, so a phase of 12.3 goes on at 0.3. Ranges must not be
// 0, because the jitter is a remainder by them, and the state arrays have room for four sparkles.
constexpr BgAniSparkle kSparkles41[] = {
    {0.009, false, 140, 140}, {0.012, true, 40, 20}, {0.01, true, 120, 60}, {0.0095, true, 100, 40}};
constexpr BgAniSpot kSpots42[] = {Strip(0, 0, 0, 100, 74, 6, 567), Strip(1, 0, 74, 100, 74, 463, 619),
                                  Strip(2, 0, 148, 60, 44, 864, 647)};
// Nine frames per strip: the 100-pixel cells start at 0, 900 and 1800, the 60-pixel cells below
// them at 0, 540, 1080 and 1620.
constexpr BgAniSpot kSpots43[] = {Strip(0, 0, 0, 100, 74, 332, 338),   Strip(1, 900, 0, 100, 74, 444, 1228),
                                  Strip(2, 1800, 0, 100, 74, 590, 1006), Strip(3, 0, 74, 60, 44, 344, 1032),
                                  Strip(4, 540, 74, 60, 44, 792, 685),   Strip(5, 1080, 74, 60, 44, 925, 746),
                                  Strip(6, 1620, 74, 60, 44, 518, 436)};
// The offsets rise to 7 and then fall to 4, so the last three spots run in step with the earlier
// spots of offsets 6, 5 and 4, though each reads its own strip.
constexpr BgAniSpot kSpots44[] = {
    Strip(0, 0, 0, 100, 74, 22, 1300),    Strip(1, 900, 0, 100, 74, 286, 968), Strip(2, 1800, 0, 100, 74, 579, 744),
    Strip(3, 2700, 0, 100, 74, 847, 1160), Strip(4, 0, 74, 60, 44, 590, 1175), Strip(5, 540, 74, 60, 44, 577, 882),
    Strip(6, 1080, 74, 60, 44, 2, 848),   Strip(7, 1620, 74, 60, 44, 293, 778), Strip(6, 2160, 74, 60, 44, 71, 702),
    Strip(5, 2700, 74, 60, 44, 766, 760), Strip(4, 3240, 74, 60, 44, 563, 620)};
constexpr BgAniSpot kSpots48[] = {Strip(0, 0, 0, 185, 131, 984, 167)};
constexpr BgAniSpot kSpots55[] = {Queued(0, 0, 273, 143, 1), Queued(1, 0, 460, 142, 1), Queued(2, 0, 61, 233, 1),
                                  Queued(1, 0, 663, 254, 1)};
// The hold state shows cell 10, behind the ten that play, so the strip must be at least 11 x 64 =
// 704 pixels wide or the held cell is not drawn.
constexpr BgAniSpot kSpots57[] = {Strip(0, 0, 0, 64, 186, 31, 58)};
constexpr BgAniSpot kSpots58[] = {Strip(0, 0, 0, 109, 200, 756, 153)};
// The last three spots use their own runs of eleven sprite frames, starting at 11, 22 and 33:
// frame 5 with base 22 is sprite frame 27. During a spell freeze the queue drops these mode 0
// spots and keeps the mode 1 ones.
constexpr BgAniSpot kSpots68[] = {Queued(0, 0, 609, 400, 1), Queued(1, 0, 177, 497, 1), Queued(2, 11, 685, 722, 0),
                                  Queued(1, 22, 254, 148, 0), Queued(1, 33, 593, 35, 0)};
constexpr BgAniSpot kSpots120[] = {Strip(0, 0, 0, 170, 170, 670, 136)};

// Expands to two initializers, the spots pointer and its count, so the count follows the array. It
// needs a real array, as std::size rejects a pointer.
#define TV_SPOTS(a) a, static_cast<int32_t>(std::size(a))

}  // namespace

// Rows are found by a linear search on the picture number, so their order is free, but a number
// above BGANI_PICTURE_MAX would never be found. A spot's offset must not exceed its wrap count by
// much: it is subtracted only once, so an offset up to the frame count still lands inside the
// strip.
const BgAniPictureDef BgAniPictureTable[BGANI_PICTURE_COUNT] = {
    {1, 5, 0.005, BgAniDraw::Additive, BgAniKind::Plain, TV_SPOTS(kSpots1), nullptr},
    {4, 2, 0.02, BgAniDraw::Queued, BgAniKind::Plain, TV_SPOTS(kSpots4), nullptr},
    {6, 12, 0.007, BgAniDraw::Keyed, BgAniKind::Sparkles, TV_SPOTS(kSpots6), kSparkles6},
    {10, 10, 0.01, BgAniDraw::Keyed, BgAniKind::Plain, TV_SPOTS(kSpots10), nullptr},
    {15, 10, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots15), nullptr},
    {19, 2, 0.005, BgAniDraw::Queued, BgAniKind::Plain, TV_SPOTS(kSpots19), nullptr},
    {21, 7, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots21), nullptr},
    {22, 7, 0.005, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots22), nullptr},
    {24, 7, 0.005, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots24), nullptr},
    {25, 7, 0.005, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots25), nullptr},
    {27, 7, 0.005, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots27), nullptr},
    {30, 10, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots30), nullptr},
    {41, 12, 0.009, BgAniDraw::Keyed, BgAniKind::Sparkles, TV_SPOTS(kSpots41), kSparkles41},
    {42, 9, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots42), nullptr},
    {43, 9, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots43), nullptr},
    {44, 9, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots44), nullptr},
    {48, 7, 0.01, BgAniDraw::Opaque, BgAniKind::Plain, TV_SPOTS(kSpots48), nullptr},
    {55, 2, 0.005, BgAniDraw::Queued, BgAniKind::Plain, TV_SPOTS(kSpots55), nullptr},
    {57, 10, 0.018, BgAniDraw::Keyed, BgAniKind::HoldRestart, TV_SPOTS(kSpots57), nullptr},
    {58, 2, 0.005, BgAniDraw::Keyed, BgAniKind::Plain, TV_SPOTS(kSpots58), nullptr},
    {68, 11, 0.02, BgAniDraw::Queued, BgAniKind::Plain, TV_SPOTS(kSpots68), nullptr},
    {120, 10, 0.005, BgAniDraw::Keyed, BgAniKind::Plain, TV_SPOTS(kSpots120), nullptr},
};

#undef TV_SPOTS
