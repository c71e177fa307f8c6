/*
 * Draws the cut-scene pictures from filled rectangles and discs and saves them under the root
 * folder. The picture functions build their images in memory, and the two Write functions choose
 * the paths and save. Colours are computed from the portrait or sprite number, so a test can
 * recognise an image by its colour. Drawing starts away from the top-left corner, which keeps that
 * pixel at the colour key.
 */
#include "StoryPictures.h"

#include <cstdio>
#include <string>

namespace {

// Clips to the whole picture, not to one frame. In a sprite strip a shape that leaves its frame at
// the top or bottom would land in the neighbouring frame, so callers must keep within the frame
// height.
template <class Picture>
void Fill(Picture& p, int left, int top, int w, int h, uint16_t colour) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            if (x >= 0 && y >= 0 && x < static_cast<int>(p.width) && y < static_cast<int>(p.height)) p.At(x, y) = colour;
}

// The radius is inclusive, so radius 6 spans 13 pixels. Each pixel goes through Fill to get its
// clipping.
template <class Picture>
void Disc(Picture& p, int cx, int cy, int radius, uint16_t colour) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Fill(p, x, y, 1, 1, colour);
}

std::string ThreeDigits(int32_t n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", n);
    return digits;
}

// One actor figure in the frame whose top edge is `top`: a robe, a head, eyes on the facing's
// side (closed in a blink), legs apart in a stride, arms up in a special pose.
void DrawActor(KvsSpriteSet& set, int top, int32_t id, int facing, bool blink, int stride, int special) {
    const uint16_t robe = ActorRobeColour565(id);
    const uint16_t skin = Rgb565(28, 50, 20);
    const uint16_t dark = Rgb565(2, 4, 2);
    Fill(set, 9, top + 18, 14, 20, robe);
    Disc(set, 16, top + 11, 6, skin);
    // Facing 1 shows the back of the head, so it gets no eyes. Facing 2 has two, at x 13 and 18;
    // the side views have one. A blink halves the eye's height to one row.
    if (facing != 1) {
        const int eyeX = facing == 3 ? 11 : facing == 4 ? 18 : 13;
        Fill(set, eyeX, top + 10, 2, blink ? 1 : 2, dark);
        if (facing == 2) Fill(set, 18, top + 10, 2, blink ? 1 : 2, dark);
    }
    // Stride 1 moves the legs out to x 8 and 20; stride 2 brings both to x 14, where they cover
    // each other; standing has them at 11 and 17.
    const int spread = stride == 1 ? 3 : stride == 2 ? -3 : 0;
    Fill(set, 11 - spread, top + 38, 4, 8, robe);
    Fill(set, 17 + spread, top + 38, 4, 8, robe);
    if (special > 0) {
        Fill(set, 5, top + 8 - special % 4, 4, 14, skin);
        Fill(set, 23, top + 8 - special % 4, 4, 14, skin);
    }
}

}  // namespace

// For numbers from 0 up, each channel stays between 6 and 29, so the bust is never the black key.
// Number 1 gives (17, 19, 11). The colours repeat every 120 numbers.
uint16_t PortraitColour555(int32_t number) {
    return Rgb555(10 + (number * 7) % 20, 8 + (number * 11) % 22, 6 + (number * 5) % 24);
}

uint16_t ActorRobeColour565(int32_t spriteId) {
    return Rgb565(10 + (spriteId * 5) % 20, 20 + (spriteId * 9) % 40, 12 + (spriteId * 3) % 18);
}

KvbPicture DialogueBoxPicture() {
    KvbPicture box(608, 110, 0);
    Fill(box, 2, 2, 604, 106, Rgb555(20, 22, 28));  // a light frame
    Fill(box, 5, 5, 598, 100, kDialoguePanel555);
    return box;
}

