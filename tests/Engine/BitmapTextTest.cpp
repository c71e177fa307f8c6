/*
 * Draws text onto the canvas from generated font sheets in which a cell is known by its colour,
 * then reads single pixels back and decodes them to learn which cell was drawn where. The fixture
 * writes the sheets, loads them and fills the canvas with a colour that decodes to no cell, so an
 * untouched pixel reads as empty. Its tests run once per pixel format. The loading tests set up
 * their own environment and cover missing sheets and repeated release.
 */
#include "Engine/BitmapText.h"

#include <gtest/gtest.h>

#include <optional>

#include "Engine/Johab.h"
#include "Engine/Surface.h"
#include "FontSheetWriter.h"
#include "SurfaceTestEnv.h"

using namespace picturetest;

namespace {

// A background no test cell uses in any format (its red channel is 15 or more, the cells' 1 to
// 12), so a glyph drawn from any cell can never read as nothing drawn.
constexpr uint16_t kBackground = 0x7C1F;

// The test sheet cell whose colour the canvas shows at (x, y), if any.
std::optional<TestCellId> CellAt(int x, int y) {
    // The raw pixel is compared before the conversion to 555, because the canvas was filled with
    // the raw value.
    const uint16_t p = At(lpBuffer, x, y);
    if (p == kBackground) return std::nullopt;
    return DecodeTestCellColor(To555(p));
}

// The ASCII sheet starts at '!', so 'A' is column 65 - 33 = 32, and a space has no cell.
TestCellId Ascii(int style, char c) { return {FONT_ASCII, style, c - '!', 0}; }

// Where each band of the test sheets is read back: a glyph drawn at (x, y).
std::optional<TestCellId> AsciiAt(int x, int y) { return CellAt(x + 2, y + 6); }
// The three parts of a syllable share one box, so each is sampled in a column where its own colour
// shows: x + 1, x + 5 and x + 9.
std::optional<TestCellId> InitialAt(int x, int y) { return CellAt(x + 1, y + 6); }
std::optional<TestCellId> MedialAt(int x, int y) { return CellAt(x + 5, y + 6); }
std::optional<TestCellId> FinalAt(int x, int y) { return CellAt(x + 9, y + 6); }

class BitmapTextTest : public testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteTestFontSheets(env.dir()));
        LoadFonts();
        // Guards the readback itself: if the background decoded to a cell in this format, empty
        // places would pass as glyphs.
        ASSERT_FALSE(DecodeTestCellColor(To555(kBackground)).has_value());
        env.FillCanvas(kBackground);
    }
    // Runs before env is destroyed, so the sheets are released while their environment still
    // stands.
    void TearDown() override { ReleaseFonts(); }

    PictureEnv env{GetParam().name};
};

TEST_P(BitmapTextTest, CaretBreaksTheLineAndASecondCaretIsDrawn) {
    // The result is the x at the end of the last line: two glyphs of 6 from 100. The break goes
    // back to x 100 and 17 rows down.
    EXPECT_EQ(DrawString(100, 50, "AB^CD", 0), 112);
    EXPECT_EQ(AsciiAt(100, 50), Ascii(0, 'A'));
    EXPECT_EQ(AsciiAt(106, 50), Ascii(0, 'B'));
    EXPECT_EQ(AsciiAt(100, 67), Ascii(0, 'C'));
    EXPECT_EQ(AsciiAt(106, 67), Ascii(0, 'D'));

    env.FillCanvas(kBackground);
    // The first caret breaks the line and the second is the first glyph of the new one, hence 112
    // again.
    EXPECT_EQ(DrawString(100, 50, "A^^B", 1), 112);
    EXPECT_EQ(AsciiAt(100, 67), Ascii(1, '^'));
    EXPECT_EQ(AsciiAt(106, 67), Ascii(1, 'B'));
}

TEST_P(BitmapTextTest, AdvancesAndEndsOfText) {
    struct Case {
        const char* text;
        int32_t end;
    };
    const char loneLead[] = {'A', static_cast<char>(0x88), 0};
    // ASCII advances 6 and a syllable 12, so the mixed text ends at 100 + 12 + 6 + 12 = 130. A
    // trailing caret leaves x at the start of a line, and a lead byte with no second byte adds
    // nothing.
    for (const Case c : {Case{" ", 106}, Case{"A B", 118}, Case{JOHAB("가"), 112}, Case{JOHAB("가A각"), 130},
                         Case{"AB^", 100}, Case{loneLead, 106}, Case{"", 100}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DrawString(100, 50, c.text, 0), c.end);
    }
    env.FillCanvas(kBackground);
    DrawString(100, 50, " ", 0);
    DrawString(200, 50, loneLead + 1, 0);
    DrawAsciiGlyph(300, 50, 0, '\x01');  // below '!': off the sheet
    DrawAsciiGlyph(300, 50, 0, 0);
    // The scanned block takes in all four draws above, from x 100 to past 300.
    for (int y = 40; y < 80; ++y)
        for (int x = 90; x < 340; ++x) ASSERT_EQ(At(lpBuffer, x, y), kBackground) << x << ", " << y;
}

