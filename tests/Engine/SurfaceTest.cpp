/*
 * Runs Surface from file to pixels: a test writes a picture into a scratch folder, constructs a
 * Surface by its bare file name, then reads back pixels, frames, colour key or restore-list nodes.
 * PictureEnv has to exist first, because it makes that folder the working directory, probes
 * gPixelFormat and creates the list surfaces register in. Surfaces are made after it and destroyed
 * before it, while the list is still there. The conversion tests run once per 16-bit format and
 * the others in the default 565.
 */
#include "Engine/Surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "BmpWriter.h"
#include "KvbWriter.h"
#include "KvsWriter.h"
#include "SurfaceTestEnv.h"

using namespace picturetest;

namespace {

// A 2x1 sprite set: white, pure green.
KvsSpriteSet TwoPixelSet() {
    // Two 1x1 frames side by side, so the sheet is 2 wide with 2 frames; the extension test
    // expects both numbers.
    KvsSpriteSet set = KvsStrip('0', 1, 1, 2);
    set.At(0, 0) = Rgb565(31, 63, 31);
    set.At(1, 0) = Rgb565(0, 63, 0);
    return set;
}

// Captures what FatalError writes while a Surface is made.
std::string StderrOf(const std::function<void()>& action) {
    // Only one stderr capture can be open at a time, so action must not call StderrOf itself.
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

// Googletest builds a new fixture for each test and sets the parameter before construction, so env
// can already read GetParam() in its initializer and the format is in force when the body starts.
class SurfaceFormatTest : public testing::TestWithParam<FormatCase> {
protected:
    PictureEnv env{GetParam().name};
};

TEST_P(SurfaceFormatTest, KvbPixelsAreConvertedFromRgb555) {
    // The expectations below branch on the format, so stop here if the probe did not find the one
    // that was asked for.
    ASSERT_EQ(gPixelFormat.redShift, GetParam().redShift);
    // Odd width: each row carries 2 filler bytes, here non-zero so a misread row shows.
    KvbPicture pic(3, 2);
    pic.At(0, 0) = Rgb555(31, 31, 31);
    pic.At(1, 0) = Rgb555(31, 0, 0);
    pic.At(2, 0) = Rgb555(0, 0, 31);
    pic.At(0, 1) = Rgb555(0, 31, 0);
    pic.At(1, 1) = Rgb555(3, 17, 9);
    ASSERT_TRUE(WriteKvb(env / "pic.kvb", pic, {.filler = 0xFFFF}));
    // 8 header bytes plus two rows of 3 pixels x 2 bytes + 2 filler = 8 bytes each, 24 in all.
    ASSERT_EQ(KvbBytes(pic).size(), 8u + 2 * 8);

    Surface s("pic.kvb", 0);
    ASSERT_NE(s.GetSurface(), nullptr);
    EXPECT_EQ(s.GetWidth(), 3u);
    EXPECT_EQ(s.GetHeight(), 2u);
    // A KVB is a plain picture without a frame table, so its frame count stays 0.
    EXPECT_EQ(s.GetFrameCount(), 0u);
    VideoSurface* v = s.GetSurface();
    const bool sixBitGreen = GetParam().redShift != 10;
    // Green is widened by a shift, not scaled: 31 becomes 62, and the sixth bit stays 0 even for
    // white.
    EXPECT_EQ(Split(At(v, 0, 0)), (Channels{31, sixBitGreen ? 62 : 31, 31}));
    EXPECT_EQ(Split(At(v, 1, 0)), (Channels{31, 0, 0}));
    EXPECT_EQ(Split(At(v, 2, 0)), (Channels{0, 0, 31}));
    EXPECT_EQ(Split(At(v, 0, 1)), (Channels{0, sixBitGreen ? 62 : 31, 0}));
    // Comparing through To555 keeps one expected value for all formats: green 17 is stored as 34
    // where it has six bits, and 34 >> 1 is 17 again.
    EXPECT_EQ(To555(At(v, 1, 1)), Rgb555(3, 17, 9));
    if (GetParam().redShift == 0) {
        EXPECT_EQ(At(v, 1, 0), 0x001F);  // red in the low bits on BGR
        EXPECT_EQ(At(v, 2, 0), 0xF800);
    }
}

TEST_P(SurfaceFormatTest, KvsPixelsAreConvertedFromRgb565) {
    // Two frames of 2x1 make a sheet 4 pixels wide, so x runs from 0 to 3 across both frames.
    KvsSpriteSet set = KvsStrip('0', 2, 1, 2);
    set.At(0, 0) = Rgb565(31, 63, 31);
    set.At(1, 0) = Rgb565(0, 63, 0);
    set.At(2, 0) = Rgb565(31, 0, 0);
    set.At(3, 0) = Rgb565(5, 41, 17);
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));

