#include "StagePictures.h"

#include <algorithm>

#include "PicturePainter.h"

namespace {

// The right and bottom edges are exclusive and nothing is clipped here, so callers keep within the
// picture.
void Fill(KvbPicture& p, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) p.At(x, y) = colour;
}

void Frame(KvbPicture& p, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    Fill(p, left, top, right, top + 2, colour);
    Fill(p, left, bottom - 2, right, bottom, colour);
    Fill(p, left, top, left + 2, bottom, colour);
    Fill(p, right - 2, top, right, bottom, colour);
}

struct Corner {
    int32_t x, y;
};
// Four boxes of 171 x 42 side by side: two columns fill the width of 342 and two rows run from 54
// to the bottom at 138.
constexpr Corner kHighlights[4] = {{0, 54}, {171, 54}, {0, 96}, {171, 96}};

}  // namespace

KvbPicture ConditionPicture() {
    KvbPicture p(280, 1250, 0);
    Fill(p, 2, 2, 278, 40, kVictoryHeader555);
    Fill(p, 2, 40, 278, 48, kPanelEdge555);
    Fill(p, 2, 52, 278, 90, kDefeatHeader555);
    Fill(p, 2, 90, 278, 98, kPanelEdge555);
    for (int32_t c = 1; c <= 45; ++c) {
        // Rows are 25 high, from 100 for c = 1 to 1200 for c = 45, ending at 1225 of 1250. The
        // bar's length, 5 * c - 0 from x = 8, tells the rows apart: 5 pixels in the first, 225 in
        // the last.
        const int32_t top = c * 25 + 75;
        Fill(p, 2, top, 278, top + 25, kPanelBody555);
        Fill(p, 8, top + 8, 8 + 5 * c, top + 17, kConditionText555);
    }
    return p;
}

KvbPicture BannerPicture() {
    KvbPicture p(580, 80, 0);
    Fill(p, 4, 4, 576, 76, kBanner555);
    Fill(p, 4, 36, 576, 44, Rgb555(24, 16, 0));
    return p;
}

KvbPicture StageNamePicture(int32_t stage) {
    KvbPicture p(400, 6 * 91, Rgb555(3, 3, 3));
    const uint16_t plate = Rgb555(10 + stage % 16, 20, 8 + stage % 8);
    // The plate grows by 60 pixels a frame, its right edge moving from 70 to 370 of 400.
    for (int32_t f = 0; f < 6; ++f) Fill(p, 10, 91 * f + 25, 10 + 60 * (f + 1), 91 * f + 66, plate);
    return p;
}

KvbPicture LoadBarPicture(uint16_t barColour) {
    KvbPicture p(342, 138, 0);
    Fill(p, 0, 0, 290, 20, barColour);
    for (const auto& h : kHighlights) Frame(p, h.x, h.y, h.x + 171, h.y + 42, kButtonHighlight555);
    return p;
}

KvbPicture GameOverPicture() {
    KvbPicture p(640, 480, kGameOver555);
    const int32_t plates[4][2] = {{11, 39}, {57, 84}, {103, 131}, {148, 178}};
    for (const auto& at : plates) Fill(p, at[0] + 6, at[1] + 6, at[0] + 165, at[1] + 36, Rgb555(14, 3, 3));
    Fill(p, 200, 300, 440, 340, Rgb555(20, 2, 2));  // the words' plate
    return p;
}

KvbPicture TorchAnimationPicture() {
    KvbPicture p(175, 26, 0);
    for (int32_t f = 0; f < 5; ++f) {
        const int32_t left = f * 35;
        // The flame rises 3 pixels a frame, from 16 to 4. In the last frame the disc is centred at
        // 6 with radius 5, so it still fits under the top edge.
        const int32_t flameTop = 16 - 3 * f;
        PaintRect(p, left + 14, flameTop, left + 21, 24, Rgb555(10 + 4 * f, 6 + 2 * f, 1));
        PaintDisc(p, left + 17, flameTop + 2, 3 + f / 2, Rgb555(12 + 4 * f, 10 + 3 * f, 2 + f));
    }
    return p;
}

KvbPicture WaterfallAnimationPicture() {
    KvbPicture p(630, 329, Rgb555(2, 6, 12));
    for (int32_t f = 0; f < 10; ++f) {
        const int32_t left = 126 * (f % 5);
        const int32_t top = 137 * (f / 5);
        PaintRect(p, left + 24, top, left + 102, top + 137, Rgb555(6, 14, 24));
        for (int32_t band = 0; band < 5; ++band) {
            // Bands sit 28 apart, fall 3 pixels a frame and wrap at 137. Band 4 of frame 8 starts
            // at 136, and the std::min cuts it to one row so that it does not spill into the
            // frames below.
            const int32_t y = top + (band * 28 + f * 3) % 137;
            PaintRect(p, left + 30, y, left + 96, std::min(y + 6, top + 137), Rgb555(20, 26, 31));
        }
    }
    // Seven frames of 90 x 55 fill the strip under the two rows of 137. The ring widens by 5
    // pixels a side each frame and in the last spans 8 to 82, inside its own frame.
    for (int32_t f = 0; f < 7; ++f) {
        const int32_t left = 90 * f;
        PaintRect(p, left, 274, left + 90, 329, Rgb555(4, 10, 20));
        PaintFrame(p, left + 38 - 5 * f, 294 - f, left + 52 + 5 * f, 308 + f, 2, Rgb555(22, 28, 31));
    }
    return p;
}
