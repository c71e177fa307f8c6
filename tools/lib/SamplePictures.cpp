// The scene pictures of the sample tree: the title menu, the world map, the market and the
// endings, drawn with plain shapes of the project's own at the sizes the scenes cut them.
#include <string>

#include "PicturePainter.h"
#include "SampleData.h"

namespace {

namespace fs = std::filesystem;

// Each Rgb555 channel is five bits wide, so 31 is full strength and a value above it has no place
// in these constants.
constexpr uint16_t kBlack = Rgb555(0, 0, 0);
constexpr uint16_t kWhite = Rgb555(31, 31, 31);
constexpr uint16_t kGold = Rgb555(30, 24, 6);
constexpr uint16_t kWood = Rgb555(14, 8, 3);
constexpr uint16_t kWoodDark = Rgb555(8, 4, 1);
constexpr uint16_t kParchment = Rgb555(28, 26, 20);
constexpr uint16_t kInk = Rgb555(6, 4, 2);

// A colour of its own for each of n things.
uint16_t Hue(int n) { return Rgb555(8 + (n * 7) % 24, 8 + (n * 13) % 24, 8 + (n * 19) % 24); }

// Starts a sheet filled with kPaintKey, so whatever no shape covers afterwards stays key-coloured
// and marks the gaps between pieces. The casts narrow to 16 bits, so both sizes must stay within 0
// to 65535.
KvbPicture Keyed(int width, int height) {
    return KvbPicture(static_cast<uint16_t>(width), static_cast<uint16_t>(height), kPaintKey);
}

// Once a write fails, ok stays false and the && skips the later writes; the painting still runs,
// but no further file of this set is produced.
bool WriteTitlePictures(const fs::path& menu) {
    KvbPicture sa(640, 480, Rgb555(3, 5, 12));
    PaintRect(sa, 0, 400, 640, 480, Rgb555(2, 3, 8));
    PaintFrame(sa, 20, 270, 234, 398, 2, kGold);
    // The bars get shorter downwards: right edges 160, 145, 130, 115. The last ends at y 386, just
    // inside the frame that closes at 398.
    for (int k = 0; k < 4; ++k) PaintRect(sa, 40, 284 + 30 * k, 40 + 120 - 15 * k, 296 + 30 * k, Rgb555(20, 20, 24));
    bool ok = WriteKvb(menu / "sa.kvb", sa);
    for (int k = 0; k < 5; ++k) {
        // Drawn opaque: the whole rectangle is the picture.
        KvbPicture image(402, 480, Rgb555(4 + 3 * k, 6, 14 - 2 * k));
        // The two Hue offsets keep disc (1 to 5) and triangle (6 to 10) on different indexes, so
        // the shapes never share a colour within one image. The largest disc, radius 122, still
        // fits the 402 pixel width.
        PaintDisc(image, 200, 180, 90 + 8 * k, Hue(k + 1));
        PaintTriangle(image, 60, 470, 200, 260, 340, 470, Hue(k + 6));
        ok = ok && WriteKvb(menu / ("sa_" + std::to_string(k) + ".kvb"), image);
    }
    KvbPicture revert = Keyed(201, 130);
    PaintTriangle(revert, 2, 2, 2, 26, 20, 18, kWhite);
    PaintTriangle(revert, 4, 6, 4, 21, 14, 16, kGold);
    // Four rows of 25 pixels start at y 30 and end at 130, exactly the height of the sheet;
    // another row or a taller one needs a higher picture.
    for (int k = 0; k < 4; ++k) {
        PaintRect(revert, 0, 30 + 25 * k, 201, 55 + 25 * k, kGold);
        PaintFrame(revert, 0, 30 + 25 * k, 201, 55 + 25 * k, 2, kWhite);
        PaintRect(revert, 14, 39 + 25 * k, 134 - 15 * k, 47 + 25 * k, kInk);
    }
    ok = ok && WriteKvb(menu / "sa_revert.kvb", revert);
    KvbPicture sel = Keyed(240, 672);
    PaintRect(sel, 1, 1, 240, 80, Rgb555(6, 8, 16));
    PaintFrame(sel, 1, 1, 240, 80, 2, kGold);
    // Each of the four 60 pixel columns holds a filled block in the upper band and an empty frame
    // at the same column below it, from y 82 to 158.
    for (int d = 0; d < 4; ++d) {
        PaintRect(sel, 18 + 60 * d, 20, 62 + 60 * d, 68, Hue(d + 10));
        PaintFrame(sel, 60 * d + 2, 82, 60 * d + 58, 158, 3, kWhite);
    }
    for (int m = 0; m < 3; ++m) {
        // The third cell wraps to the start of a second row, 34 pixels lower. The disc centres are
        // therefore (36, 621), (108, 621) and (36, 655).
        const int x = m == 2 ? 0 : 72 * m, y = m == 2 ? 638 : 604;
        PaintDisc(sel, x + 36, y + 17, 14, kGold);
        PaintDisc(sel, x + 36, y + 17, 8, Hue(m + 14));
    }
    return ok && WriteKvb(menu / "SelStage.kvb", sel);
}

bool WriteWorldMapPictures(const fs::path& root) {
    KvbPicture map(1280, 960, Rgb555(4, 10, 22));
    PaintDisc(map, 640, 500, 420, Rgb555(8, 18, 6));
    PaintDisc(map, 880, 600, 260, Rgb555(10, 20, 7));
    PaintDisc(map, 330, 300, 200, Rgb555(9, 17, 6));
    for (int k = 0; k < 9; ++k) {
        // The remainder scatters the peaks without random numbers, so each run draws the same map.
        // For k = 6, 426 % 420 = 6 gives y = 206, while k = 5 gives 555.
        const int x = 260 + 95 * k, y = 200 + (k * 71) % 420;
        PaintTriangle(map, x - 40, y + 30, x, y - 40, x + 40, y + 30, Rgb555(15, 12, 9));
        // The snow cap shares the peak's apex and must follow the mountain. At 24 pixels below the
        // apex the slope is about 13 pixels wide on either side, so a half width of 12 stays
        // inside it.
        PaintTriangle(map, x - 12, y - 16, x, y - 40, x + 12, y - 16, kWhite);
    }
    // Painted after the mountains, this disc covers the tip of the last peak, whose apex is at
    // (1020, 308).
    PaintDisc(map, 1050, 220, 120, Rgb555(8, 14, 4));
    bool ok = WriteKvb(root / "Tavrenix/Backgrd/WorldMap.kvb", map);

    // The labels repeat every 31 pixels and are 30 high, which leaves one key-coloured row between
    // them. Label 24 runs from y 714 to 744 in a height of 745.
    KvbPicture labels = Keyed(160, 31 * 23 + 32);
    for (int n = 1; n <= 24; ++n) {
        // Labels count from 1, hence n - 1 in the position. The last two, 23 and 24, are 160 wide
        // instead of 112.
        const int top = 31 * (n - 1) + 1, width = n < 23 ? 112 : 160;
        PaintRect(labels, 0, top, width, top + 30, kParchment);
        PaintFrame(labels, 0, top, width, top + 30, 2, kInk);
        // The number of bars, 1 to 4, helps to tell labels apart. Four bars end at x 94, so they
        // fit the narrow labels too.
        for (int bar = 0; bar < 1 + n % 4; ++bar) PaintRect(labels, 12 + 22 * bar, top + 10, 28 + 22 * bar, top + 20, Hue(n));
    }
    ok = ok && WriteKvb(root / "Tavrenix/Backgrd/location.kvb", labels);

    // Both marker sheets share one layout and differ only in the coat colour, so a change to the
    // cells applies to the two files together.
    for (int alt = 0; alt < 2; ++alt) {
        KvbPicture marker = Keyed(160, 320);
        const uint16_t coat = alt == 0 ? Rgb555(24, 6, 6) : Rgb555(6, 10, 26);
        // A cell is 80 by 80: the row selects the facing, in the order of the dx and dy tables
        // below, and the column selects the walking frame.
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 2; ++col) {
                const int cx = 80 * col + 40, cy = 80 * row + 40;
                PaintRect(marker, cx - 10, cy - 4, cx + 10, cy + 22, coat);
                PaintDisc(marker, cx, cy - 14, 10, Rgb555(28, 22, 16));
                const int stride = col == 0 ? 4 : -4;  // the feet swap between the two frames
                // With stride 4 the feet overlap around the centre (cx - 4 to cx + 2 and cx - 2 to
                // cx + 4). With -4 they stand apart, at cx - 12 to cx - 6 and cx + 6 to cx + 12.
                PaintRect(marker, cx - 8 + stride, cy + 22, cx - 2 + stride, cy + 32, kWoodDark);
                PaintRect(marker, cx + 2 - stride, cy + 22, cx + 8 - stride, cy + 32, kWoodDark);
                const int dx[4] = {0, 0, -12, 12}, dy[4] = {-12, 12, 0, 0};  // up, down, left, right
                // Halving dy keeps the dot on the head for up and down, 6 pixels from its centre,
                // while the full 12 sideways makes it stick out past the radius of 10. It has to
                // be painted after the head.
                PaintDisc(marker, cx + dx[row], cy - 14 + dy[row] / 2, 3, kBlack);
            }
        }
        ok = ok && WriteKvb(root / (alt == 0 ? "Common/Spr/mini.kvb" : "Common/Spr/minib.kvb"), marker);
    }
    KvbPicture pointer = Keyed(80, 80);
    PaintTriangle(pointer, 16, 10, 64, 10, 40, 70, kGold);
    PaintTriangle(pointer, 26, 18, 54, 18, 40, 52, Rgb555(31, 12, 4));
    ok = ok && WriteKvb(root / "Common/Spr/pointer.kvb", pointer);
    KvbPicture flag = Keyed(35, 23);
    for (int f = 0; f < 5; ++f) {
        PaintRect(flag, 7 * f + 1, 1, 7 * f + 2, 23, kWood);
        // The cloth grows from 1 to 5 pixels over the frames. In the last one it spans x 30 to 35,
        // the right edge of the sheet, so a wider cloth would need wider cells than 7.
        PaintRect(flag, 7 * f + 2, 2, 7 * f + 3 + f, 9, Rgb555(30, 4, 4));
    }
    return ok && WriteKvb(root / "Common/Spr/bat.kvb", flag);
}

