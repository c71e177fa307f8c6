// The sample tree's twelve font sheets: a readable bitmap font for ASCII and Hangul, made
// from GNU Unifont's 16-pixel glyphs (Debian's unifont package, read at generation time).
// The jamo cells are taken apart from Unifont's composed syllables: pixels shared by every
// initial consonant belong to the vowel (and final), the rest to the initial; each part is
// then fitted into the game's 12x12 cell by merging its most alike rows and columns. Without
// Unifont the sheets get simple generated shapes, so the tool never fails.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FontSheetWriter.h"
#include "SampleData.h"

namespace {

// A 16x16 glyph: bit 15 of a row is its leftmost column.
using Glyph = std::array<uint16_t, 16>;
using Bitmap = std::vector<std::vector<uint8_t>>;  // rows of 0/1

const uint16_t kStyleColour[3] = {Rgb555(31, 31, 31), Rgb555(31, 30, 10), Rgb555(16, 28, 31)};

// ---- Unifont -------------------------------------------------------------------------------

std::string ReadUnifontText() {
    for (const char* path : {"/usr/share/unifont/unifont.hex", "/usr/share/fonts/unifont/unifont.hex"}) {
        std::ifstream in(path);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    // A fixed command on a fixed path: nothing from outside reaches the shell.
    if (FILE* pipe = popen("gzip -dc /usr/share/unifont/unifont.hex.gz 2>/dev/null", "r")) {
        std::string text;
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
        return text;
    }
    return {};
}

// The glyphs we need: ASCII (8 wide, kept in the high byte) and the Hangul syllables.
std::map<char32_t, Glyph> LoadUnifont() {
    std::map<char32_t, Glyph> glyphs;
    std::istringstream lines(ReadUnifontText());
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const char32_t cp = static_cast<char32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16));
        if (!((cp >= 0x21 && cp <= 0x7E) || (cp >= 0xAC00 && cp <= 0xD7A3))) continue;
        const std::string hex = line.substr(colon + 1);
        if (hex.size() != 32 && hex.size() != 64) continue;
        const std::size_t digits = hex.size() / 16;  // 2 (8 wide) or 4 (16 wide)
        Glyph g{};
        for (int row = 0; row < 16; ++row) {
            const auto bits = static_cast<uint16_t>(std::strtoul(hex.substr(row * digits, digits).c_str(), nullptr, 16));
            g[row] = digits == 2 ? static_cast<uint16_t>(bits << 8) : bits;
        }
        glyphs[cp] = g;
    }
    return glyphs;
}

bool Pixel(const Glyph& g, int x, int y) { return (g[y] >> (15 - x)) & 1; }

// ---- fitting a part into a smaller box ------------------------------------------------------

// Merges (ORs) the line most alike to a neighbour into it until count lines are left; a line
// equal to its neighbour goes first, so strokes lose length before any gap or stroke is lost.
void MergeLines(std::vector<std::vector<uint8_t>>& lines, std::size_t count) {
    while (lines.size() > count && lines.size() > 1) {
        double best = 1e9;
        std::size_t from = 0, into = 1;
        const double middle = (static_cast<double>(lines.size()) - 1) / 2;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            for (const std::size_t j : {k - 1, k + 1}) {
                if (j >= lines.size()) continue;  // k - 1 wraps for k = 0
                int differ = 0;
                for (std::size_t t = 0; t < lines[k].size(); ++t) differ += lines[k][t] != lines[j][t];
                const double cost = differ + std::abs(static_cast<double>(k) - middle) / 100;
                if (cost < best) {
                    best = cost;
                    from = k;
                    into = j;
                }
            }
        }
        for (std::size_t t = 0; t < lines[from].size(); ++t) lines[into][t] |= lines[from][t];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from));
    }
}

