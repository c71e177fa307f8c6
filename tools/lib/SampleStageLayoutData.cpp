// The layouts of the sample stages 1, 2 and 30, one character per tile (SampleTerrain.h).
#include "SampleTerrain.h"

namespace {

// Stage 1, 17 x 20: a river with a bridge on the road of row 11, woods and an old wall.
const char* const kStage1[] = {
    "TTTT.....~~....##", "TTT......~~.....#", "TT.......~~..#..#", "T........~~..#...", "....TT...~~......",
    "...TTT...~~...TT.", "....T....~~..TTT.", ".........~~...T..", "....=====~~......", "....=...=~~......",
    "....=...=~~......", "=================", "....=....~~..=...", "....=....~~..=...", "..TT=....~~..=...",
    ".TTT=....~~..====", "..T.=....~~......", "....=....~~...TT.", "##..=....~~..TTTT", "###.=....~~.TTTTT",
};

// Stage 2, 12 x 20: a road from north to south between two ponds.
const char* const kStage2[] = {
    "TT....==....", "T.....==..TT", "......==...T", "......==....", "......==....", "..~~..==....", ".~~~~.==....",
    "..~~..==..##", "......==..#.", "..TT..==....", ".TTT..==....", "..T...==....", "......==..T.", "##....==.TTT",
    "#.....==..T.", "......==....", "..~~..==....", ".~~~~.==..TT", "..~~..==.TTT", "......==..TT",
};

// Stage 30, 12 x 10: a road across a snowfield between a ruin and a frozen lake.
const char* const kStage30[] = {
    "TT....####..", "T.....#..#..", "............", "..TT......~~", "..T......~~~",
    "============", "...T.....~~~", "..TTT.....~~", "...T....##..", "T.......#..T",
};

}  // namespace

const SampleStageLayout kSampleStageLayouts[] = {
    {1, 17, 20, kStage1},
    {2, 12, 20, kStage2},
    {30, 12, 10, kStage30},
};
const int kSampleStageLayoutCount = 3;
