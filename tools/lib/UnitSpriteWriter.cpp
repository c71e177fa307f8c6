/*
 * Builds unit sprite sets and the party's shadow in memory from rectangles and simple distance
 * tests, and saves character and skill sets under the names the game's folders use. Character
 * frames are stacked top to bottom, so DrawFigure takes the top row of a frame; skill, flame and
 * arrow frames lie side by side and are offset in x instead. Pixels left undrawn keep the
 * background of the new set, which serves as the transparent colour.
 */
#include "UnitSpriteWriter.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

// Clips to the whole sheet only. In a stacked set this trims the sides of a frame, but rows above
// or below it belong to its neighbours.
void FillRect(KvsSpriteSet& set, int left, int top, int w, int h, uint16_t colour) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            if (x >= 0 && y >= 0 && x < static_cast<int>(set.width) && y < static_cast<int>(set.height))
                set.At(x, y) = colour;
}

// One figure in the frame whose top edge is `top`: body, head, an eye on the facing's side and
// the pose of the frame (0..20 within a facing).
void DrawFigure(KvsSpriteSet& set, int top, int type, int facing, int pose) {
    const uint16_t body = CharBodyColour565(type);
    const uint16_t light = Rgb565(31, 63, 31);
    const uint16_t dark = Rgb565(4, 8, 4);
    int lift = 0;
    if (pose == 7) lift = 2;                   // struck: knocked up a little
    FillRect(set, 10, top + 16 - lift, 12, 22, body);      // body
    FillRect(set, 11, top + 6 - lift, 10, 10, body);       // head
    const int eyeX = facing == 3 ? 11 : facing == 4 ? 18 : 15;
    if (facing != 1) FillRect(set, eyeX, top + 9 - lift, 3, 3, dark);
    // Only poses 4 and 5 spread the legs; pose 3 is drawn like standing.
    const bool stride = pose >= 3 && pose <= 5 && pose != 3;
    FillRect(set, stride ? 9 : 11, top + 38, 4, 8, body);   // legs
    FillRect(set, stride ? 19 : 17, top + 38, 4, 8, body);
    if (pose == 6) FillRect(set, facing == 3 ? 4 : 22, top + 16, 5, 16, light);  // guard: a shield
    // Painted after the body, head, eye and legs and larger than all of them together, so pose 8
    // looks the same for every type and facing.
    if (pose == 8) FillRect(set, 8, top + 4, 16, 42, Rgb565(12, 40, 31));        // frozen in ice
    if (pose >= 9 && pose <= 18) {                                               // swings: a blade
        // Poses 9..13 reach 4, 6, 8, 10 and 12 pixels, and 14..18 repeat that. The longest blade
        // passes the frame's side by two pixels, which FillRect cuts off.
        const int reach = 4 + ((pose - 9) % 5) * 2;
        FillRect(set, facing == 3 ? 10 - reach : 22, top + 20, reach, 3, light);
    }
    // Pose 19 draws the bar at row 2 and pose 20 at row 0. A higher pose would draw into the frame
    // above.
    if (pose >= 19) FillRect(set, 8, top + 2 - (pose - 19) * 2, 16, 3, Rgb565(31, 50, 8));  // casting
}

}  // namespace

// For types from 0 up, red and blue stay in 8..31 and green in 16..63, so no channel overflows.
// Type 1 gives (15, 29, 13); types 48 apart share a colour.
uint16_t CharBodyColour565(int type) {
    return Rgb565(8 + (type * 7) % 24, 16 + (type * 13) % 48, 8 + (type * 5) % 24);
}

KvsSpriteSet CharSpriteSet(int type) {
    KvsSpriteSet set = KvsStrip('1', kCharFrameWidth, kCharFrameHeight, kCharFrameCount, kCharFrameWidth / 2,
                                kCharFrameHeight - 2);
    // Each facing takes 21 frames in a row: facing 3 with pose 8 is frame 2 * 21 + 8 = 50.
    for (int facing = 1; facing <= 4; ++facing)
        for (int pose = 0; pose < 21; ++pose) DrawFigure(set, ((facing - 1) * 21 + pose) * kCharFrameHeight, type, facing, pose);
    // The flourish after a level-up: facing the viewer, the blade raised higher each frame.
    for (int i = 0; i < 5; ++i) {
        const int top = (84 + i) * kCharFrameHeight;
        DrawFigure(set, top, type, 2, 0);
        // The top of the blade climbs from row 16 to row 4 in steps of three.
        FillRect(set, 23, top + 4 + (4 - i) * 3, 3, 16, Rgb565(31, 63, 31));
    }
    // Dying: the figure sinks into the ground.
    for (int i = 0; i < 5; ++i) {
        const int top = (89 + i) * kCharFrameHeight;
        // The height shrinks through 36, 29, 22, 15 and 8 while the lower edge stays at row 46,
        // level with the feet point.
        const int h = 36 - i * 7;
        FillRect(set, 9, top + 46 - h, 14, h, CharBodyColour565(type));
    }
    return set;
}

