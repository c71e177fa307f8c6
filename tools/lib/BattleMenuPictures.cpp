/*
 * Draws the battle menu's pictures from filled rectangles and a built-in block font, and saves
 * them as ".kvb" files under the given root. Each writer function sets up its own MenuPainter,
 * places shapes at fixed pixel positions and saves the result. Panel and Label both end in Fill,
 * which clips to the picture and protects the key pixel. Later shapes cover earlier ones, so a
 * panel has to be drawn before its labels. The positions are a layout shared with the menu that
 * reads the pictures, so moving a shape here means changing the reader too.
 */
#include "BattleMenuPictures.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// A 3x5 block font: five rows of three bits per glyph, top row first.
const char* GlyphRows(char c) {
    // Lower case is drawn as upper case. The cast matters because toupper is undefined for
    // negative char values. In the string returned, row r and column c sit at index r * 3 + c: 'L'
    // is 100 four times, then 111.
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case 'A': return "010101111101101";
    case 'B': return "110101110101110";
    case 'C': return "011100100100011";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'F': return "111100110100100";
    case 'G': return "011100101101011";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101010";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "010101101101010";
    case 'P': return "110101110100100";
    case 'Q': return "010101101110011";
    case 'R': return "110101110101101";
    case 'S': return "011100010001110";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'V': return "101101101101010";
    case 'W': return "101101111111101";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    case 'Z': return "111001010100111";
    case '+': return "000010111010000";
    case '-': return "000000111000000";
    case '/': return "001001010100100";
    // A space or a character without a glyph gives fifteen zeros, so Label draws nothing but still
    // moves on by one cell.
    default: return "000000000000000";
    }
}

const std::filesystem::path kSpr = "Common/Spr";
constexpr int32_t kRow = 21;

// A column of rows with labels, plain at x 0 and lit at x `litLeft`.
void Rows(MenuPainter& p, int32_t top, int32_t firstRow, const std::initializer_list<const char*>& labels,
          int32_t width, int32_t litLeft) {
    int32_t y = top + firstRow;
    for (const char* label : labels) {
        // The plain label goes straight onto the panel the caller has already drawn, while the lit
        // copy gets a panel of its own. Six rows starting at 11 end at 11 + 6 * 21 = 137, inside
        // the 148 px panel.
        p.Label(10, y + 8, label);
        p.Panel(litLeft, y, litLeft + width, y + kRow, kMenuLit555);
        p.Label(litLeft + 10, y + 8, label);
        y += kRow;
    }
}

bool WritePopup(const std::filesystem::path& root) {
    // Three menus stacked with tops at 0, 149 and 254, in two columns of 66 px: plain on the left,
    // lit on the right. The right column has panels only where there are rows.
    MenuPainter p(132, 380);
    p.Panel(0, 0, 66, 148, kMenuPanel555);
    Rows(p, 0, 11, {"END", "GOAL", "INFO", "MAP", "LIST", "MORE"}, 66, 66);
    p.Panel(0, 149, 66, 254, kMenuPanel555);
    Rows(p, 149, 10, {"WAIT", "HIT", "SKILL", "ITEM"}, 66, 66);
    p.Panel(0, 254, 66, 380, kMenuPanel555);
    Rows(p, 254, 10, {"SAVE", "LOAD", "OPT", "RETRY", "QUIT"}, 66, 66);
    return p.Save(root / kSpr / "popup.kvb");
}

bool WriteBanners(const std::filesystem::path& root) {
    MenuPainter p(350, 38);
    p.Panel(0, 0, 136, 38, kMenuPanel555);
    p.Label(8, 12, "TURN", 3);
    p.Panel(136, 0, 250, 38, kMenuPanel555);
    p.Label(144, 12, "ENEMY", 3);
    // Ten digit cells of 10 px fill x 250 to 350 exactly. A digit at scale 2 is 6 px wide and
    // starts 2 px into its cell.
    for (int d = 0; d < 10; ++d) p.Label(250 + 10 * d + 2, 12, std::to_string(d).c_str(), 2);
    return p.Save(root / kSpr / "popup2.kvb");
}

// One strip per row: header, entries, footer; plain at x 0, lit at x `width`.
bool WriteStrips(const std::filesystem::path& path, int32_t width, int32_t rows, const char* header, char prefix) {
    // Row 0 is the header and the last row the footer. Prefix 'I' counts from 0 and others from 1:
    // 22 item rows hold I0 to I19, 85 skill rows S1 to S83.
    MenuPainter p(static_cast<uint16_t>(2 * width), static_cast<uint16_t>(kRow * rows));
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t y = kRow * r;
        const std::string label =
            r == 0 ? header : r == rows - 1 ? "END" : std::string(1, prefix) + std::to_string(prefix == 'I' ? r - 1 : r);
        p.Panel(0, y, width, y + kRow, kMenuPanel555);
        p.Label(8, y + 8, label.c_str());
        p.Panel(width, y, 2 * width, y + kRow, kMenuLit555);
        p.Label(width + 8, y + 8, label.c_str());
    }
    return p.Save(path);
}