// Res.kvb: every piece the market cuts from it, at its place.
KvbPicture MarketSheet() {
    // The pieces are packed tightly at fixed coordinates, some only a pixel or a few apart, such
    // as the frames ending at x 353 and starting at 354. Check the neighbours before moving or
    // enlarging one.
    KvbPicture sheet = Keyed(640, 240);
    const int pressed[4][4] = {{2, 1, 52, 48}, {61, 0, 108, 46}, {119, 3, 156, 46}, {169, 1, 198, 47}};
    for (int t = 0; t < 4; ++t) {
        PaintRect(sheet, pressed[t][0], pressed[t][1], pressed[t][2], pressed[t][3], Rgb555(20, 14, 4));
        // The disc is centred across its tab from the two x edges, (2 + 52) / 2 = 27 for the
        // first, because the tabs differ in width.
        PaintDisc(sheet, (pressed[t][0] + pressed[t][2]) / 2, 24, 10, Hue(t + 20));
    }
    const int lit[4][2] = {{1, 49}, {61, 104}, {118, 152}, {168, 194}};
    for (int t = 0; t < 4; ++t) PaintRect(sheet, lit[t][0], 149, lit[t][1], 162, kGold);
    PaintRect(sheet, 198, 0, 636, 138, kParchment);
    PaintFrame(sheet, 198, 0, 636, 138, 3, kWood);
    PaintRect(sheet, 1, 49, 197, 106, kParchment);
    for (int line = 0; line < 3; ++line) PaintRect(sheet, 10, 58 + 16 * line, 180 - 30 * line, 66 + 16 * line, kInk);
    PaintRect(sheet, 1, 110, 148, 122, Rgb555(4, 18, 4));
    PaintRect(sheet, 1, 124, 100, 136, Rgb555(18, 4, 4));
    PaintRect(sheet, 181, 167, 194, 178, kGold);
    PaintFrame(sheet, 394, 164, 584, 183, 2, Rgb555(28, 28, 10));
    PaintFrame(sheet, 199, 164, 391, 183, 2, Rgb555(10, 28, 28));
    PaintFrame(sheet, 354, 141, 508, 162, 2, Rgb555(28, 28, 10));
    PaintFrame(sheet, 199, 141, 353, 162, 2, Rgb555(10, 28, 28));
    PaintFrame(sheet, 102, 166, 145, 182, 2, Rgb555(28, 28, 10));
    PaintRect(sheet, 39, 166, 100, 183, Rgb555(26, 20, 6));
    PaintRect(sheet, 39, 183, 100, 200, Rgb555(20, 26, 6));
    PaintTriangle(sheet, 38, 202, 38, 226, 54, 218, kWhite);
    PaintFrame(sheet, 1, 165, 37, 231, 3, kGold);
    PaintTriangle(sheet, 148, 166, 161, 166, 154, 189, Rgb555(31, 10, 4));
    PaintRect(sheet, 102, 183, 105, 187, kInk);
    for (int code = 0; code < 5; ++code) PaintDisc(sheet, 72 + 25 * code, 210, 6, Hue(code + 30));
    return sheet;
}

