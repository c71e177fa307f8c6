/*
 * Draws character sheets, the facing arrow and the shadow, and saves the party's files.
 * CharacterSpriteSet walks the frames of a sheet and gives each its own FramePen,
 * DrawCharacterFrame turns the frame number into a facing and a pose, and Figure draws the result
 * in coordinates relative to the frame. The frames lie side by side, so the pen's clipping is what
 * keeps a long blade out of the next frame.
 */
#include "UnitSprites.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint16_t kKey = 0;  // black: the top-left pixel, transparent
constexpr uint16_t kSkin = Rgb565(30, 50, 20);
constexpr uint16_t kDark = Rgb565(4, 8, 4);
constexpr uint16_t kSteel = Rgb565(26, 56, 28);
constexpr uint16_t kIce = Rgb565(18, 56, 31);
constexpr uint16_t kGlow = Rgb565(31, 60, 8);

// Consecutive types get different colours, so the party's types 0, 1 and 2 can be told apart; type
// 3 is blue again.
uint16_t TunicOf(int32_t type) {
    switch (type % 3) {
    case 0: return Rgb565(6, 20, 28);   // blue
    case 1: return Rgb565(26, 10, 6);   // red
    default: return Rgb565(8, 40, 8);   // green
    }
}

// Draws into one frame of a side-by-side sheet, clipped to the frame.
struct FramePen {
    // A reference, so the sprite set must outlive the pen.
    KvsSpriteSet& set;
    int32_t left;
    // Both corners are included, so Rect(12, 23, 27, 43) is 16 wide and 21 high.
    void Rect(int x0, int y0, int x1, int y1, uint16_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (x >= 0 && y >= 0 && x < kCharFrameWidth && y < kCharFrameHeight) set.At(left + x, y) = colour;
    }
    void Disc(int cx, int cy, int r, uint16_t colour) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) Rect(cx + x, cy + y, cx + x, cy + y, colour);
    }
};

// A standing figure: head, tunic, legs apart by `stride`, eyes by facing, a blade held out
// by `reach` pixels, a glow over the head while casting.
void Figure(FramePen& pen, int facing, int stride, int reach, bool glow, uint16_t tunic) {
    // The legs mirror each other around column 20: stride 0 puts them at x 16..19 and 21..24,
    // stride 4 at 12..15 and 25..28.
    pen.Rect(20 - 4 - stride, 44, 20 - 1 - stride, 55, kDark);
    pen.Rect(20 + 1 + stride, 44, 20 + 4 + stride, 55, kDark);
    pen.Rect(12, 23, 27, 43, tunic);
    pen.Disc(20, 15, 7, kSkin);
    // Facing 1 falls through all the branches and gets no eyes, as it is seen from behind.
    if (facing == 2) {
        pen.Rect(17, 14, 17, 15, kDark);
        pen.Rect(23, 14, 23, 15, kDark);
    } else if (facing == 3) {
        pen.Rect(15, 14, 16, 15, kDark);
    } else if (facing == 4) {
        pen.Rect(24, 14, 25, 15, kDark);
    }
    if (reach > 0) {
        const int dir = facing == 3 ? -1 : 1;
        // The blade starts at the tunic's edge and grows outwards, to the left from x 12 for
        // facing 3 and to the right from x 27 otherwise. Rect needs its smaller x first, hence the
        // two choices.
        pen.Rect(dir > 0 ? 27 : 12 - reach, 30, dir > 0 ? 27 + reach : 12, 31, kSteel);
    }
    if (glow) pen.Disc(20, 4, 3, kGlow);
}