// Eight 32x36 cells: three pointers, four arrows (tips where the menu draws them: the right
// and down arrows are drawn 30 px back from the edge), an hourglass.
bool WriteCursor(const std::filesystem::path& root) {
    MenuPainter p(256, 36);
    for (int32_t s = 0; s < 8; ++s) {
        const int32_t x0 = 32 * s;
        const uint16_t c = CursorShapeColour555(s);
        // Each shape is built from 16 one-pixel lines, i counting away from the tip. The pointer
        // grows from 1 to 12 px. The arrows gain a pixel on both sides every second line, from 1
        // to 15 px.
        for (int32_t i = 0; i < 16; ++i) {
            switch (s) {
            case 0:
            case 1:
            case 2: p.Fill(x0 + 1, 1 + i, x0 + 2 + i * 3 / 4, 2 + i, c); break;           // pointer, tip at (1, 1)
            case 3: p.Fill(x0 + 16 - i / 2, 1 + i, x0 + 17 + i / 2, 2 + i, c); break;     // up
            case 4: p.Fill(x0 + 16 - i / 2, 34 - i, x0 + 17 + i / 2, 35 - i, c); break;   // down
            case 5: p.Fill(x0 + 1 + i, 18 - i / 2, x0 + 2 + i, 19 + i / 2, c); break;     // left
            case 6: p.Fill(x0 + 30 - i, 18 - i / 2, x0 + 31 - i, 19 + i / 2, c); break;   // right
            // Two mirrored halves narrow from 16 px to 2 px and meet in the middle, at rows 17 and
            // 18.
            default: p.Fill(x0 + 8 + i / 2, 2 + i, x0 + 24 - i / 2, 3 + i, c);            // hourglass
                     p.Fill(x0 + 8 + i / 2, 33 - i, x0 + 24 - i / 2, 34 - i, c);
                     break;
            }
        }
    }
    return p.Save(root / kSpr / "cursor.kvb");
}

// Faces: 56x56 cells, ten a row, each with its character type.
bool WriteFaces(const std::filesystem::path& path, uint16_t fill) {
    MenuPainter p(560, 840);
    for (int32_t t = 0; t < 150; ++t) {
        // Type t sits in column t % 10 and row t / 10, so type 37 is at x 392, y 168. The 150
        // cells fill the 560x840 picture exactly.
        const int32_t x = (t % 10) * 56;
        const int32_t y = (t / 10) * 56;
        p.Panel(x, y, x + 56, y + 56, fill);
        p.Label(x + 8, y + 20, std::to_string(t).c_str(), 2);
    }
    return p.Save(path);
}

bool WriteUnitCards(const std::filesystem::path& root) {
    MenuPainter p(380, 96);
    p.Panel(0, 0, 190, 79, kMenuPanel555);
    p.Label(8, 4, "UNIT");
    p.Panel(190, 0, 380, 79, kMenuLit555);
    p.Label(198, 4, "UNIT");
    p.Fill(0, 79, 100, 89, Rgb555(28, 4, 4));     // HP bar
    p.Fill(190, 79, 290, 89, Rgb555(4, 8, 28));   // MP bar
    // Ten digit cells of 9 px fill the gap between the two bars, x 100 to 190.
    for (int d = 0; d < 10; ++d) p.Label(100 + 9 * d + 2, 81, std::to_string(d).c_str());
    p.Fill(290, 79, 348, 89, kMenuFrame555);       // overview frame pieces
    p.Panel(348, 79, 370, 89, kMenuLit555);        // 10000 and more
    p.Fill(0, 89, 56, 96, Rgb555(4, 20, 4));       // ally strip
    p.Fill(56, 89, 112, 96, Rgb555(20, 4, 4));     // enemy strip
    p.Fill(112, 89, 168, 96, Rgb555(4, 4, 20));    // party strip
    return p.Save(root / kSpr / "cinfobox.kvb");
}

bool WriteNotices(const std::filesystem::path& root) {
    MenuPainter p(224, 243);
    p.Panel(0, 0, 224, 71, kMenuPanel555);
    p.Label(8, 6, "EXP");
    p.Panel(0, 71, 224, 141, kMenuPanel555);
    p.Label(8, 77, "ITEM");
    p.Panel(0, 141, 224, 187, kMenuPanel555);
    p.Label(8, 147, "GOLD");
    // The digits run from x 119 in 10 px cells, below the last panel, which ends at y 187, and
    // above the bar at y 233.
    for (int d = 0; d < 10; ++d) p.Label(119 + 10 * d + 2, 190, std::to_string(d).c_str());
    p.Fill(0, 233, 150, 243, Rgb555(8, 28, 8));
    return p.Save(root / kSpr / "msgbox.kvb");
}