// An item's icon: a disc for consumables, a blade for weapons, a block for armour, a diamond
// for accessories, each in a colour of its own.
void PaintIcon(KvbPicture& icons, int item) {
    // Icons sit in 34 pixel cells, 18 to a row. Item 224 falls in column 8 of row 12, at (272,
    // 408), inside the 612 by 442 sheet.
    const int x = 34 * (item % 18), y = 34 * (item / 18);
    const uint16_t colour = Hue(item);
    // The order of the tests matters: items below 21 are taken here, so the next branch's item <=
    // 40 means 21 to 40.
    if (item < 21) {
        PaintDisc(icons, x + 17, y + 17, 12, colour);
    } else if (item <= 40 || (item >= 214 && item <= 219)) {
        // Two triangles share the vertical edge at x + 17 and together form the diamond.
        PaintTriangle(icons, x + 17, y + 3, x + 31, y + 17, x + 17, y + 31, colour);
        PaintTriangle(icons, x + 17, y + 3, x + 3, y + 17, x + 17, y + 31, colour);
    } else if ((item >= 176 && item <= 207) || item == 212 || item == 213) {
        PaintRect(icons, x + 6, y + 6, x + 28, y + 28, colour);
    } else {
        // Reached by whatever the ranges above leave over: 41 to 175, 208 to 211 and 220 upwards.
        // The wooden grip is painted second, over the blade's lower end.
        PaintTriangle(icons, x + 4, y + 29, x + 29, y + 4, x + 31, y + 8, colour);
        PaintRect(icons, x + 4, y + 24, x + 10, y + 30, kWood);
    }
}