Bitmap Fit(Bitmap bm, std::size_t width, std::size_t height) {
    MergeLines(bm, height);
    if (bm.empty()) return bm;
    Bitmap columns(bm[0].size(), std::vector<uint8_t>(bm.size()));
    for (std::size_t y = 0; y < bm.size(); ++y)
        for (std::size_t x = 0; x < bm[0].size(); ++x) columns[x][y] = bm[y][x];
    MergeLines(columns, width);
    Bitmap out(bm.size(), std::vector<uint8_t>(columns.size()));
    for (std::size_t x = 0; x < columns.size(); ++x)
        for (std::size_t y = 0; y < bm.size(); ++y) out[y][x] = columns[x][y];
    return out;
}

struct Box {
    int x0, y0, x1, y1;  // exclusive ends
    bool empty() const { return x1 <= x0; }
};

Box Bounds(const Glyph& g) {
    Box b{16, 16, 0, 0};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (Pixel(g, x, y)) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    return b;
}

Bitmap Crop(const Glyph& g, const Box& b) {
    Bitmap out(b.y1 - b.y0, std::vector<uint8_t>(b.x1 - b.x0));
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) out[y - b.y0][x - b.x0] = Pixel(g, x, y);
    return out;
}

// Lines left once runs of equal neighbours are merged: the fewest that keep every stroke and gap.
std::size_t DistinctLines(const Bitmap& bm, bool columns) {
    const std::size_t count = columns ? (bm.empty() ? 0 : bm[0].size()) : bm.size();
    std::size_t distinct = count != 0 ? 1 : 0;
    for (std::size_t k = 1; k < count; ++k) {
        bool same = true;
        if (columns) {
            for (const auto& row : bm) same = same && row[k] == row[k - 1];
        } else {
            same = bm[k] == bm[k - 1];
        }
        distinct += same ? 0 : 1;
    }
    return distinct;
}

// A 16x16 jamo part into the 12x12 cell: its box scaled (columns to 11, keeping the 12th as
// the gap to the next syllable; rows to 12), a line wider where scaling would merge two strokes
// (the two bars of ㅐ), its shape fitted into that box; dy moves it.
using Cell = std::array<std::array<uint8_t, 12>, 12>;

Cell ToCell(const Glyph& part, int dy) {
    Cell cell{};
    const Box b = Bounds(part);
    if (b.empty()) return cell;
    const Bitmap cropped = Crop(part, b);
    const auto place = [](int from, int to, double s, std::size_t distinct, int limit, int& start, int& size) {
        start = static_cast<int>(std::floor(from * s + 0.5));
        const int scaled = std::max(1, static_cast<int>(std::floor(to * s + 0.5)) - start);
        size = std::min({std::max(scaled, std::min(static_cast<int>(distinct), scaled + 1)), to - from, limit});
        start = std::max(0, std::min(start, limit - size));
    };
    int x0, w, y0, h;
    place(b.x0, b.x1, 11.0 / 16, DistinctLines(cropped, true), 11, x0, w);
    place(b.y0, b.y1, 12.0 / 16, DistinctLines(cropped, false), 12, y0, h);
    const Bitmap fitted = Fit(cropped, static_cast<std::size_t>(w), static_cast<std::size_t>(h));
    for (std::size_t y = 0; y < fitted.size(); ++y)
        for (std::size_t x = 0; x < fitted[y].size(); ++x) {
            const int cy = y0 + static_cast<int>(y) + dy, cx = x0 + static_cast<int>(x);
            if (fitted[y][x] && cy >= 0 && cy < 12 && cx < 12) cell[cy][cx] = 1;
        }
    return cell;
}

// ---- Hangul decomposition ----------------------------------------------------------------