bool WriteYesNoBox(const std::filesystem::path& path, const char* title) {
    MenuPainter p(237, 88);
    // The box ends at x 187. The strip to its right holds the lit YES and NO buttons, 50x16 each,
    // as separate pieces outside the box.
    p.Panel(1, 0, 187, 88, kMenuPanel555);
    p.Label(12, 12, title, 2);
    p.Label(56, 54, "YES");
    p.Label(126, 54, "NO");
    p.Panel(187, 0, 237, 16, kMenuLit555);
    p.Label(200, 6, "YES");
    p.Panel(187, 16, 237, 32, kMenuLit555);
    p.Label(204, 22, "NO");
    return p.Save(path);
}

bool WriteOptionsBox(const std::filesystem::path& root) {
    MenuPainter p(268, 139);
    // The box itself ends at y 105; what lies below are loose pieces, two small 13x15 panels and
    // the FAST and SLOW buttons.
    p.Panel(1, 0, 268, 105, kMenuPanel555);
    p.Label(12, 22, "MUSIC");
    p.Label(12, 40, "SOUND");
    p.Label(12, 58, "SCROLL");
    p.Fill(118, 24, 246, 26, kMenuFrame555);
    p.Fill(118, 43, 246, 45, kMenuFrame555);
    p.Panel(211, 105, 224, 120, kMenuFrame555);
    p.Panel(224, 105, 237, 120, kMenuLit555);
    p.Panel(85, 105, 148, 122, kMenuLit555);
    p.Label(95, 111, "FAST");
    p.Panel(85, 122, 148, 139, kMenuLit555);
    p.Label(95, 128, "SLOW");
    return p.Save(root / kSpr / "envi.kvb");
}

bool WritePanel(const std::filesystem::path& path, int32_t width, int32_t height, int32_t left, const char* title) {
    MenuPainter p(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    p.Panel(left, 0, width, height, kMenuPanel555);
    p.Label(left + 12, 6, title, 2);
    return p.Save(path);
}

}  // namespace

void MenuPainter::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    // The right and bottom edges are exclusive, and a rectangle that is empty or lies wholly
    // outside the picture draws nothing.
    for (int32_t y = std::max(top, 0); y < std::min<int32_t>(bottom, picture.height); ++y)
        for (int32_t x = std::max(left, 0); x < std::min<int32_t>(right, picture.width); ++x) {
            // The first pixel keeps the key colour the constructor filled in, whatever is drawn
            // over that corner.
            if (x == 0 && y == 0) continue;  // the colour key
            picture.At(x, y) = colour;
        }
}

void MenuPainter::Panel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t fill) {
    // The frame is a full rectangle that the fill then covers except for a 1 px border. For
    // Panel(0, 0, 66, 148) the frame spans x 1 to 64 and the fill x 2 to 63.
    Fill(left + 1, top + 1, right - 1, bottom - 1, kMenuFrame555);
    Fill(left + 2, top + 2, right - 2, bottom - 2, fill);
}

void MenuPainter::Label(int32_t x, int32_t y, const char* text, int32_t scale, uint16_t colour) {
    // A glyph cell is three columns and one blank, so at scale 3 each character advances 12 px.
    // The blanks are not painted and show what lies beneath.
    for (; *text != '\0'; ++text, x += 4 * scale) {
        const char* rows = GlyphRows(*text);
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 3; ++c)
                if (rows[r * 3 + c] == '1')
                    Fill(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, colour);
    }
}

bool WriteBattleMenuPictures(const std::filesystem::path& root) {
    const std::filesystem::path spr = root / kSpr;
    // The first failure ends the chain: later pictures are not written and those already saved
    // stay on disk.
    return WriteCursor(root) && WritePopup(root) && WriteBanners(root) &&
           WriteStrips(spr / "mmenu.kvb", 142, 85, "SKILLS", 'S') && WriteStrips(spr / "tmenu.kvb", 114, 22, "ITEMS", 'I') &&
           WriteFaces(spr / "cinfo0.kvb", kMenuPanel555) && WriteFaces(spr / "cinfo1.kvb", kAltFace555) &&
           WriteUnitCards(root) && WritePanel(spr / "ceinfobox.kvb", 268, 253, 0, "UNIT") && WriteNotices(root) &&
           WriteYesNoBox(spr / "quit.kvb", "QUIT") && WriteYesNoBox(spr / "restart.kvb", "RETRY") &&
           WriteOptionsBox(root) && WritePanel(spr / "condition.kvb", 265, 189, 1, "GOALS");
}