bool WriteMarketPictures(const fs::path& root) {
    const fs::path market = root / "Common/Market";
    const fs::path hinfo = root / "Common/Hinfo";
    KvbPicture back(640, 480, kWood);
    PaintRect(back, 0, 380, 640, 480, kWoodDark);
    for (int x = 0; x < 640; x += 80) PaintRect(back, x, 0, x + 4, 380, kWoodDark);
    bool ok = WriteKvb(market / "Back.kvb", back);
    ok = ok && WriteKvb(market / "Res.kvb", MarketSheet());

    // One 13 pixel row per item. The names and the icons both run over 225 items, so the sheet
    // height and both loops have to change together.
    KvbPicture names = Keyed(65, 13 * 225);
    // The remainder varies the bar's right end from 12 to 61, so it stays inside the 65 pixel
    // width.
    for (int i = 0; i < 225; ++i) PaintRect(names, 2, 13 * i + 3, 12 + (i * 7) % 50, 13 * i + 10, Hue(i));
    ok = ok && WriteKvb(market / "Text.kvb", names);
    KvbPicture icons = Keyed(612, 442);
    for (int i = 0; i < 225; ++i) PaintIcon(icons, i);
    ok = ok && WriteKvb(hinfo / "itm.kvb", icons);
    KvbPicture elements = Keyed(352, 30);
    for (int e = 0; e < 16; ++e) PaintDisc(elements, 22 * e + 11, 15, 9, Hue(e + 40));
    ok = ok && WriteKvb(hinfo / "element.kvb", elements);

    KvbPicture players = Keyed(1080, 122);
    for (int costume = 0; costume < 2; ++costume) {
        for (int r = 0; r < 15; ++r) {
            for (int dim = 0; dim < 2; ++dim) {
                // Bright portraits fill the left 540 pixels (15 of 36), dimmed ones the right, and
                // the second costume lies 61 lower. For r = 14 and dim = 1, x is 1044 and the cell
                // ends at the sheet's edge, 1080.
                const int x = 540 * dim + 36 * r, y = 61 * costume;
                const uint16_t face = dim == 0 ? Rgb555(28, 22, 16) : Rgb555(12, 10, 8);
                // Dimmed hair has one grey for everybody; only bright portraits are told apart by
                // colour. The 15 * costume step gives the second costume indexes 65 to 79, after
                // the first one's 50 to 64.
                const uint16_t hair = dim == 0 ? Hue(r + 50 + 15 * costume) : Rgb555(6, 6, 6);
                PaintRect(players, x + 1, y + 1, x + 36, y + 61, dim == 0 ? Rgb555(10, 10, 18) : Rgb555(4, 4, 8));
                PaintDisc(players, x + 18, y + 28, 12, face);
                PaintRect(players, x + 6, y + 12, x + 30, y + 20, hair);
            }
        }
    }
    ok = ok && WriteKvb(market / "Player.kvb", players);

    const struct {
        const char* name;
        int width, height;
    } pages[] = {{"status.kvb", 527, 367}, {"outfit.kvb", 633, 424}, {"item.kvb", 589, 424}};
    for (const auto& p : pages) {
        KvbPicture page(static_cast<uint16_t>(p.width), static_cast<uint16_t>(p.height), kParchment);
        PaintFrame(page, 0, 0, p.width, p.height, 4, kWood);
        PaintFrame(page, 24, 138, 230, 360, 2, kInk);
        // The second frame reaches x 540, so the 527 pixel status page goes without it, while the
        // outfit and item pages have room.
        if (p.width > 560) PaintFrame(page, 330, 8, 540, 360, 2, kInk);
        ok = ok && WriteKvb(market / p.name, page);
    }
    return ok;
}