// Shape-row tables of the text engine (initial row by medial, final row by medial), indexed by
// the 1-based medial column.
const int kInitialRow[2][22] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0},
    {1, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5},
};
const int kFinalRow[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
constexpr int kSampleFinal = 4;  // ㄴ: the final the with-final shapes are taken from

Glyph And(const Glyph& a, const Glyph& b) {
    Glyph out;
    for (int i = 0; i < 16; ++i) out[i] = a[i] & b[i];
    return out;
}
Glyph Minus(const Glyph& a, const Glyph& b) {
    Glyph out;
    for (int i = 0; i < 16; ++i) out[i] = a[i] & static_cast<uint16_t>(~b[i]);
    return out;
}

// Every pixel next to (or on) a pixel of g.
Glyph Dilate(const Glyph& g) {
    Glyph out{};
    for (int y = 0; y < 16; ++y)
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy > 15) continue;
            const uint16_t row = g[y + dy];
            out[y] |= static_cast<uint16_t>(row | (row << 1) | (row >> 1));
        }
    return out;
}

// The connected strokes of a glyph (8-neighbourhood).
std::vector<Glyph> Strokes(const Glyph& g) {
    std::vector<Glyph> strokes;
    Glyph left = g;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (!Pixel(left, x, y)) continue;
            Glyph stroke{};
            std::vector<std::pair<int, int>> todo{{x, y}};
            left[y] &= static_cast<uint16_t>(~(0x8000 >> x));
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                stroke[py] |= static_cast<uint16_t>(0x8000 >> px);
                for (int ny = py - 1; ny <= py + 1; ++ny)
                    for (int nx = px - 1; nx <= px + 1; ++nx)
                        if (nx >= 0 && nx < 16 && ny >= 0 && ny < 16 && Pixel(left, nx, ny)) {
                            left[ny] &= static_cast<uint16_t>(~(0x8000 >> nx));
                            todo.emplace_back(nx, ny);
                        }
            }
            strokes.push_back(stroke);
        }
    return strokes;
}

// Whether most pixels of a stroke lie in the area.
bool MostlyIn(const Glyph& stroke, const Glyph& area) {
    int inside = 0, all = 0;
    for (int i = 0; i < 16; ++i) {
        inside += std::popcount(static_cast<unsigned>(stroke[i] & area[i]));
        all += std::popcount(static_cast<unsigned>(stroke[i]));
    }
    return 2 * inside > all;
}

Glyph Or(const Glyph& a, const Glyph& b) {
    Glyph out;
    for (int i = 0; i < 16; ++i) out[i] = a[i] | b[i];
    return out;
}

class HangulParts {
public:
    explicit HangulParts(const std::map<char32_t, Glyph>& font) : font_(font) {
        for (int m = 1; m <= 21; ++m) {
            for (int f = 0; f <= 27; ++f) {
                Glyph common;
                common.fill(0xFFFF);
                // ㄱ (1) and ㅋ (16) have vowels of their own shape: they are left out here.
                for (int i = 1; i <= 19; ++i)
                    if (i != 1 && i != 16) common = And(common, Syllable(i, m, f));
                common_[m][f] = common;
            }
            Glyph vowel;
            vowel.fill(0xFFFF);
            for (int f = 1; f <= 27; ++f) vowel = And(vowel, common_[m][f]);
            vowelWithFinal_[m] = vowel;
        }
    }

    // Initial column i (1..19) in shape row r (0..7).
    Cell Initial(int i, int r) const {
        const bool withFinal = r == 1 || r >= 5;
        if (r == 1) r = 5;  // a final without a vowel: the vertical-vowel shape
        int m = 1;
        while (m < 21 && kInitialRow[withFinal][m] != r) ++m;
        const int f = withFinal ? kSampleFinal : 0;
        // ㄱ and ㅋ move their vowels: their strokes are sorted by place, the others' by subtraction.
        if (i == 1 || i == 16) return ToCell(Split(i, m, f).initial, 0);
        return ToCell(Minus(Syllable(i, m, f), common_[m][f]), 0);
    }

    // Medial column m (1..21) in row r: 0/1 without a final (after ㄱ and ㅋ / others), 2/3 with.
    Cell Medial(int m, int r) const {
        const bool withFinal = r >= 2;
        if (r % 2 == 0) return ToCell(Split(1, m, withFinal ? kSampleFinal : 0).vowel, 0);
        return ToCell(withFinal ? vowelWithFinal_[m] : common_[m][0], 0);
    }

