// The blend kernel library: tables, clipping, and every operation in every form, checked
// against the per-pixel rules written out independently of the library's tables.
#include "Engine/BlendKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/PixelEffectsVector.h"

namespace {

// Lets one loop run the operations: Call turns a value into the library call, and PixelRule turns
// it into the pixel to expect.
enum class Op { kColorKey, kAlpha, kKeyAlpha, kScreen, kDarken, kDodge };
const char* OpName(Op op) {
    switch (op) {
    case Op::kColorKey: return "ColorKey";
    case Op::kAlpha: return "Alpha";
    case Op::kKeyAlpha: return "KeyAlpha";
    case Op::kScreen: return "Screen";
    case Op::kDarken: return "Darken";
    case Op::kDodge: return "Dodge";
    }
    return "?";
}

constexpr uint16_t kKey = 0x1234;

// Gives 5 bits for each channel. In 565 green has 6 bits and the lowest is dropped, so 0xFFFF
// reads as 31, 31, 31.
int Channel(bool is565, uint16_t p, int c) {
    if (c == 0) return (p >> (is565 ? 11 : 10)) & 31;
    if (c == 1) return (p >> (is565 ? 6 : 5)) & 31;
    return p & 31;
}
// Leaves the lowest green bit of 565 at 0, so white comes out as 0xFFDF. A blended pixel loses
// that bit even where no channel changes.
uint16_t Join(bool is565, const int v[3]) {
    return static_cast<uint16_t>((v[0] << (is565 ? 11 : 10)) | (v[1] << (is565 ? 6 : 5)) | v[2]);
}

// Integer division in C++ rounds toward zero, so -13 / 32 is 0. The group rule needs -1 there,
// which happens when the source is darker than the destination.
int FloorDiv(int a, int b) { return static_cast<int>(std::floor(static_cast<double>(a) / b)); }

// One channel by the table rule or by the group rule.
int ChannelRule(Op op, bool group, int s, int d, int alpha) {
    switch (op) {
    case Op::kAlpha:
    case Op::kKeyAlpha:
        // Rounding down makes this rule uneven at alpha 31: from 0 toward 31 it adds 961 / 32 =
        // 30, while from 31 toward 0 it takes away the full 31.
        if (group) return d + FloorDiv((s - d) * alpha, 32);
        // Truncation keeps the step short in both directions, and alpha 31 reaches s exactly.
        // Anything above 31 counts as 31.
        return d + static_cast<int>(std::trunc((s - d) * std::min(alpha, 31) / 31.0));
    // Rounding the product up keeps the result within 5 bits: 31 and 31 give 62 - 31 = 31, where
    // rounding down would give 32 and spill into the next channel.
    case Op::kScreen: return d + s - static_cast<int>(std::ceil(d * s / 32.0));
    // Source 0 leaves d as it is, and source 31 leaves d / 32, which is 0 even for 31.
    case Op::kDarken: return FloorDiv(d * (32 - s), 32);
    // s is at most 31, so the divisor is at least 1. Source 31 turns a d of 1 into 32, held at 31,
    // while a d of 0 stays 0.
    case Op::kDodge: return std::min(31, static_cast<int>(std::lround(32.0 * d / (32 - s))));
    // Takes or keeps whole pixels, so PixelRule settles it before a pixel is split into channels.
    case Op::kColorKey: break;
    }
    return 0;
}

uint16_t PixelRule(Op op, bool group, bool is565, uint16_t s, uint16_t d, int alpha) {
    if (op == Op::kColorKey) return s == kKey ? d : s;
    // The key is compared as a full 16-bit pixel, and a keyed pixel keeps all of d's bits, the
    // lowest green one included.
    if (op == Op::kKeyAlpha && s == kKey) return d;
    int v[3];
    for (int c = 0; c < 3; ++c) v[c] = ChannelRule(op, group, Channel(is565, s, c), Channel(is565, d, c), alpha);
    return Join(is565, v);
}

// The pitch passed here is the source's and is in bytes, whereas SetPitch takes the destination's
// in pixels.
void Call(Op op, BlendKernels& k, uint8_t* base, const uint8_t* src, int x, int y, int w, int h, int pitch, int alpha) {
    switch (op) {
    case Op::kColorKey: k.ColorKeyBlt(base, src, x, y, w, h, pitch, kKey); break;
    case Op::kAlpha: k.AlphaBlt(base, src, x, y, w, h, pitch, alpha); break;
    case Op::kKeyAlpha: k.ColorKeyAlphaBlt(base, src, x, y, w, h, pitch, alpha, kKey); break;
    case Op::kScreen: k.ScreenBlt(base, src, x, y, w, h, pitch); break;
    case Op::kDarken: k.DarkenBlt(base, src, x, y, w, h, pitch); break;
    case Op::kDodge: k.DodgeBlt(base, src, x, y, w, h, pitch); break;
    }
}

// A destination with a guard band: 48 pixels a row, the clip window 40 x 6 of 8 rows.
constexpr int kPitch = 48, kClipW = 40, kClipH = 6, kRows = 8;

struct Block {
    const char* name;
    int x, y, w, h;
};

class KernelFormsTest : public ::testing::Test {
protected:
    // The constructor takes the clip width as the pitch, so the pitch is widened here. Columns 40
    // to 47 and rows 6 and 7 then lie outside the clip window and show stray writes.
    void SetUp() override { kernels_.SetPitch(kPitch, kClipW); }
    BlendKernels kernels_{0, kClipW, kClipH};
};

// Every operation, format, class and clip case against the rules: the table forms per pixel,
// the group forms on whole groups (an unclipped remainder is left alone), the clipped group
// forms with their leading width mod 4 pixels by the table rule.
TEST_F(KernelFormsTest, EveryFormGivesItsRulesPixels) {
    // The widths are chosen for what they leave modulo 4. Width 10 at -3 shows 7 pixels, three by
    // the table rule and then one group; width 5 at 37 shows 3 and no group; the unclipped 6 draws
    // 4 and leaves 2.
    const Block blocks[] = {
        {"unclipped", 2, 1, 8, 3},
        {"left clipped", -3, 0, 10, 2},
        {"right clipped", 33, 2, 12, 2},
        {"clipped width 3", 37, 0, 5, 3},
        {"top and bottom", 4, -2, 4, 12},
        {"uneven unclipped", 1, 1, 6, 2},
        {"wide", 1, 0, 36, 2},
        {"wide clipped", -5, 3, 44, 2},
    };
    const Op ops[] = {Op::kColorKey, Op::kAlpha, Op::kKeyAlpha, Op::kScreen, Op::kDarken, Op::kDodge};
    for (Op op : ops)
        for (int is565 = 0; is565 < 2; ++is565)
            for (int cpu = 0; cpu <= 4; ++cpu)
                for (const Block& b : blocks)
                    for (int alpha : {13, 31}) {
                        SCOPED_TRACE(std::string(OpName(op)) + (is565 ? " 565 " : " 555 ") + "class " +
                                     std::to_string(cpu) + " " + b.name + " alpha " + std::to_string(alpha));
                        kernels_.SetCpuClass(cpu);
                        kernels_.Set565(is565);
                        const int srcPitchPx = 48;
                        // Sixteen source rows of 48 pixels hold the tallest block, 12 rows, and
                        // the widest, 44 pixels.
                        std::vector<uint16_t> src(srcPitchPx * 16), dst(kPitch * kRows);
                        // Depends on class and format alone, so a failing case gets the same
                        // pixels on the next run.
                        uint32_t seed = 99u + static_cast<uint32_t>(cpu * 7 + is565);
                        for (auto& p : src) p = static_cast<uint16_t>((seed = seed * 69069u + 1u) >> 16);
                        for (auto& p : dst) p = static_cast<uint16_t>((seed = seed * 69069u + 1u) >> 16);
                        src[0] = kKey;  // the block's first pixel
                        // A second key that survives a cut on the left: for the block at x = -5,
                        // source column 0 is lost but column 5 lands on column 0.
                        src[5] = kKey;
                        // Starts as a copy of the destination, so the pixels that the loop skips
                        // are expected unchanged.
                        std::vector<uint16_t> expected = dst;

                        // The visible part, by the clipping rules.
                        const int x0 = std::max(b.x, 0), x1 = std::min(b.x + b.w, kClipW);
                        const int y0 = std::max(b.y, 0), y1 = std::min(b.y + b.h, kClipH);
                        const int width = x1 - x0;
                        // Overhang at the top or bottom does not count: it takes rows away but
                        // leaves the row width, and with it the form, as it was.
                        const bool clipped = b.x < 0 || b.x + b.w > kClipW;
                        // Classes 1 and 2 follow the table rule. Dodge gives the table's values in
                        // all classes, so it has no remainder to leave out.
                        const bool table = cpu == 1 || cpu == 2 || op == Op::kDodge;
                        for (int y = y0; y < y1; ++y)
                            for (int i = 0; i < width; ++i) {
                                bool group = !table;
                                if (group && !clipped && i >= width / 4 * 4) continue;  // remainder: not drawn
                                // In a clipped blit the odd pixels come first, so that what
                                // follows is a whole number of groups.
                                if (group && clipped && i < width % 4) group = false;
                                // Steps past the part that was cut: for a block at x = -3, visible
                                // column 0 reads source column 3.
                                const uint16_t s = src[(y - b.y) * srcPitchPx + (x0 + i - b.x)];
                                uint16_t& d = expected[y * kPitch + x0 + i];
                                d = PixelRule(op, group, is565 != 0, s, d, alpha);
                            }

                        Call(op, kernels_, reinterpret_cast<uint8_t*>(dst.data()),
                             reinterpret_cast<const uint8_t*>(src.data()), b.x, b.y, b.w, b.h, srcPitchPx * 2, alpha);
                        // Compares the whole buffer, so a write into the guard band or the
                        // remainder fails too.
                        ASSERT_EQ(dst, expected);
                    }
}

TEST_F(KernelFormsTest, KnownPixels) {
    struct Case {
        const char* name;
        Op op;
        int is565, cpu;
        uint16_t s, d;
        int alpha;
        uint16_t want;
    };
    // Worked by hand at the ends of the channel range. 0x07FF loses its lowest green bit and gives
    // 0x07DF; at alpha 31 the group form stops at 30, 30, 30, which is 0x7BDE.
    const Case cases[] = {
        {"screen white 555", Op::kScreen, 0, 4, 0x7FFF, 0x1234, 0, 0x7FFF},
        {"screen white 565", Op::kScreen, 1, 1, 0xFFFF, 0x1234, 0, 0xFFDF},
        {"screen black keeps d 565", Op::kScreen, 1, 0, 0x0000, 0x07FF, 0, 0x07DF},
        {"screen green over black 565", Op::kScreen, 1, 3, 0x07E0, 0x0000, 0, 0x07C0},
        {"darken black source 565", Op::kDarken, 1, 4, 0x0000, 0xFFFF, 0, 0xFFDF},
        {"darken white source", Op::kDarken, 0, 2, 0x7FFF, 0x7FFF, 0, 0x0000},
        {"dodge d 0", Op::kDodge, 0, 0, 0x7FFF, 0x0000, 0, 0x0000},
        {"dodge s 31 d 1", Op::kDodge, 0, 1, 0x7FFF, 0x0421, 0, 0x7FFF},
        {"alpha 31 table gives S", Op::kAlpha, 0, 1, 0x7FFF, 0x0000, 31, 0x7FFF},
        {"alpha 31 group gives S - 1", Op::kAlpha, 0, 4, 0x7FFF, 0x0000, 31, 0x7BDE},
        {"alpha 40 table taken as 31", Op::kAlpha, 1, 2, 0xFFDF, 0x0000, 40, 0xFFDF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kernels_.SetCpuClass(c.cpu);
        kernels_.Set565(c.is565);
        // Four pixels are one whole group, so the table and group forms both draw the block in
        // full.
        std::vector<uint16_t> src(4, c.s), dst(kPitch * kRows, c.d);
        Call(c.op, kernels_, reinterpret_cast<uint8_t*>(dst.data()), reinterpret_cast<const uint8_t*>(src.data()), 0, 0,
             4, 1, 8, c.alpha);
        EXPECT_EQ(dst[0], c.want);
        EXPECT_EQ(dst[3], c.want);
        // The fifth pixel lies just past the block and has to keep its value.
        EXPECT_EQ(dst[4], c.d);
    }
}

TEST(BlendKernelTables, EndsAndIdentities) {
    // The tables are globals, read once an instance exists. Their index order differs: the alpha
    // table takes s, d and alpha, while the darken and dodge tables take d first.
    BlendKernels kernels(1, 640, 480);
    for (int s = 0; s < 32; ++s)
        for (int d = 0; d < 32; ++d) {
            EXPECT_EQ(gAlphaTable[s][d][0], d);
            EXPECT_EQ(gAlphaTable[s][d][31], s);
            EXPECT_EQ(gDarkenTable[d][0], d);
            EXPECT_EQ(gDodgeTable[0][s], 0);
        }
    EXPECT_EQ(gScreenTable[0][0], 0);
    EXPECT_EQ(gScreenTable[31][31], 31);
    EXPECT_EQ(gDodgeTable[1][31], 31);
    EXPECT_EQ(gKernelPitch, 640);
    EXPECT_EQ(gKernelClipWidth, 640);
    EXPECT_EQ(gKernelClipHeight, 480);
    EXPECT_EQ(kernels.Get565(), 1);
    EXPECT_GE(kernels.GetCpuClass(), 0);
    EXPECT_LE(kernels.GetCpuClass(), 4);
}

TEST(BlendKernelClip, Codes) {
    BlendKernels kernels(0, 640, 480);
    // ClipBlit takes no object and works from the global clip size, so the small window is set
    // through SetPitch and, for its height, directly.
    kernels.SetPitch(640, 4);
    struct Case {
        const char* name;
        int x, y, w, h;
        int code, wantX, wantY, wantW, wantH, srcMovedPixels;
    };
    gKernelClipHeight = 10;
    // Code 0 means nothing to draw, 1 an overhang on the left, 10 one on the right and 8 no cut in
    // width. A block over both sides, from -3 to 7 in a window of 4, reports 1 and still has its
    // width cut to 4.
    const Case cases[] = {
        {"wholly left", -5, 0, 5, 2, 0, 0, 0, 0, 0, 0},    {"at the right", 4, 0, 3, 2, 0, 0, 0, 0, 0, 0},
        {"wholly above", 0, -2, 3, 2, 0, 0, 0, 0, 0, 0},   {"below", 0, 10, 3, 2, 0, 0, 0, 0, 0, 0},
        {"left overhang", -3, 0, 10, 2, 1, 0, 0, 4, 2, 3}, {"right overhang", 0, 0, 5, 2, 10, 0, 0, 4, 2, 0},
        {"inside", 1, 1, 3, 2, 8, 1, 1, 3, 2, 0},          {"top overhang", 0, -2, 4, 5, 8, 0, 0, 4, 3, 2 * 8},
        {"bottom overhang", 0, 8, 4, 5, 8, 0, 8, 4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t buffer[1024];
        const uint8_t* src = buffer + 100;
        int x = c.x, y = c.y, w = c.w, h = c.h, pitch = 16;
        const int code = ClipBlit(&src, &x, &y, &w, &h, &pitch);
        EXPECT_EQ(code, c.code);
        // With nothing to draw the other results do not matter, so they are not compared.
        if (code == 0) continue;
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
        // The pointer moves in bytes. The top overhang skips two rows of 16 bytes, which are 16
        // pixels.
        EXPECT_EQ(src - (buffer + 100), 2 * c.srcMovedPixels);
    }
    // Puts the global height back to the value the constructor had set.
    gKernelClipHeight = 480;
}

// A 10 wide block at x = -3 draws its source's columns 3 to 9 at columns 0 to 6.
TEST(BlendKernelClip, LeftClipReadsFromTheFourthColumn) {
    BlendKernels kernels(0, 16, 2);
    kernels.SetCpuClass(CPU_OTHER);
    std::vector<uint16_t> src(10), dst(16, 0x5555);
    // Numbered pixels show which source column arrived where. The key of 0 passed below is none of
    // them, so no pixel is left out.
    for (int i = 0; i < 10; ++i) src[i] = static_cast<uint16_t>(0x100 + i);
    kernels.ColorKeyBlt(reinterpret_cast<uint8_t*>(dst.data()), reinterpret_cast<const uint8_t*>(src.data()), -3, 0, 10,
                        1, 20, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dst[i], 0x103 + i);
    EXPECT_EQ(dst[7], 0x5555);
}

// Classes outside the five run as class 0 rather than reading past the dispatch tables.
// CPUID's signature: (family & 7) x 16 + model names the class, tested in the order 0x52,
// 0x61, 0x54, then 0x63 and above; stepping and the bits above family do not count.
TEST(BlendKernelDispatch, CpuClassOfTheSignature) {
    // 0x0D20 has family 13, and 13 & 7 = 5 gives 0x52. 0x0620 gives 0x62, which falls between 0x61
    // and the range from 0x63, so it counts as other, while 0x0F20 gives 0x72 and is in that
    // range.
    const struct {
        uint32_t signature;
        int32_t cpuClass;
    } cases[] = {
        {0x0520, CPU_PENTIUM},     {0x052C, CPU_PENTIUM},      {0x0610, CPU_PENTIUM_PRO}, {0x0547, CPU_PENTIUM_MMX},
        {0x0630, CPU_PENTIUM_II},  {0x0633, CPU_PENTIUM_II},   {0x06F0, CPU_PENTIUM_II},  {0x0F20, CPU_PENTIUM_II},
        {0x0510, CPU_OTHER},       {0x0530, CPU_OTHER},        {0x0550, CPU_OTHER},       {0x0600, CPU_OTHER},
        {0x0620, CPU_OTHER},       {0x0000, CPU_OTHER},        {0x0400, CPU_OTHER},       {0x0D20, CPU_PENTIUM},
        {0x10520, CPU_PENTIUM},    {0x100520, CPU_PENTIUM},
    };
    for (const auto& c : cases) EXPECT_EQ(CpuClassOfSignature(c.signature), c.cpuClass) << std::hex << c.signature;
}

TEST(BlendKernelDispatch, UnknownClassRunsAsClassZero) {
    BlendKernels kernels(0, 8, 1);
    // Eight unclipped pixels are two whole groups, so no remainder is left undrawn.
    std::vector<uint16_t> src(8, 0x7FFF), a(8, 0), b(8, 0);
    kernels.SetCpuClass(0);
    kernels.AlphaBlt(reinterpret_cast<uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(src.data()), 0, 0, 8, 1, 16,
                     31);
    kernels.SetCpuClass(9);
    kernels.AlphaBlt(reinterpret_cast<uint8_t*>(b.data()), reinterpret_cast<const uint8_t*>(src.data()), 0, 0, 8, 1, 16,
                     31);
    EXPECT_EQ(a, b);
    // Checks below the range as well as above it. The alpha call left 30 in b's channels, and
    // white screened over that gives 30 + 31 - 30 = 31.
    kernels.SetCpuClass(-1);
    kernels.ScreenBlt(reinterpret_cast<uint8_t*>(b.data()), reinterpret_cast<const uint8_t*>(src.data()), 0, 0, 8, 1,
                      16);
    EXPECT_EQ(b[0], 0x7FFF);
}

// Every source and destination channel pair, grey pixels so that all three channels agree,
// through the computed dodge (its 512-bit, AVX2 and plain builds) and the looked-up one.
TEST(BlendKernelDispatch, DodgeFormsMatchTheTableEverywhere) {
    for (int plain = 0; plain < 3; ++plain) {
        for (int is565 = 0; is565 < 2; ++is565)
            for (int cpu : {CPU_OTHER, CPU_PENTIUM}) {
                // Pass 0 allows both vector units, pass 1 AVX2 alone and pass 2 neither.
                AllowVectorUnitsAvx512(plain == 0);
                AllowVectorUnitsAvx2(plain < 2);
                BlendKernels kernels(is565, 1024, 1);
                kernels.SetCpuClass(cpu);
                std::vector<uint16_t> src(1024), dst(1024);
                // i / 32 and i % 32 run through all 32 x 32 pairs of source and destination.
                for (int i = 0; i < 1024; ++i) {
                    const int sv[3] = {i / 32, i / 32, i / 32}, dv[3] = {i % 32, i % 32, i % 32};
                    src[i] = Join(is565 != 0, sv);
                    dst[i] = Join(is565 != 0, dv);
                }
                kernels.DodgeBlt(reinterpret_cast<uint8_t*>(dst.data()),
                                 reinterpret_cast<const uint8_t*>(src.data()), 0, 0, 1024, 1, 2048);
                for (int i = 0; i < 1024; ++i) {
                    // The table is indexed by destination first, the reverse of how i was split.
                    const int want = gDodgeTable[i % 32][i / 32];
                    const int v[3] = {want, want, want};
                    ASSERT_EQ(dst[i], Join(is565 != 0, v))
                        << "s " << i / 32 << " d " << i % 32 << " class " << cpu << " build " << plain;
                }
            }
    }
    // The switches outlive the kernels objects, so both are turned on again for the tests that
    // follow.
    AllowVectorUnitsAvx512(true);
    AllowVectorUnitsAvx2(true);
}

// Groups are read and written at any address.
TEST(BlendKernelDispatch, GroupsAtOddAddresses) {
    BlendKernels kernels(1, 8, 1);
    kernels.SetCpuClass(CPU_PENTIUM_II);
    // One spare byte lets the pixels start at offset 1, an odd address.
    std::vector<uint8_t> src(2 * 8 + 1), dst(2 * 8 + 1);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37);
    kernels.ScreenBlt(dst.data() + 1, src.data() + 1, 0, 0, 8, 1, 16);
    for (int i = 0; i < 8; ++i) {
        uint16_t s, d;
        // Copied out because reading a uint16_t through a misaligned pointer is undefined in C++.
        std::memcpy(&s, src.data() + 1 + 2 * i, 2);
        std::memcpy(&d, dst.data() + 1 + 2 * i, 2);
        // Screen over 0 gives the source back, less the lowest green bit of 565.
        EXPECT_EQ(d, PixelRule(Op::kScreen, true, true, s, 0, 0));
    }
}

}  // namespace