    Surface s("set.kvs", 0);
    ASSERT_NE(s.GetSurface(), nullptr);
    VideoSurface* v = s.GetSurface();
    EXPECT_EQ(s.pitch, static_cast<uint32_t>(v->pitch));
    switch (GetParam().redShift) {
    case 11:
        // The file already holds RGB 565, so the value must arrive bit for bit.
        EXPECT_EQ(At(v, 3, 0), Rgb565(5, 41, 17));
        break;
    case 10:
        EXPECT_EQ(At(v, 0, 0), 0x7FFF);                  // (31, 31, 31)
        EXPECT_EQ(At(v, 1, 0), 31 << 5);                 // green 63 becomes 31
        EXPECT_EQ(At(v, 3, 0), Rgb555(5, 20, 17));       // green's lowest bit dropped
        break;
    default:
        EXPECT_EQ(At(v, 2, 0), 0x001F);                  // red from bits 11-15 to 0-4
        // Red and blue change ends while green keeps bits 5-10, so all 6 of its bits survive.
        EXPECT_EQ(At(v, 3, 0), (17 << 11) | (41 << 5) | 5);
        break;
    }
}

TEST_P(SurfaceFormatTest, BitmapsOfEveryDepthAndRowOrderLoad) {
    struct Case {
        uint16_t bits;
        bool topDown;
    };
    // Each pass overwrites the same pic.bmp; the Surface of the pass before is gone by then.
    for (const Case c : {Case{1, false}, Case{4, true}, Case{8, false}, Case{24, true}, Case{24, false}}) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, top-down " << c.topDown);
        // 3x2: top row red, black, white; bottom row blue, white, red.
        BmpPicture bmp(3, 2, c.bits);
        // Only the order of the rows in the file changes. The expectations are the same for both
        // orders, so a flipped picture fails.
        bmp.topDown = c.topDown;
        const uint32_t red = 0xFF0000, blue = 0x0000FF, white = 0xFFFFFF;
        if (c.bits == 24) {
            bmp.pixels = {red, 0, white, blue, white, red};
        } else if (c.bits == 1) {
            // Two palette entries cannot hold red and blue, so this depth uses its own pattern:
            // white, black, white over black, white, white.
            bmp.palette = {0, white};
            bmp.pixels = {1, 0, 1, 0, 1, 1};
        } else {
            // Pixels are palette indexes here: 1, 0, 3 is red, black, white and 2, 3, 1 is blue,
            // white, red, the same picture as at 24 bits.
            bmp.palette = {0, red, blue, white};
            bmp.pixels = {1, 0, 3, 2, 3, 1};
        }
        ASSERT_TRUE(WriteBmp(env / "pic.bmp", bmp));
        Surface s("pic.bmp", 0);
        ASSERT_NE(s.GetSurface(), nullptr);
        EXPECT_EQ(s.GetWidth(), 3u);
        EXPECT_EQ(s.GetHeight(), 2u);
        VideoSurface* v = s.GetSurface();
        if (c.bits == 1) {
            EXPECT_EQ(To555(At(v, 0, 0)), 0x7FFF);
            EXPECT_EQ(At(v, 1, 0), 0);
            EXPECT_EQ(To555(At(v, 0, 1)), 0);
        } else {
            EXPECT_EQ(To555(At(v, 0, 0)), Rgb555(31, 0, 0));
            EXPECT_EQ(At(v, 1, 0), 0);
            EXPECT_EQ(To555(At(v, 0, 1)), Rgb555(0, 0, 31));
            // The last pixel of the bottom row also catches a wrong row stride: at 24 bits a row
            // is 9 bytes padded to 12.
            EXPECT_EQ(To555(At(v, 2, 1)), Rgb555(31, 0, 0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceFormatTest, testing::ValuesIn(kFormats), FormatName);

// The frame count tells which reader ran: 2 for the sprite sets, 0 for the KVB. "c.kvs.old" shows
// that the extension need not end the name, and the two double names that .kvs wins over an
// earlier .kvb or .bmp.
TEST(SurfaceTest, ExtensionPicksTheReaderOnTheLowerCasedName) {
    PictureEnv env;
    ASSERT_TRUE(WriteKvs(env / "TILE.KVS", TwoPixelSet()));
    ASSERT_TRUE(WriteKvs(env / "a.kvb.kvs", TwoPixelSet()));
    ASSERT_TRUE(WriteKvs(env / "b.bmp.kvs", TwoPixelSet()));
    ASSERT_TRUE(WriteKvs(env / "c.kvs.old", TwoPixelSet()));
    ASSERT_TRUE(WriteKvb(env / "d.KvB", KvbPicture(5, 4)));
    struct Case {
        const char* name;
        uint32_t frames, width;
    };
    for (const Case c : {Case{"TILE.KVS", 2, 2}, Case{"a.kvb.kvs", 2, 2}, Case{"b.bmp.kvs", 2, 2},
                         Case{"c.kvs.old", 2, 2}, Case{"d.KvB", 0, 5}}) {
        SCOPED_TRACE(c.name);
        Surface s(c.name, 0);
        EXPECT_NE(s.GetSurface(), nullptr);
        EXPECT_EQ(s.GetFrameCount(), c.frames);
        EXPECT_EQ(s.GetWidth(), c.width);
        // Lower-casing serves the choice of reader only; the stored name keeps its case.
        EXPECT_EQ(s.fileName, c.name);
    }
}

TEST(SurfaceTest, UnknownExtensionIsFatalAndLeavesNoSurface) {
    PictureEnv env;
    ASSERT_TRUE(WriteKvb(env / "pic.png", KvbPicture(2, 2)));
    std::unique_ptr<Surface> s;
    // The file exists and holds a valid KVB, so only its name can cause the failure. FatalError
    // returns here, which lets the constructor finish and the object be inspected.
    const std::string err = StderrOf([&] { s = std::make_unique<Surface>("pic.png", 1); });
    EXPECT_NE(err.find("Surface :: Surface() LoadPicture"), std::string::npos) << err;
    EXPECT_EQ(s->GetSurface(), nullptr);
    // Checked while s is still alive: the failed surface never entered the list, rather than
    // having been removed from it.
    EXPECT_EQ(env.ListLength(), 0);
}

TEST(SurfaceTest, MissingFilesLeaveAnEmptySurfaceQuietly) {
    PictureEnv env;
    for (const char* name : {"none.kvb", "none.kvs", "none.bmp"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<Surface> s;
        // The 1 asks for a colour key, so keying also has to cope with there being no surface.
        const std::string err = StderrOf([&] { s = std::make_unique<Surface>(name, 1); });
        EXPECT_EQ(s->GetSurface(), nullptr);
        EXPECT_EQ(s->GetFrameCount(), 0u);
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(env.ListLength(), 0);
}

TEST(SurfaceTest, LayoutCharacterPlacesTheSheetPosition) {
    PictureEnv env;
    for (const char layout : {'0', '1'}) {
        KvsSpriteSet set(64, 64);
        set.layout = layout;
        // A frame is offset x, offset y, sheet position, width, height. Position 32 plus the
        // larger side, 24, is 56, so the frame fits the 64x64 sheet along either axis.
        set.frames = {{0, 0, 32, 16, 24}, {-3, 7, 8, 2, 2}};
        ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
        Surface s("set.kvs", 0);
        ASSERT_EQ(s.GetFrameCount(), 2u);
        const SpriteFrame& f = s.frames[0];
        EXPECT_EQ(f.srcX, layout == '0' ? 32 : 0);
        EXPECT_EQ(f.srcY, layout == '0' ? 0 : 32);
        EXPECT_EQ(f.width, 16);
        EXPECT_EQ(f.height, 24);
        // Offsets are signed; -3 must not come back as a large positive number.
        EXPECT_EQ(s.GetFrameOffsetX(1), -3);
        EXPECT_EQ(s.GetFrameOffsetY(1), 7);
    }
}

TEST(SurfaceTest, FrameQueriesOutsideTheTableGiveZero) {
    PictureEnv env;
    KvsSpriteSet set = KvsStrip('0', 4, 5, 2, 1, 2);
    ASSERT_TRUE(WriteKvs(env / "set.kvs", set));
    ASSERT_TRUE(WriteKvb(env / "pic.kvb", KvbPicture(4, 4)));
    Surface sprites("set.kvs", 0);
    Surface picture("pic.kvb", 0);
    Surface missing("missing.kvs", 0);
    EXPECT_EQ(sprites.GetFrameHeight(1), 5);
    EXPECT_EQ(sprites.GetFrameWidth(1), 4);
    // One past the end, below the start, and 2^32, whose low 32 bits are 0: an index cut to 32
    // bits would answer with frame 0's size.
    for (const int64_t i : {int64_t{2}, int64_t{-1}, int64_t{1} << 32}) {
        EXPECT_EQ(sprites.GetFrameWidth(i), 0);
        EXPECT_EQ(sprites.GetFrameHeight(i), 0);
        EXPECT_EQ(sprites.GetFrameOffsetX(i), 0);
        EXPECT_EQ(sprites.GetFrameOffsetY(i), 0);
    }
    // A picture without frames and a file that was not found answer like an index out of range.
    EXPECT_EQ(picture.GetFrameHeight(0), 0);
    EXPECT_EQ(missing.GetFrameHeight(0), 0);
}

TEST(SurfaceTest, ColourKeyIsTheTopLeftPixelWhenAsked) {
    PictureEnv env;
    KvbPicture pic(2, 1);
    pic.At(0, 0) = Rgb555(1, 2, 3);
    ASSERT_TRUE(WriteKvb(env / "pic.kvb", pic));
    Surface keyed("pic.kvb", 1);
    Surface opaque("pic.kvb", 0);
    EXPECT_EQ(keyed.colorKey, 1u);
    EXPECT_TRUE(keyed.GetSurface()->hasColorKey);
    // The key is compared with the stored pixel, not with Rgb555(1, 2, 3), because it is held in
    // the display's format after conversion.
    EXPECT_EQ(keyed.GetSurface()->colorKey, At(keyed.GetSurface(), 0, 0));
    EXPECT_EQ(opaque.colorKey, 0u);
    EXPECT_FALSE(opaque.GetSurface()->hasColorKey);

    // A key can also be set after loading, and then both the Surface and its VideoSurface must
    // show it.
    opaque.SetColorKey();
    EXPECT_EQ(opaque.colorKey, 1u);
    EXPECT_TRUE(opaque.GetSurface()->hasColorKey);
}

// The list is a ring around the head node gSurfaceList: next is the newest surface and prev the
// oldest. Raw pointers are used because DeleteSurface also sets the caller's pointer to null.
TEST(SurfaceTest, RestoreListHoldsOneNodePerSurfaceNewestFirst) {
    PictureEnv env;
    ASSERT_TRUE(WriteKvb(env / "a.kvb", KvbPicture(2, 2)));
    ASSERT_TRUE(WriteKvs(env / "b.kvs", TwoPixelSet()));
    auto* a = new Surface("a.kvb", 0);
    auto* b = new Surface("b.kvs", 0);
    auto* sized = new Surface(8u, 4u);
    auto* empty = new Surface("missing.kvb", 0);
    // Four objects but three nodes: the missing file made no surface, so it was not registered.
    ASSERT_EQ(env.ListLength(), 3);
    EXPECT_EQ(gSurfaceList->next->surface, sized->GetSurface());
    EXPECT_EQ(gSurfaceList->next->fileName, "");
    EXPECT_EQ(gSurfaceList->next->next->fileName, "b.kvs");
    EXPECT_EQ(gSurfaceList->prev->fileName, "a.kvb");
    EXPECT_EQ(sized->GetWidth(), 8u);

    // Deleting a Surface without a node must leave the other nodes alone.
    DeleteSurface(empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(env.ListLength(), 3);
    // b sits between the other two, so this tests that its neighbours are joined up again.
    DeleteSurface(b);
    ASSERT_EQ(env.ListLength(), 2);
    EXPECT_EQ(gSurfaceList->next->surface, sized->GetSurface());
    EXPECT_EQ(gSurfaceList->next->next->surface, a->GetSurface());
    EXPECT_EQ(gSurfaceList->prev->next, gSurfaceList);
    DeleteSurface(a);
    DeleteSurface(sized);
    EXPECT_EQ(env.ListLength(), 0);
    // ListLength follows next only, so the backward link of the empty ring is checked separately.
    EXPECT_EQ(gSurfaceList->prev, gSurfaceList);
}

// The source has a colour key in both passes; whether it is honoured depends on the destination's
// own flag.
TEST(SurfaceTest, BltFromKeysWithTheDestinationsFlag) {
    PictureEnv env;
    KvbPicture src(2, 1);
    src.At(1, 0) = Rgb555(31, 31, 31);  // pixel 0 is the black key
    ASSERT_TRUE(WriteKvb(env / "src.kvb", src));
    Surface source("src.kvb", 1);
    for (const bool keyed : {false, true}) {
        Surface dst(2u, 1u);
        // A non-zero mark under the source's black pixel shows whether that pixel was copied (0)
        // or skipped (0x1234).
        At(dst.GetSurface(), 0, 0) = 0x1234;
        if (keyed) dst.SetColorKey();
        EXPECT_EQ(dst.BltFrom(0, 0, &source, {0, 0, 2, 1}), 0);
        EXPECT_EQ(At(dst.GetSurface(), 0, 0), keyed ? 0x1234 : 0);
        EXPECT_EQ(To555(At(dst.GetSurface(), 1, 0)), 0x7FFF);
    }
}

// Two pixels make a 4-byte row without filler, so the file is cut after 14 bytes. The surface
// keeps its declared height of 3 and the rows that are not whole stay 0.
TEST(SurfaceTest, ShortKvbKeepsTheWholeRowsItHolds) {
    PictureEnv env;
    KvbPicture pic(2, 3, Rgb555(31, 31, 31));
    // Header, one whole row and half of the second.
    ASSERT_TRUE(WriteKvb(env / "short.kvb", pic, {.truncateTo = 8 + 4 + 2}));
    Surface s("short.kvb", 0);
    ASSERT_NE(s.GetSurface(), nullptr);
    EXPECT_EQ(s.GetHeight(), 3u);
    EXPECT_EQ(env.ListLength(), 1);
    EXPECT_NE(At(s.GetSurface(), 1, 0), 0);
    // The white pixel for this place is in the file, but its row is incomplete, so none of it is
    // used.
    EXPECT_EQ(At(s.GetSurface(), 0, 1), 0);
    EXPECT_EQ(At(s.GetSurface(), 1, 2), 0);
}

// Every malformed file loads safely (this table is what the sanitizer build is for): an empty
// Surface with nothing registered, or the fatal message of a surface that cannot be made.
TEST(SurfaceTest, MalformedFilesGiveAnEmptySurface) {
    PictureEnv env;
    KvsSpriteSet good = KvsStrip('0', 3, 3, 2);
    KvsSpriteSet manyFrames = good;
    // The declared fields change only what the header claims; the data behind it remains that of
    // the good 6x3 sheet.
    manyFrames.declaredCount = 0xFFFFFFFFu;
    KvsSpriteSet wideSheet = good;
    wideSheet.declaredWidth = 7;  // one pixel column more than the file holds
    KvsSpriteSet overflow = good;
    // 2^31 x 2^31 is 2^62, which is 0 in 32 bits: a size computed that narrowly would look as if
    // it fitted the file.
    overflow.declaredWidth = 0x80000000u;
    overflow.declaredHeight = 0x80000000u;
    KvsSpriteSet hugeSheet = good;
    // This product still fits 64 bits, but doubling it for 2 bytes a pixel does not, so it tests
    // the wider arithmetic too.
    hugeSheet.declaredWidth = 0xFFFFFFFFu;
    hugeSheet.declaredHeight = 0xFFFFFFFFu;
    BmpPicture bmp(4, 4, 8);

    struct Case {
        const char* name;
        ByteWriter bytes;
        const char* fatal;  // nullptr: no message expected
    };
    // zero.kvb is the one row with a message: its header is well formed, so loading goes on to
    // create a surface of width 0, and that fails. The other rows are expected to end without a
    // message.
    const Case cases[] = {
        {"empty.kvb", ByteWriter(), nullptr},
        {"magic.kvb", KvbBytes(KvbPicture(2, 2), {.badMagic = true}), nullptr},
        {"header.kvb", KvbBytes(KvbPicture(2, 2), {.truncateTo = 6}), nullptr},
        {"zero.kvb", KvbBytes(KvbPicture(0, 5)), "AAA Couldn't create the Surface!"},
        {"empty.kvs", ByteWriter(), nullptr},
        {"header.kvs", KvsBytes(good, KvsCut::InHeader), nullptr},
        {"table.kvs", KvsBytes(good, KvsCut::InFrameTable), nullptr},
        {"pixels.kvs", KvsBytes(good, KvsCut::InPixels), nullptr},
        {"count.kvs", KvsBytes(manyFrames), nullptr},
        {"wide.kvs", KvsBytes(wideSheet), nullptr},
        {"overflow.kvs", KvsBytes(overflow), nullptr},
        {"hugesheet.kvs", KvsBytes(hugeSheet), nullptr},
        {"empty.bmp", ByteWriter(), nullptr},
        {"type.bmp", BmpBytes(bmp, BmpBreak::BadType), nullptr},
        {"info.bmp", BmpBytes(bmp, BmpBreak::InfoSize), nullptr},
        {"planes.bmp", BmpBytes(bmp, BmpBreak::Planes), nullptr},
        {"bits.bmp", BmpBytes(bmp, BmpBreak::Bits), nullptr},
        {"rle.bmp", BmpBytes(bmp, BmpBreak::Compressed), nullptr},
        {"zero.bmp", BmpBytes(bmp, BmpBreak::ZeroSize), nullptr},
        {"negative.bmp", BmpBytes(bmp, BmpBreak::NegativeWidth), nullptr},
        {"huge.bmp", BmpBytes(bmp, BmpBreak::HugeSize), nullptr},
        {"fileheader.bmp", BmpBytes(bmp, BmpBreak::ShortFileHeader), nullptr},
        {"infoheader.bmp", BmpBytes(bmp, BmpBreak::ShortInfoHeader), nullptr},
        {"palette.bmp", BmpBytes(bmp, BmpBreak::ShortPalette), nullptr},
        {"pixels.bmp", BmpBytes(bmp, BmpBreak::ShortPixels), nullptr},
        {"offset.bmp", BmpBytes(bmp, BmpBreak::OffsetPastEnd), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.bytes.SaveTo(env / c.name));
        std::unique_ptr<Surface> s;
        const std::string err = StderrOf([&] { s = std::make_unique<Surface>(c.name, 1); });
        EXPECT_EQ(s->GetSurface(), nullptr);
        EXPECT_EQ(s->GetFrameCount(), 0u);
        EXPECT_EQ(s->GetFrameHeight(0), 0);
        // Drawing from an empty Surface must do nothing and return 0, since callers may hold one
        // after a failed load.
        EXPECT_EQ(s->DrawFrame(0, 10, 10, 0), 0);
        if (c.fatal != nullptr)
            EXPECT_NE(err.find(c.fatal), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
        // Destroyed before the count, so the destructor of an empty Surface is covered as well as
        // its constructor.
        s.reset();
        EXPECT_EQ(env.ListLength(), 0);
    }
}

TEST(SurfaceTest, OversizedKvbTakesTheCreationFailurePath) {
    PictureEnv env;
    ByteWriter header;
    // A header alone, declaring 65535 x 65535 pixels, about 8.6 GB at 2 bytes each. Missing rows
    // are accepted in a KVB, so it is the creation that fails, not the reading.
    header.Bytes("KVB ").U16(0xFFFF).U16(0xFFFF);
    ASSERT_TRUE(header.SaveTo(env / "huge.kvb"));
    std::unique_ptr<Surface> s;
    const std::string err = StderrOf([&] { s = std::make_unique<Surface>("huge.kvb", 1); });
    EXPECT_NE(err.find("AAA Couldn't create the Surface!"), std::string::npos) << err;
    EXPECT_EQ(s->GetSurface(), nullptr);
    EXPECT_EQ(s->GetWidth(), 0xFFFFu);  // what was read is kept
    EXPECT_EQ(env.ListLength(), 0);
}

}  // namespace