KvbPicture ClickIconPicture() {
    KvbPicture icon(350, 35, 0);
    // A downward arrow that bobs down and back over the ten frames.
    for (int f = 0; f < 10; ++f) {
        // The drop runs 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, so the last frame leads back into the first
        // without a jump.
        const int drop = f < 5 ? f : 10 - f;
        for (int row = 0; row < 10; ++row) Fill(icon, f * 35 + 8 + row, 10 + drop + row, 19 - 2 * row, 1, Rgb555(31, 28, 8));
    }
    return icon;
}

KvbPicture NameBarPicture() {
    KvbPicture bar(107, 15, 0);
    // The two overlapping bars leave the corners in the key colour, which makes the ends look
    // rounded.
    Fill(bar, 3, 1, 101, 13, Rgb555(18, 10, 4));
    Fill(bar, 1, 3, 105, 9, Rgb555(18, 10, 4));
    return bar;
}

KvbPicture PortraitPicture(int32_t number) {
    KvbPicture face(170, 200, 0);
    if (number == 69) return face;  // the blank portrait
    const uint16_t colour = PortraitColour555(number);
    Disc(face, 85, 70, 42, colour);                   // head
    Fill(face, 30, 130, 110, 70, colour);             // shoulders
    Fill(face, 65, 60, 10, 8, Rgb555(2, 2, 4));       // eyes
    Fill(face, 95, 60, 10, 8, Rgb555(2, 2, 4));
    // The bottom edge of the mouth stays at row 95 while the top rises: number % 3 of 0 gives 4
    // rows, 2 gives 8 rows from row 88.
    Fill(face, 70, 92 - number % 3 * 2, 30, 4 + number % 3 * 2, Rgb555(20, 4, 4));  // the mouth tells the expression
    return face;
}

// Frame 0 is facing 1 standing; 1..6 are an open-eyed and a blinking frame for each of facings
// 2..4; 7..18 are three steps per facing; 19..30 are the special poses 1..12. Facing 3 thus stands
// in frame 3, blinks in 4 and walks in 13..15. The arm height follows special % 4, so the special
// poses repeat every four frames.
KvsSpriteSet ActorSpriteSet(int32_t spriteId) {
    KvsSpriteSet set = KvsStrip('1', kActorFrameWidth, kActorFrameHeight, kActorFrameCount, kActorFrameWidth / 2,
                                kActorFrameHeight - 2);
    const auto top = [](int frame) { return frame * kActorFrameHeight; };
    DrawActor(set, top(0), spriteId, 1, false, 0, 0);
    for (int facing = 2; facing <= 4; ++facing) {
        DrawActor(set, top(2 * facing - 3), spriteId, facing, false, 0, 0);
        DrawActor(set, top(2 * facing - 2), spriteId, facing, true, 0, 0);
    }
    for (int facing = 1; facing <= 4; ++facing)
        for (int step = 0; step < 3; ++step) DrawActor(set, top(3 * (facing - 1) + 7 + step), spriteId, facing, false, step, 0);
    for (int frame = 19; frame < kActorFrameCount; ++frame) DrawActor(set, top(frame), spriteId, 2, false, 0, frame - 18);
    return set;
}

bool WriteDialoguePictures(const std::filesystem::path& root) {
    const std::filesystem::path spr = root / "Common/Spr";
    bool ok = WriteKvb(spr / "dialogue.kvb", DialogueBoxPicture());
    ok = ok && WriteKvb(spr / "click.kvb", ClickIconPicture());
    ok = ok && WriteKvb(spr / "namebar.kvb", NameBarPicture());
    for (int32_t number : {0, 1, 2, 69, 135})
        ok = ok && WriteKvb(root / "Common/Dialog" / ("ch" + ThreeDigits(number) + ".kvb"), PortraitPicture(number));
    return ok;
}

// The alternate art has the same pixels and differs only in its file name, such as vs007b.kvs.
bool WriteActorSprites(const std::filesystem::path& root, int32_t spriteId, bool altArt) {
    return WriteKvs(root / "Common/Script" / ("vs" + ThreeDigits(spriteId) + (altArt ? "b" : "") + ".kvs"),
                    ActorSpriteSet(spriteId));
}