bool WriteEndingPictures(const fs::path& menu) {
    KvbPicture back1(640, 480, Rgb555(2, 2, 8));
    PaintDisc(back1, 520, 90, 40, Rgb555(28, 28, 22));
    bool ok = WriteKvb(menu / "endback1.kvb", back1);
    KvbPicture back2(640, 480, Rgb555(20, 12, 10));
    PaintRect(back2, 0, 380, 640, 480, Rgb555(8, 14, 6));
    PaintDisc(back2, 480, 380, 70, Rgb555(30, 22, 6));
    ok = ok && WriteKvb(menu / "endback2.kvb", back2);
    KvbPicture endb(294, 408, Rgb555(14, 14, 16));
    PaintFrame(endb, 0, 0, 294, 408, 6, Rgb555(22, 22, 24));
    ok = ok && WriteKvb(menu / "endb.kvb", endb);
    const struct {
        const char* name;
        int count;
    } strips[] = {{"mphoto.kvb", 7}, {"mphotob.kvb", 5}, {"x_photo.kvb", 5}};
    for (const auto& s : strips) {
        // The photos stand side by side, each 294 by 408 like endb.kvb. The white fill remains
        // visible as an 8 pixel border around each painted area.
        KvbPicture photos(static_cast<uint16_t>(294 * s.count), 408, kWhite);
        for (int k = 0; k < s.count; ++k) {
            const int x = 294 * k;
            PaintRect(photos, x + 8, 8, x + 286, 400, Hue(k + 60));
            PaintDisc(photos, x + 200, 100, 36, Rgb555(30, 26, 8));
            PaintRect(photos, x + 60, 240, x + 170, 380, Hue(k + 70));
            PaintTriangle(photos, x + 50, 240, x + 115, 180, x + 180, 240, kWood);
        }
        ok = ok && WriteKvb(menu / s.name, photos);
    }
    const struct {
        const char* name;
        int height;
    } credits[] = {{"text01.kvb", 900}, {"text02.kvb", 900}, {"xtext.kvb", 1050}};
    for (const auto& c : credits) {
        KvbPicture text = Keyed(320, c.height);
        // Bars stop before touching the bottom: at height 900 the last starts at y 860, since 890
        // + 10 is not below 900. The left end stays under 100 and the right end above 200, so no
        // bar is empty; y = 50 gives 90 to 210.
        for (int y = 20; y + 10 < c.height; y += 30) PaintRect(text, 60 + (y * 3) % 40, y, 260 - (y * 7) % 60, y + 10, kWhite);
        ok = ok && WriteKvb(menu / c.name, text);
    }
    KvbPicture title(294, 40, kBlack);
    PaintFrame(title, 2, 2, 292, 38, 2, kGold);
    PaintRect(title, 40, 14, 254, 26, kGold);
    ok = ok && WriteKvb(menu / "ftext.kvb", title);
    KvbPicture finback(640, 480, kBlack);
    PaintDisc(finback, 320, 240, 150, Rgb555(10, 6, 14));
    ok = ok && WriteKvb(menu / "finback.kvb", finback);
    KvbPicture fin(111, 237 * 18, kBlack);
    // Eighteen frames stacked 237 pixels apart show the disc growing from radius 6 to 40, centred
    // in each frame.
    for (int f = 0; f < 18; ++f) PaintDisc(fin, 55, 237 * f + 118, 6 + 2 * f, Rgb555(26, 20, 8));
    return ok && WriteKvb(menu / "fin.kvb", fin);
}

}  // namespace


