// Font sheets (".kvb") through LoadFonts, then a short text of ASCII and Johab codes laid out
// and drawn with them. Input: the sheet replaced (byte 0: style x 4 + kind), the drawing style
// (byte 1, 3 being no style), the pen's x and y (bytes 2 and 3), the text's length (byte 4),
// the text, then the sheet's file. The other eleven sheets are the first two cells of the
// writer's test sheets: whole sheets would cost eleven times the reading of the one fuzzed.
//
// The loader names its sheets relative to the current folder: the process works in its own data
// tree (FuzzTree.h).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/BitmapText.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Engine/Johab.h"
#include "FontSheetWriter.h"
#include "FuzzFile.h"
#include "FuzzTree.h"
#include "Platform/Internal.h"
#include "Platform/Settings.h"
#include "Platform/Video.h"

namespace {

constexpr size_t kHeader = 5;
constexpr size_t kMaxText = 64;

std::filesystem::path gDataFolder;
std::vector<uint8_t> gKeptSheets[12];  // by style x 4 + kind

FontSheetKind KindOf(int sheet) { return static_cast<FontSheetKind>(sheet % 4); }
int StyleOf(int sheet) { return sheet / 4; }

void WriteSheet(int sheet, const uint8_t* bytes, size_t size) {
    const std::filesystem::path path = gDataFolder / FontSheetPath(KindOf(sheet), StyleOf(sheet));
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }
}

// The first two cells of a sheet.
KvbPicture FirstCells(const KvbPicture& sheet, FontSheetKind kind) {
    const FontSheetGeometry g = SheetGeometry(kind);
    KvbPicture cells(static_cast<uint16_t>(2 * g.cellWidth), static_cast<uint16_t>(g.cellHeight));
    for (int y = 0; y < cells.height; ++y)
        for (int x = 0; x < cells.width; ++x) cells.At(x, y) = sheet.At(x, y);
    return cells;
}

std::vector<uint8_t> Input(int sheet, int style, int x, int y, const std::string& text, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> out{static_cast<uint8_t>(sheet), static_cast<uint8_t>(style), static_cast<uint8_t>(x),
                             static_cast<uint8_t>(y), static_cast<uint8_t>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void WriteSeeds() {
    const std::string mixed = JOHAB("한글 ABC^가나다 xyz~ 123");
    const std::string hangul = JOHAB("뷁똠햏꿻^^읆");
    for (int sheet = 0; sheet < 12; ++sheet) {
        const std::vector<uint8_t> file = KvbBytes(TestFontSheet(KindOf(sheet), StyleOf(sheet))).data();
        const std::string name = FontSheetPath(KindOf(sheet), StyleOf(sheet)).substr(11);
        WriteFuzzSeed("sheet-" + name, Input(sheet, StyleOf(sheet), 40, 50, sheet % 2 ? hangul : mixed, file));
    }
    const std::vector<uint8_t> ascii = KvbBytes(TestFontSheet(FONT_ASCII, 0)).data();
    KvbOptions cut;
    cut.truncateTo = 300;
    WriteFuzzSeed("cut-initial", Input(0, 0, 0, 0, mixed, KvbBytes(TestFontSheet(FONT_INITIAL, 0), cut).data()));
    WriteFuzzSeed("edge-ascii", Input(3, 0, 212, 154, "~}|{ !\"#", ascii));
    WriteFuzzSeed("bad-style", Input(7, 3, 10, 10, mixed, KvbBytes(TestFontSheet(FONT_ASCII, 1)).data()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeedsWhenAsked(WriteSeeds);
    gDataFolder = MakeFuzzTree("fonts");
    std::error_code ec;
    std::filesystem::create_directories(gDataFolder / "Common/Spr", ec);
    for (int sheet = 0; sheet < 12; ++sheet) {
        gKeptSheets[sheet] = KvbBytes(FirstCells(TestFontSheet(KindOf(sheet), StyleOf(sheet)), KindOf(sheet))).data();
        WriteSheet(sheet, gKeptSheets[sheet].data(), gKeptSheets[sheet].size());
    }

    EnterFuzzTree(argc, argv);

    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    lpBuffer = PlatCreateSurface(640, 480);
    ProbePixelFormat(lpBuffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const int sheet = data[0] % 12;
    const int style = data[1] % 4;
    const int x = data[2] * 3 - 60;  // -60..705: off either edge of the canvas
    const int y = data[3] * 2 - 30;  // -30..480
    const size_t length = std::min<size_t>(std::min<size_t>(data[4], kMaxText), size - kHeader);
    const std::string text(reinterpret_cast<const char*>(data + kHeader), length);
    const uint8_t* file = data + kHeader + length;
    const size_t fileSize = size - kHeader - length;

    WriteSheet(sheet, file, fileSize);
    LoadFonts();
    DrawString(x, y, text.c_str(), style);
    uint32_t value = 0;
    for (char c : text) value = value * 31 + static_cast<uint8_t>(c);
    DrawNumber(x, y + 20, static_cast<int32_t>(value & 1023), style);
    ReleaseFonts();
    WriteSheet(sheet, gKeptSheets[sheet].data(), gKeptSheets[sheet].size());
    // A sheet that did not load reported a fatal error: the next input starts clean.
    PlatResetMessages();
    gFatalErrorReported = false;
    return 0;
}