TEST_P(BitmapTextTest, SyllablesComposeTheirJamoCells) {
    struct Case {
        const char* text;
        TestCellId initial;
        std::optional<TestCellId> medial, final;
    };
    // The last number is the shape, which depends on the other parts: 가 and 각 share initial column
    // 1, but the final turns the initial's shape 0 into 5 and the medial's 0 into 2.
    const Case cases[] = {
        {JOHAB("가"), {FONT_INITIAL, 0, 1, 0}, TestCellId{FONT_MEDIAL, 0, 1, 0}, std::nullopt},
        {JOHAB("각"), {FONT_INITIAL, 0, 1, 5}, TestCellId{FONT_MEDIAL, 0, 1, 2}, TestCellId{FONT_FINAL, 0, 1, 0}},
        {JOHAB("크"), {FONT_INITIAL, 0, 16, 1}, TestCellId{FONT_MEDIAL, 0, 19, 0}, std::nullopt},
        {JOHAB("뷁"), {FONT_INITIAL, 0, 8, 7}, TestCellId{FONT_MEDIAL, 0, 16, 3}, TestCellId{FONT_FINAL, 0, 9, 2}},
        {JOHAB("힣"), {FONT_INITIAL, 0, 19, 5}, TestCellId{FONT_MEDIAL, 0, 21, 3}, TestCellId{FONT_FINAL, 0, 27, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial.column);
        env.FillCanvas(kBackground);
        DrawString(100, 50, c.text, 0);
        EXPECT_EQ(InitialAt(100, 50), c.initial);
        EXPECT_EQ(MedialAt(100, 50), c.medial);
        EXPECT_EQ(FinalAt(100, 50), c.final);
        // The final cell lies one pixel lower: its transparent top row covers y + 1.
        if (c.final) {
            EXPECT_EQ(CellAt(109, 51), std::nullopt);
            EXPECT_EQ(CellAt(109, 52), c.final);
            EXPECT_EQ(CellAt(109, 61), c.final);
        }
        EXPECT_EQ(CellAt(101, 50), std::nullopt);
    }
    // A vowel-less code still draws its initial cell; the fill codes draw column 0.
    env.FillCanvas(kBackground);
    // 0x8441 splits into 1, 00001, 00010 and 00001, the Johab fill codes for initial, medial and
    // final.
    DrawHangulGlyph(100, 50, 0, 0x84, 0x41);  // initial fill, medial fill, no final
    EXPECT_EQ(InitialAt(100, 50), (TestCellId{FONT_INITIAL, 0, 0, 0}));
    EXPECT_EQ(MedialAt(100, 50), std::nullopt);
}

TEST_P(BitmapTextTest, NumbersAreRightAlignedInThreeCells) {
    struct Case {
        int32_t value;
        const char* shown;  // the three cells, ' ' for empty
    };
    for (const Case c : {Case{7, "  7"}, Case{45, " 45"}, Case{1234, "234"}, Case{100, "100"}, Case{0, "  0"}}) {
        SCOPED_TRACE(c.value);
        env.FillCanvas(kBackground);
        // Three cells of 6 are passed whatever the value, so the end is 218. 45 leaves the first
        // empty and puts 4 at 206 and 5 at 212; 1234 keeps its last three digits.
        EXPECT_EQ(DrawNumber(200, 80, c.value, 2), 218);
        for (int i = 0; i < 3; ++i) {
            if (c.shown[i] == ' ')
                EXPECT_EQ(AsciiAt(200 + 6 * i, 80), std::nullopt);
            else
                EXPECT_EQ(AsciiAt(200 + 6 * i, 80), Ascii(2, c.shown[i]));
        }
    }
}

TEST_P(BitmapTextTest, EachStyleDrawsFromItsOwnSheets) {
    for (int style = 0; style < 3; ++style) {
        env.FillCanvas(kBackground);
        DrawString(10, 10, JOHAB("각z"), style);
        EXPECT_EQ(InitialAt(10, 10)->style, style);
        EXPECT_EQ(MedialAt(10, 10)->style, style);
        EXPECT_EQ(FinalAt(10, 10)->style, style);
        // The syllable before it takes 12 pixels, so z stands at 22.
        EXPECT_EQ(AsciiAt(22, 10), Ascii(style, 'z'));
    }
}

TEST_P(BitmapTextTest, GlyphsNotWhollyOnTheCanvasAreNotDrawn) {
    // A glyph that crosses an edge is dropped whole, not cut: from 636, six pixels would end at
    // 642 on a canvas 640 wide.
    DrawString(636, 100, "A", 0);
    DrawString(-2, 100, "A", 0);
    DrawString(300, 470, JOHAB("가"), 0);
    DrawString(400, 467, "A", 0);  // exactly on the last row
    DrawString(420, 468, "A", 0);
    EXPECT_EQ(AsciiAt(400, 467), Ascii(0, 'A'));
    for (int y = 90; y < 120; ++y) {
        EXPECT_EQ(At(lpBuffer, 639, y), kBackground);
        EXPECT_EQ(At(lpBuffer, 0, y), kBackground);
    }
    for (int y = 460; y < 480; ++y) {
        for (int x = 290; x < 320; ++x) EXPECT_EQ(At(lpBuffer, x, y), kBackground);
        // Column 422 is where a glyph drawn at 420 would be sampled.
        EXPECT_EQ(At(lpBuffer, 422, y), kBackground);
    }
    EXPECT_EQ(DrawString(0, 0, "A", 3), 6);  // no such style: advances, draws nothing
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapTextTest, testing::ValuesIn(kFormats), FormatName);

TEST(FontLoadingTest, SheetsLoadKeyedAndReleaseTwice) {
    PictureEnv env;
    ASSERT_TRUE(WriteTestFontSheets(env.dir()));
    LoadFonts();
    for (Surface* const* sheets : {gHangulInitialFont, gHangulMedialFont, gHangulFinalFont, gAsciiFont}) {
        for (int style = 0; style < 3; ++style) {
            ASSERT_NE(sheets[style], nullptr);
            ASSERT_NE(sheets[style]->GetSurface(), nullptr);
            EXPECT_EQ(sheets[style]->colorKey, 1u);
        }
    }
    EXPECT_EQ(gAsciiFont[1]->fileName, ".\\Common\\Spr\\ef-2.kvb");
    EXPECT_EQ(gHangulFinalFont[2]->GetWidth(), 336u);
    // Four sheet families in three styles each.
    EXPECT_EQ(env.ListLength(), 12);
    ReleaseFonts();
    // The second call finds the pointers already null and has to do nothing.
    ReleaseFonts();
    EXPECT_EQ(gAsciiFont[0], nullptr);
    EXPECT_EQ(env.ListLength(), 0);
}

TEST(FontLoadingTest, MissingSheetsAreFatalAndLoadingGoesOn) {
    PictureEnv env;
    ASSERT_TRUE(WriteTestFontSheets(env.dir()));
    // One Hangul and one English sheet are taken away, since the two kinds report different
    // messages.
    std::filesystem::remove(env / FontSheetPath(FONT_MEDIAL, 1));
    std::filesystem::remove(env / FontSheetPath(FONT_ASCII, 2));
    testing::internal::CaptureStderr();
    LoadFonts();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Fail to load Hangul font."), std::string::npos) << err;
    EXPECT_NE(err.find("Fail to load English font."), std::string::npos) << err;
    // The sheet object exists but has no surface, so a pointer test alone does not tell a loaded
    // sheet from a missing one.
    EXPECT_EQ(gHangulMedialFont[1]->GetSurface(), nullptr);
    EXPECT_NE(gHangulFinalFont[1]->GetSurface(), nullptr);
    EXPECT_NE(gHangulInitialFont[2]->GetSurface(), nullptr);
    // Text in a style with a missing sheet draws what it can.
    env.FillCanvas(kBackground);
    // The advance is still the full 12, although the medial cannot be drawn.
    EXPECT_EQ(DrawString(10, 10, JOHAB("각"), 1), 22);
    EXPECT_EQ(InitialAt(10, 10), (TestCellId{FONT_INITIAL, 1, 1, 5}));
    EXPECT_EQ(MedialAt(10, 10), std::nullopt);
    ReleaseFonts();
}

}  // namespace