// Writes the sets in sequence and stops at the first that fails, leaving the files already written
// in place. Two sets receive the menu folder; the others build their folders from root.
bool WriteSamplePictures(const std::filesystem::path& root) {
    const fs::path menu = root / "Common/Menu";
    return WriteTitlePictures(menu) && WriteWorldMapPictures(root) && WriteMarketPictures(root) &&
           WriteEndingPictures(menu) && WriteSaveScreenPictures(root);
}

// The save/load screen: the panel with seven row frames, the title strips of the two kinds,
// the row highlights, the Yes/No boxes and their highlighted words.
bool WriteSaveScreenPictures(const std::filesystem::path& root) {
    const fs::path spr = root / "Common/Spr";
    KvbPicture scr = Keyed(362, 290);
    PaintRect(scr, 4, 4, 358, 286, kWood);
    PaintFrame(scr, 4, 4, 358, 286, 3, kGold);
    // The row frames repeat every 31 pixels; the seventh ends at y 252, inside the panel's lower
    // edge at 286.
    for (int r = 0; r < 7; ++r) PaintFrame(scr, 40, 40 + 31 * r, 318, 66 + 31 * r, 1, kWoodDark);
    bool ok = WriteKvb(spr / "save-scr.kvb", scr);
    KvbPicture title = Keyed(353, 48);
    for (int k = 0; k < 2; ++k) {
        // The strips are 176 wide and meet at x 177 without a gap, so the second is cut exactly
        // 176 to the right of the first.
        PaintRect(title, 1 + 176 * k, 4, 177 + 176 * k, 44, kParchment);
        PaintRect(title, 30 + 176 * k, 18, 150 + 176 * k, 30, k == 0 ? kInk : Rgb555(4, 8, 16));
    }
    ok = ok && WriteKvb(spr / "save.kvb", title);
    // Filled with black rather than the key colour: the 2 pixel margins above and below each 21
    // pixel bar belong to its 25 pixel row.
    KvbPicture bar(276, 25 * 7, kBlack);
    for (int r = 0; r < 7; ++r) PaintRect(bar, 0, 25 * r + 2, 276, 25 * r + 23, Rgb555(10 + r, 6, 2));
    ok = ok && WriteKvb(spr / "savebar.kvb", bar);
    KvbPicture box = Keyed(373, 88);
    // Two identical boxes 186 pixels apart, so the answer areas lie at the same offset in both: 53
    // in the first is 239 in the second.
    for (int k = 0; k < 2; ++k) {
        PaintRect(box, 1 + 186 * k, 0, 187 + 186 * k, 88, kParchment);
        PaintFrame(box, 1 + 186 * k, 0, 187 + 186 * k, 88, 2, kGold);
        PaintRect(box, 53 + 186 * k, 51, 103 + 186 * k, 67, kWood);   // Yes
        PaintRect(box, 123 + 186 * k, 51, 173 + 186 * k, 67, kWood);  // No
    }
    ok = ok && WriteKvb(spr / "slbox.kvb", box);
    KvbPicture words(100, 32, kWoodDark);
    // The sheet is two columns by two rows of 50 by 16 cells, the same size as the answer areas in
    // slbox.kvb. The column is the word, the row its colour, gold above and white below.
    for (int k = 0; k < 2; ++k) {
        PaintRect(words, 50 * k + 6, 3, 50 * k + 44, 13, kGold);
        PaintRect(words, 50 * k + 6, 19, 50 * k + 44, 29, kWhite);
    }
    return ok && WriteKvb(spr / "savetext.kvb", words);
}
