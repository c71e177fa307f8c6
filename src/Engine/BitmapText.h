#pragma once
// Bitmap text on the canvas: Korean syllables in Johab composed from up to three 12x12 jamo
// cells, ASCII from a 7x13 glyph strip, in three styles with four sheets each.
#include <cstdint>

#include "Platform/Video.h"

class Surface;

// Indexed by style 0..2; loaded colour-keyed by LoadFonts.
extern Surface* gHangulInitialFont[3];  // ".\Common\Spr\hf1-N.kvb": column initial 0..19, row shape 0..7
extern Surface* gHangulMedialFont[3];   // ".\Common\Spr\hf2-N.kvb": column medial 0..21, row shape 0..3
extern Surface* gHangulFinalFont[3];    // ".\Common\Spr\hf3-N.kvb": column final 0..27, row shape 0..3
extern Surface* gAsciiFont[3];          // ".\Common\Spr\ef-N.kvb": column character - '!'

// The source rectangle of the glyph being drawn; the text engine is not re-entrant.
extern PlatRect gGlyphRect;

// Johab field value (0..31) to sheet column (BitmapTextData.cpp).
extern const int8_t gJohabInitialIndex[32];
extern const int8_t gJohabMedialIndex[32];
extern const int8_t gJohabFinalIndex[32];
// Shape rows: [0] without a final consonant, [1] with one.
extern const int8_t gMedialRowByInitial[2][20];
extern const int8_t gInitialRowByMedial[2][22];
extern const int8_t gFinalRowByMedial[22];

// Loads the twelve sheets; a sheet that does not load is fatal ("Fail to load Hangul font." or
// "Fail to load English font."), loading goes on with the next one.
void LoadFonts();
// Deletes the twelve sheets; a second call does nothing.
void ReleaseFonts();

// Draws zero-terminated Johab/ASCII text ("^" breaks the line, 17 pixels lower) in style 0..2;
// returns the x after the last character.
int32_t DrawString(int32_t x, int32_t y, const char* text, int32_t style);
// Draws value (0..999; larger values show their last three digits) right-aligned in three
// 6-pixel cells from x; returns x + 18.
int32_t DrawNumber(int32_t x, int32_t y, int32_t value, int32_t style);
void DrawAsciiGlyph(int32_t x, int32_t y, int32_t style, uint8_t character);
void DrawHangulGlyph(int32_t x, int32_t y, int32_t style, uint8_t lead, uint8_t trail);