// The tests run from the highest frames down, because the split by 21 holds only for frames 0..83;
// frame 84 would come out as facing 5.
void DrawCharacterFrame(FramePen& pen, int32_t type, int frame) {
    const uint16_t tunic = TunicOf(type);
    if (frame >= 89) {  // death: the figure sinks to the ground
        const int k = frame - 89;
        // The lower edge stays at row 55 while the top drops from 40 to 52, and the head slides
        // right and down along with it.
        pen.Rect(8, 40 + k * 3, 31, 55, tunic);
        pen.Disc(8 + k * 2, 44 + k * 2, 5, kSkin);
        return;
    }
    if (frame >= 84) {  // flourish: the blade raised higher each frame
        Figure(pen, 2, 0, 0, false, tunic);
        // The top of the blade rises from row 24 to row 8 in steps of four; its lower end stays at
        // row 40.
        pen.Rect(29, 24 - (frame - 84) * 4, 30, 40, kSteel);
        return;
    }
    // Frame 50 gives facing 3 and f 8, the frozen pose seen from the left side.
    const int facing = frame / 21 + 1;
    const int f = frame % 21;
    if (f <= 2) Figure(pen, facing, f == 1 ? 1 : 0, 0, false, tunic);                 // idle
    else if (f <= 5) Figure(pen, facing, (f - 3) * 2, 0, false, tunic);               // walk
    else if (f == 6) Figure(pen, facing, 3, 0, false, tunic);                         // dodge
    else if (f == 7) Figure(pen, facing, 0, 0, false, Rgb565(31, 40, 28));            // hit
    else if (f == 8) Figure(pen, facing, 0, 0, false, kIce);                          // frozen
    else if (f <= 18) Figure(pen, facing, 1, 2 + ((f - 9) % 5) * 2, false, tunic);    // attacks
    else Figure(pen, facing, 0, 0, true, tunic);                                      // casting
}

}  // namespace

KvsSpriteSet CharacterSpriteSet(int32_t type) {
    KvsSpriteSet set = KvsStrip('0', kCharFrameWidth, kCharFrameHeight, kCharFrameCount, kCharAnchorX, kCharAnchorY);
    for (int f = 0; f < kCharFrameCount; ++f) {
        FramePen pen{set, f * kCharFrameWidth};
        DrawCharacterFrame(pen, type, f);
    }
    return set;
}

// Frame 0 is never drawn, so the direction number can be used directly as the frame index.
KvsSpriteSet FacingArrowSet() {
    constexpr int kSize = 24;
    KvsSpriteSet set = KvsStrip('0', kSize, kSize, 5, kSize / 2, kSize / 2);
    const uint16_t colour = Rgb565(31, 52, 4);
    for (int d = 1; d <= 4; ++d) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // A triangle whose tip lies on the frame's edge in direction d.
                int along = 0;  // distance from the tip
                int across = 0;
                switch (d) {
                case 1: along = y - 2; across = x - kSize / 2; break;
                case 2: along = kSize - 3 - y; across = x - kSize / 2; break;
                case 3: along = x - 2; across = y - kSize / 2; break;
                default: along = kSize - 3 - x; across = y - kSize / 2; break;
                }
                // Half the width follows the distance from the tip: one row at along 0 is a single
                // pixel, and at along 17 it spans 17 pixels.
                if (along >= 0 && along < kSize - 6 && std::abs(across) * 2 <= along) set.At(d * kSize + x, y) = colour;
            }
        }
    }
    return set;
}

KvbPicture ShadowPicture() {
    KvbPicture picture(48, 16, kKey);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (x - 23.5) / 22.0;
            const double dy = (y - 7.5) / 7.0;
            // The ellipse covers x 2..45 and y 1..14, which leaves a transparent border around it.
            if (dx * dx + dy * dy <= 1.0 && !(x == 0 && y == 0)) picture.At(x, y) = Rgb555(3, 3, 4);
        }
    return picture;
}

// The loop tests ok as well, so after a failed write no further character sheet is drawn or saved.
bool WritePartySprites(const std::filesystem::path& root) {
    bool ok = WriteKvs(root / "Common/Spr/arrow.kvs", FacingArrowSet());
    ok = ok && WriteKvb(root / "Common/Spr/shadow.kvb", ShadowPicture());
    for (int32_t type = 0; type <= 2 && ok; ++type) {
        char name[16];
        std::snprintf(name, sizeof name, "ch%03d.kvs", type);
        ok = WriteKvs(root / "Common/Char" / name, CharacterSpriteSet(type));
    }
    return ok;
}
