/*
 * Draws Korean and ASCII text on the canvas by copying small cells out of preloaded sheets, four
 * to a style. Until LoadFonts has run the sheet pointers are null and drawing does nothing.
 * DrawString walks the bytes and hands two-byte Johab codes to DrawHangulGlyph and single bytes to
 * DrawAsciiGlyph, while DrawNumber goes straight to the ASCII glyphs. Both glyph routines leave
 * the source cell in the shared gGlyphRect and go through DrawCell to Surface::DrawRect, which
 * blits it.
 */
#include "Engine/BitmapText.h"

#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/Surface.h"

Surface* gHangulInitialFont[3] = {};
Surface* gHangulMedialFont[3] = {};
Surface* gHangulFinalFont[3] = {};
Surface* gAsciiFont[3] = {};
PlatRect gGlyphRect = {};

namespace {

constexpr int32_t kCell = 12;  // Hangul jamo cells are 12x12
constexpr int32_t kAsciiWidth = 7;
constexpr int32_t kAsciiHeight = 13;
constexpr int32_t kAsciiAdvance = 6;
constexpr int32_t kHangulAdvance = 12;
constexpr int32_t kLineHeight = 17;

bool ValidStyle(int32_t style) { return style >= 0 && style < 3; }

// One cell of a sheet, colour-keyed; a sheet that did not load draws nothing.
void DrawCell(Surface* sheet, int32_t x, int32_t y) {
    if (sheet == nullptr) return;
    sheet->DrawRect(x, y, gGlyphRect, BLTFAST_SRCCOLORKEY | BLTFAST_WAIT);
}

// Column 3, row 2 gives the rectangle (36, 24, 48, 36); right and bottom are exclusive.
void DrawJamo(Surface* sheet, int32_t x, int32_t y, int32_t column, int32_t row) {
    gGlyphRect = {kCell * column, kCell * row, kCell * column + kCell, kCell * row + kCell};
    DrawCell(sheet, x, y);
}

// A failed sheet is still returned as an object, so the caller's pointer is not null; DrawRect
// then stops at its own surface check.
Surface* LoadSheet(const char* name, const char* failure) {
    auto* sheet = new Surface(name, 1);
    if (sheet->GetSurface() == nullptr) FatalError(failure);
    return sheet;
}

}  // namespace

void LoadFonts() {
    static const char* const kSheets[3][4] = {
        {".\\Common\\Spr\\hf1-1.kvb", ".\\Common\\Spr\\hf2-1.kvb", ".\\Common\\Spr\\hf3-1.kvb", ".\\Common\\Spr\\ef-1.kvb"},
        {".\\Common\\Spr\\hf1-2.kvb", ".\\Common\\Spr\\hf2-2.kvb", ".\\Common\\Spr\\hf3-2.kvb", ".\\Common\\Spr\\ef-2.kvb"},
        {".\\Common\\Spr\\hf1-3.kvb", ".\\Common\\Spr\\hf2-3.kvb", ".\\Common\\Spr\\hf3-3.kvb", ".\\Common\\Spr\\ef-3.kvb"},
    };
    constexpr const char* kHangulFailure = "Fail to load Hangul font.";
    for (int style = 0; style < 3; ++style) {
        // Dropping the old sheets first lets LoadFonts run again without leaking the previous set.
        DeleteSurface(gHangulInitialFont[style]);
        DeleteSurface(gHangulMedialFont[style]);
        DeleteSurface(gHangulFinalFont[style]);
        DeleteSurface(gAsciiFont[style]);
        gHangulInitialFont[style] = LoadSheet(kSheets[style][0], kHangulFailure);
        gHangulMedialFont[style] = LoadSheet(kSheets[style][1], kHangulFailure);
        gHangulFinalFont[style] = LoadSheet(kSheets[style][2], kHangulFailure);
        gAsciiFont[style] = LoadSheet(kSheets[style][3], "Fail to load English font.");
    }
}

void ReleaseFonts() {
    for (int style = 0; style < 3; ++style) {
        DeleteSurface(gHangulInitialFont[style]);
        DeleteSurface(gHangulMedialFont[style]);
        DeleteSurface(gHangulFinalFont[style]);
        DeleteSurface(gAsciiFont[style]);
    }
}