    // Final column f (1..27) in row r: one row higher, since the engine draws it one lower.
    Cell Final(int f, int r) const {
        int m = 1;
        while (m < 21 && kFinalRow[m] != r) ++m;
        return ToCell(FinalPixels(m, f), -1);
    }

private:
    struct Parts {
        Glyph initial{}, vowel{}, final{};
    };

    Glyph Syllable(int i, int m, int f) const {
        const auto it = font_.find(static_cast<char32_t>(0xAC00 + ((i - 1) * 21 + (m - 1)) * 28 + f));
        return it != font_.end() ? it->second : Glyph{};
    }

    Glyph FinalPixels(int m, int f) const { return f != 0 ? Minus(common_[m][f], vowelWithFinal_[m]) : Glyph{}; }

    // The strokes of one syllable sorted by where they lie: mostly on the vowel or final pixels
    // shared by the other initials (widened by a pixel, as ㄱ and ㅋ shift their vowels), else
    // they are the initial.
    Parts Split(int i, int m, int f) const {
        const Glyph vowel = f != 0 ? vowelWithFinal_[m] : common_[m][0];
        const Glyph final = FinalPixels(m, f);
        const Glyph vowelNear = Dilate(vowel), finalNear = Dilate(final);
        const Glyph glyph = Syllable(i, m, f);
        Parts parts;
        for (const Glyph& stroke : Strokes(glyph)) {
            Glyph& into = MostlyIn(stroke, vowelNear)   ? parts.vowel
                          : MostlyIn(stroke, finalNear) ? parts.final
                                                        : parts.initial;
            into = Or(into, stroke);
        }
        // A stroke joining the initial to its vowel still gives the vowel its shared pixels.
        parts.vowel = Or(parts.vowel, And(glyph, vowel));
        parts.final = Minus(Or(parts.final, And(glyph, final)), parts.vowel);
        parts.initial = Minus(Minus(parts.initial, parts.vowel), parts.final);
        return parts;
    }

    const std::map<char32_t, Glyph>& font_;
    Glyph common_[22][28];
    Glyph vowelWithFinal_[22];
};

// ---- ASCII ---------------------------------------------------------------------------------

// A Unifont ASCII glyph (8x16) in the 7x13 strip cell: at most 5 columns wide, so the 6-pixel
// advance leaves a gap; rows 3..15 of Unifont are the cell's rows.
Bitmap AsciiFromUnifont(const Glyph& g) {
    Bitmap cell(13, std::vector<uint8_t>(7));
    Box b = Bounds(g);
    if (b.empty()) return cell;
    const int width = std::min(b.x1 - b.x0, 5);
    const int height = std::min(b.y1 - b.y0, 13);
    const Bitmap fitted = Fit(Crop(g, b), static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    const int x0 = std::max(0, std::min(b.x0 - 1, 5 - width));
    const int y0 = std::max(0, std::min(b.y0 - 3, 13 - height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) cell[y0 + y][x0 + x] = fitted[y][x];
    return cell;
}

// ---- shapes of our own, when Unifont is not installed ---------------------------------------

Cell GeneratedJamo(FontSheetKind kind, int column, int row) {
    Cell cell{};
    if (column == 0) return cell;
    const auto line = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cell[y][x] = 1;
    };
    const bool low = kind == FONT_INITIAL ? row >= 5 : row >= 2;
    if (kind == FONT_INITIAL) {
        // A frame whose open side tells the consonants apart.
        const int bottom = low ? 5 : 9;
        line(1, 1, 6, 1);
        if (column & 1) line(1, 1, 1, bottom);
        if (column & 2) line(6, 1, 6, bottom);
        if (column & 4) line(1, bottom, 6, bottom);
        if (column & 8) line(3, 3, 4, bottom - 2);
        if (column & 16) line(2, 3, 5, 3);
    } else if (kind == FONT_MEDIAL) {
        const int bottom = low ? 6 : 10;
        line(8, 0, 8, bottom);
        if (column & 1) line(9, bottom / 2, 10, bottom / 2);
        if (column & 2) line(10, 0, 10, bottom);
        if (column & 4) line(6, bottom / 2 + 1, 7, bottom / 2 + 1);
        if (column & 8) line(1, bottom, 7, bottom);
        if (column & 16) line(4, bottom - 2, 4, bottom);
    } else {
        line(2, 7, 9, 7);
        if (column & 1) line(9, 7, 9, 10);
        if (column & 2) line(2, 7, 2, 10);
        if (column & 4) line(2, 10, 9, 10);
        if (column & 8) line(5, 8, 6, 9);
        if (column & 16) line(4, 8, 7, 8);
    }
    return cell;
}

Bitmap GeneratedAscii(int column) {
    // A box with the character code in its dots: not pretty, but every glyph differs.
    Bitmap cell(13, std::vector<uint8_t>(7));
    const int code = column + '!';
    for (int x = 0; x < 5; ++x) cell[3][x] = cell[11][x] = 1;
    for (int y = 3; y <= 11; ++y) cell[y][0] = cell[y][4] = 1;
    for (int bit = 0; bit < 7; ++bit)
        if ((code >> bit) & 1) cell[4 + bit][2] = 1;
    return cell;
}

}  // namespace