KvsSpriteSet SkillSpriteSet(int frames, int facing) {
    KvsSpriteSet set = KvsStrip('0', 64, 64, frames, 32, 48);
    const uint16_t ring = Rgb565(31, 40 + facing * 5, 4);
    for (int f = 0; f < frames; ++f) {
        // The radius grows evenly from 6 to 30; with 18 frames, frame 1 has about 7.4. The divisor
        // falls back to 1 for a single frame to avoid dividing by zero. At radius 30 the ring's
        // outer edge stays just short of 32, so it does not touch the frame's border.
        const double radius = 6 + 24.0 * f / (frames > 1 ? frames - 1 : 1);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double d = std::hypot(x - 32.0, y - 32.0);
                if (std::fabs(d - radius) < 2) set.At(f * 64 + x, y) = ring;
            }
        // A small square, 20 pixels from the centre, marks the direction: facing 3 puts it at x
        // 9..14, facing 4 at x 49..54.
        const int dx = facing == 3 ? -1 : facing == 4 ? 1 : 0;
        const int dy = facing == 1 ? -1 : facing == 2 ? 1 : 0;
        FillRect(set, f * 64 + 29 + dx * 20, 29 + dy * 20, 6, 6, ring);
    }
    return set;
}

KvsSpriteSet CircleSpriteSet() {
    KvsSpriteSet set = KvsStrip('1', 142, 85, 16);
    for (int f = 0; f < 16; ++f)
        for (int y = 0; y < 85; ++y)
            for (int x = 0; x < 142; ++x) {
                const double ex = (x - 71.0) / 68;
                const double ey = (y - 42.0) / 40;
                const double r = ex * ex + ey * ey;
                // r is the squared distance scaled to the ellipse, so this band is the outer tenth
                // or so of the radius. The colour shifts with f, which makes the frames
                // distinguishable.
                if (r > 0.8 && r < 1.0) set.At(x, f * 85 + y) = Rgb565(8 + f, 63 - f * 2, 31);
            }
    return set;
}

KvsSpriteSet FlameSpriteSet(int frames) {
    KvsSpriteSet set = KvsStrip('0', 56, 48, frames, 28, 40);
    for (int f = 0; f < frames; ++f) {
        // The flame grows upwards from a fixed base. At f = 9 it is 44 high and reaches row 0 with
        // green 60; a further frame would be clipped at the top and push green past its six bits.
        const int h = 8 + f * 4;
        FillRect(set, f * 56 + 16, 44 - h, 24, h, Rgb565(31, 24 + f * 4, 2));
        FillRect(set, f * 56 + 22, 44 - h / 2, 12, h / 2, Rgb565(31, 60, 12));
    }
    return set;
}

KvsSpriteSet FacingArrowSet() {
    constexpr int kSize = 24;
    KvsSpriteSet set = KvsStrip('0', kSize, kSize, 5, kSize / 2, kSize / 2);
    const uint16_t colour = Rgb565(31, 52, 4);
    for (int d = 1; d <= 4; ++d)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // A triangle whose tip lies near the frame's edge in direction d.
                int along = 0;  // distance from the tip
                int across = 0;
                switch (d) {
                case 1: along = y - 2; across = x - kSize / 2; break;
                case 2: along = kSize - 3 - y; across = x - kSize / 2; break;
                case 3: along = x - 2; across = y - kSize / 2; break;
                default: along = kSize - 3 - x; across = y - kSize / 2; break;
                }
                // The triangle is 18 pixels long and widens by one pixel to each side for every
                // two along. For d = 1 the tip is at y 2 and the base at y 19. Since d starts at
                // 1, frame 0 stays blank.
                if (along >= 0 && along < kSize - 6 && std::abs(across) * 2 <= along) set.At(d * kSize + x, y) = colour;
            }
    return set;
}

KvbPicture ShadowPicture() {
    KvbPicture picture(48, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 1; x < 48; ++x) {
            const double dx = (x - 23.5) / 22.0;
            const double dy = (y - 7.5) / 7.0;
            if (dx * dx + dy * dy <= 1.0) picture.At(x, y) = Rgb555(3, 3, 4);
        }
    return picture;
}

// altArt changes only the file name; the pixels depend on type alone.
bool WriteCharSprites(const std::filesystem::path& root, int type, bool altArt) {
    char name[32];
    std::snprintf(name, sizeof name, "ch%03d%s.kvs", type, altArt ? "b" : "");
    return WriteKvs(root / "Common/Char" / name, CharSpriteSet(type));
}

// Writes one file per facing, such as s03_1.kvs to s03_4.kvs for sprite 3, and writes no more
// after a failure.
bool WriteSkillSprites(const std::filesystem::path& root, int sprite, int frames) {
    bool ok = true;
    for (int facing = 1; facing <= 4; ++facing) {
        char name[32];
        std::snprintf(name, sizeof name, "s%02d_%d.kvs", sprite, facing);
        ok = ok && WriteKvs(root / "Common/_skill" / name, SkillSpriteSet(frames, facing));
    }
    return ok;
}