int32_t Surface::DrawRect(int32_t x, int32_t y, const PlatRect& sourceRect, uint32_t flags) {
    if (surface == nullptr || lpBuffer == nullptr) return 0;
    RestoreIfLost();
    // The fast blit does not clip: a glyph not wholly on the canvas or the sheet draws nothing.
    PlatBltFast(lpBuffer, x, y, surface, &sourceRect, (flags & BLTFAST_SRCCOLORKEY) != 0);
    return 0;
}

void DrawAsciiGlyph(int32_t x, int32_t y, int32_t style, uint8_t character) {
    if (character == 0 || !ValidStyle(style)) return;
    // Characters below '!' give a rectangle off the sheet, which draws nothing.
    const int32_t left = kAsciiWidth * (static_cast<int32_t>(character) - '!');
    gGlyphRect = {left, 0, left + kAsciiWidth, kAsciiHeight};
    DrawCell(gAsciiFont[style], x, y);
}

void DrawHangulGlyph(int32_t x, int32_t y, int32_t style, uint8_t lead, uint8_t trail) {
    if (!ValidStyle(style)) return;
    // Bits 10 to 14 hold the initial, 5 to 9 the medial and 0 to 4 the final. Bytes 0x88 0x61 give
    // fields 2, 3 and 1, which map to columns 1, 1 and 0: an open syllable with no final cell.
    const uint32_t code = static_cast<uint32_t>(lead) << 8 | trail;
    const int32_t i = gJohabInitialIndex[(code >> 10) & 31];
    const int32_t m = gJohabMedialIndex[(code >> 5) & 31];
    const int32_t f = gJohabFinalIndex[code & 31];
    const int withFinal = f != 0 ? 1 : 0;
    // Shapes depend on each other: the initial picks the vowel's row and the vowel picks the
    // initial's, so all fields are decoded before anything is drawn.
    const int32_t vowelRow = gMedialRowByInitial[withFinal][i];
    const int32_t initialRow = gInitialRowByMedial[withFinal][m];

    // Column 0 of the initial sheet is blank; it is drawn like any other cell.
    DrawJamo(gHangulInitialFont[style], x, y, i, initialRow);
    if (m != 0) DrawJamo(gHangulMedialFont[style], x, y, m, vowelRow);
    if (f != 0) DrawJamo(gHangulFinalFont[style], x, y + 1, f, gFinalRowByMedial[m]);
}

int32_t DrawString(int32_t x, int32_t y, const char* text, int32_t style) {
    if (text == nullptr) return x;
    const int32_t startX = x;
    // Unsigned bytes keep lead bytes at 128 to 255 when they are combined into a code.
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    for (;;) {
        uint8_t c = *p++;
        if (c == 0) return x;
        if (c == '^') {
            // The byte after a line break is never a second break: "^^" draws a "^".
            x = startX;
            y += kLineHeight;
            c = *p++;
            if (c == 0) return x;
        }
        if (c & 0x80) {
            const uint8_t trail = *p++;
            // A lead byte right before the terminator ends the string here, before the loop can
            // read past the end.
            if (trail == 0) return x;
            DrawHangulGlyph(x, y, style, c, trail);
            x += kHangulAdvance;
        } else {
            // The advance is one pixel less than the 7-pixel cell, so neighbouring cells overlap
            // by a column, which the colour key leaves visible.
            if (c != ' ') DrawAsciiGlyph(x, y, style, c);
            x += kAsciiAdvance;
        }
    }
}

int32_t DrawNumber(int32_t x, int32_t y, int32_t value, int32_t style) {
    int digits = 1;
    int32_t divisor = 1;
    if (value >= 100) {
        digits = 3;
        divisor = 100;
    } else if (value >= 10) {
        digits = 2;
        divisor = 10;
    }
    // Skips the cells of missing leading digits: 42 starts at x + 6, and the loop still ends at x
    // + 18.
    x += (3 - digits) * kAsciiAdvance;
    for (; divisor > 0; divisor /= 10) {
        // The modulo drops higher digits: 1234 starts with 12 % 10 = 2 and shows 234.
        DrawAsciiGlyph(x, y, style, static_cast<uint8_t>('0' + (value / divisor) % 10));
        x += kAsciiAdvance;
    }
    return x;
}