bool WriteSampleFonts(const std::filesystem::path& root) {
    const std::map<char32_t, Glyph> font = LoadUnifont();
    const bool haveHangul = font.count(0xAC00) != 0 && font.count(0xD7A3) != 0;
    const bool haveAscii = font.count('A') != 0 && font.count('~') != 0;
    const std::unique_ptr<HangulParts> parts = haveHangul ? std::make_unique<HangulParts>(font) : nullptr;

    // Each jamo cell once; the three styles differ only in colour.
    std::map<std::array<int, 3>, Cell> cells;
    for (const FontSheetKind kind : {FONT_INITIAL, FONT_MEDIAL, FONT_FINAL}) {
        const FontSheetGeometry g = SheetGeometry(kind);
        for (int row = 0; row < g.rows; ++row)
            for (int column = 0; column < g.columns; ++column) {
                Cell cell{};
                if (!parts)
                    cell = GeneratedJamo(kind, column, row);
                else if (column == 0)
                    cell = Cell{};  // "none" and the fill codes: blank
                else if (kind == FONT_INITIAL)
                    cell = parts->Initial(column, row);
                else if (kind == FONT_MEDIAL)
                    cell = parts->Medial(column, row);
                else
                    cell = parts->Final(column, row);
                cells[{kind, column, row}] = cell;
            }
    }
    std::vector<Bitmap> ascii;
    for (int column = 0; column < SheetGeometry(FONT_ASCII).columns; ++column) {
        const auto it = font.find(static_cast<char32_t>('!' + column));
        ascii.push_back(haveAscii && it != font.end() ? AsciiFromUnifont(it->second) : GeneratedAscii(column));
    }

    for (int style = 0; style < 3; ++style) {
        const uint16_t colour = kStyleColour[style];
        for (const FontSheetKind kind : {FONT_INITIAL, FONT_MEDIAL, FONT_FINAL}) {
            KvbPicture sheet = BuildFontSheet(kind, [&](int column, int row, const auto& set) {
                const Cell& cell = cells.at({kind, column, row});
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 12; ++x)
                        if (cell[y][x]) set(x, y, colour);
            });
            sheet.At(0, 0) = 0;  // the top-left pixel is the transparent colour
            if (!WriteKvb(root / FontSheetPath(kind, style), sheet)) return false;
        }
        KvbPicture strip = BuildFontSheet(FONT_ASCII, [&](int column, int, const auto& set) {
            const Bitmap& cell = ascii[static_cast<std::size_t>(column)];
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 7; ++x)
                    if (cell[y][x]) set(x, y, colour);
        });
        strip.At(0, 0) = 0;
        if (!WriteKvb(root / FontSheetPath(FONT_ASCII, style), strip)) return false;
    }
    return true;
}
