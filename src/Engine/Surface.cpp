/*
 * Loads pictures and sprite sets from files into video surfaces, and keeps a list of the surfaces
 * in use with their file names. LoadPicture drops the old picture, picks a reader by the file name
 * and sets the colour key afterwards. Each reader checks its file, creates the surface and
 * registers it; the two own formats are also converted pixel by pixel to the display's 16-bit
 * layout, so gPixelFormat must be set before loading. A Surface owns its video surface, and the
 * list only points to it, so unregistering comes before release.
 */
#include "Engine/Surface.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Engine/CircularList.h"
#include "Engine/Display.h"
#include "Engine/FatalError.h"
#include "Platform/Files.h"

namespace {

// Both readers take little-endian bytes one at a time, so p needs no alignment: 34 12 gives
// 0x1234. Callers check the length first.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The 16-bit layouts the readers convert to, by gPixelFormat.redShift.
enum class Layout { Rgb565, Rgb555, Bgr565, Unknown };

Layout DisplayLayout() {
    switch (gPixelFormat.redShift) {
    case 11: return Layout::Rgb565;
    case 10: return Layout::Rgb555;
    case 0: return Layout::Bgr565;
    default: return Layout::Unknown;
    }
}

// A ".kvb" pixel (RGB 555) in the display's layout.
uint16_t FromRgb555(uint16_t p, Layout layout) {
    // RGB 565 has one more green bit than the file, and it is left 0: white 0x7FFF becomes 0xFFDF.
    // For BGR 565 red and blue also change places, so red 0x7C00 becomes 0x001F.
    switch (layout) {
    case Layout::Rgb565: return static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x001F));
    case Layout::Bgr565:
        return static_cast<uint16_t>(((p & 0x001F) << 11) | (((p >> 5) & 0x1F) << 6) | ((p >> 10) & 0x1F));
    default: return p;
    }
}

// A ".kvs" pixel (RGB 565) in the display's layout.
uint16_t FromRgb565(uint16_t p, Layout layout) {
    // Going to RGB 555 drops green's lowest bit, so 0x0020 becomes 0. BGR 565 swaps red and blue
    // and leaves green where it is.
    switch (layout) {
    case Layout::Rgb555: return static_cast<uint16_t>(((p >> 1) & 0x7C00) | ((p >> 1) & 0x03E0) | (p & 0x001F));
    case Layout::Bgr565:
        return static_cast<uint16_t>(((p >> 11) & 0x1F) | (p & 0x07E0) | ((p & 0x1F) << 11));
    default: return p;
    }
}

// A field of a frame, 0 for a frame the set does not hold.
int32_t FieldOf(const SpriteFrame* frame, int32_t SpriteFrame::*field) { return frame ? frame->*field : 0; }

// BITMAPFILEHEADER + BITMAPINFOHEADER as the ".bmp" reader checks them.
constexpr std::size_t kBmpFileHeader = 14;
constexpr std::size_t kBmpInfoHeader = 40;

}  // namespace

// The node does not own the surface. Registering one twice makes two nodes, and UnregisterSurface
// removes one per call.
void RegisterSurface(VideoSurface* surface, const std::string& fileName) {
    if (gSurfaceList == nullptr || surface == nullptr) return;
    SFNODE* node = new SFNODE;
    node->surface = surface;
    node->fileName = fileName;
    ListLinkFirst(gSurfaceList, node);
}

bool UnregisterSurface(VideoSurface* surface) {
    if (gSurfaceList == nullptr || surface == nullptr) return false;
    // The list is circular and gSurfaceList is its head, not an entry, so coming back to it ends
    // the search.
    for (SFNODE* node = gSurfaceList->next; node != gSurfaceList; node = node->next) {
        if (node->surface != surface) continue;
        ListUnlink(node);
        delete node;
        return true;
    }
    return false;
}

Surface::Surface() = default;

// Only a name that matches no reader is fatal here. A reader's own failure is not passed on, so
// the object may exist without a surface.
Surface::Surface(const std::string& name, uint32_t key) : fileName(name) {
    if (LoadPicture(name, key) == 1) FatalError("Surface :: Surface() LoadPicture");
}

Surface::Surface(uint32_t w, uint32_t h) : width(w), height(h) {
    // Larger sizes would turn negative as int32_t; they skip the creation and end in the error
    // below.
    if (w <= 0x7FFFFFFFu && h <= 0x7FFFFFFFu)
        surface = PlatCreateSurface(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (surface == nullptr) {
        FatalError("Couldn't create the Surface!");
        return;
    }
    pitch = static_cast<uint32_t>(surface->pitch);
    RegisterSurface(surface, std::string());
}

Surface::~Surface() {
    if (surface != nullptr) {
        UnregisterSurface(surface);
        PlatReleaseSurface(surface);
        surface = nullptr;
    }
}

// The caller's pointer is cleared, so a second call deletes null, which does nothing.
void DeleteSurface(Surface*& surface) {
    delete surface;
    surface = nullptr;
}

// The extension may stand anywhere in the name, in either case, and the first match in the order
// below wins: "A.KVS.bmp" is read as a sprite set. With no match the result is 1 and the old
// picture stays. A result of 0 says only that a reader ran.
int32_t Surface::LoadPicture(const std::string& name, uint32_t key) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    int32_t (Surface::*reader)(const std::string&) = nullptr;
    if (lower.find(".kvs") != std::string::npos)
        reader = &Surface::ReadSpriteSet;
    else if (lower.find(".kvb") != std::string::npos)
        reader = &Surface::ReadPicture;
    else if (lower.find(".bmp") != std::string::npos)
        reader = &Surface::ReadBitmap;
    else
        return 1;

    // A second load replaces the first picture rather than leaking it.
    if (surface != nullptr) {
        UnregisterSurface(surface);
        PlatReleaseSurface(surface);
        surface = nullptr;
    }
    frames.clear();
    frameCount = 0;
    fileName = name;

    (this->*reader)(name);

    // The key's value only switches keying on or off; CLR_INVALID is passed whatever it is. This
    // follows the reader because the surface does not exist before.
    colorKey = key;
    if (colorKey != 0 && surface != nullptr) SetSurfaceColorKey(surface, CLR_INVALID);
    return 0;
}

void Surface::SetColorKey() {
    colorKey = 1;
    if (surface != nullptr) SetSurfaceColorKey(surface, CLR_INVALID);
}

// The 64-bit index lets negative and large unsigned frame numbers both fail the range test. The
// pointer leads into the frames vector, so it is good only until the next load.
const SpriteFrame* Surface::Frame(int64_t frame) const {
    if (surface == nullptr || frame < 0 || frame >= static_cast<int64_t>(frameCount) ||
        static_cast<std::size_t>(frame) >= frames.size())
        return nullptr;
    return &frames[static_cast<std::size_t>(frame)];
}

int32_t Surface::GetFrameOffsetX(int64_t frame) const { return FieldOf(Frame(frame), &SpriteFrame::offX); }
int32_t Surface::GetFrameOffsetY(int64_t frame) const { return FieldOf(Frame(frame), &SpriteFrame::offY); }
int32_t Surface::GetFrameWidth(int64_t frame) const { return FieldOf(Frame(frame), &SpriteFrame::width); }
int32_t Surface::GetFrameHeight(int64_t frame) const { return FieldOf(Frame(frame), &SpriteFrame::height); }

void Surface::RestoreIfLost() {
    if (surface != nullptr && PlatIsSurfaceLost(surface)) PlatRestoreSurface(surface);
}

int32_t Surface::BltFrom(int32_t x, int32_t y, Surface* source, PlatRect rect) {
    if (surface == nullptr || source == nullptr || source->surface == nullptr) return 0;
    RestoreIfLost();
    // This Surface's own colorKey, not the source's, decides whether the copy is keyed.
    PlatBltFast(surface, x, y, source->surface, &rect, colorKey != 0);
    return 0;
}

// ".kvb": "KVB ", 16-bit width and height, rows of RGB 555 padded to 4 bytes, top row first.
// Only the header is required: a short file keeps the whole rows it holds (the rest stays black).
int32_t Surface::ReadPicture(const std::string& name) {
    std::vector<uint8_t> file;
    if (!PlatReadWholeFile(name, file)) return -1;
    if (file.size() < 4 || std::memcmp(file.data(), "KVB ", 4) != 0) return -1;
    if (file.size() < 8) return -1;
    width = ReadU16(file.data() + 4);
    height = ReadU16(file.data() + 6);
    // Rounds up to a multiple of 4: a width of 3 needs 6 bytes and takes 8.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 2 + 3) & ~static_cast<std::size_t>(3);

    VideoSurface* created = PlatCreateSurface(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (created == nullptr) {
        FatalError("AAA Couldn't create the Surface!");
        return -1;
    }
    surface = created;
    RegisterSurface(surface, name);

    uint8_t* bits = nullptr;
    int32_t lockPitch = 0;
    if (PlatLockSurface(surface, &bits, &lockPitch) != PLAT_OK) {
        UnregisterSurface(surface);
        PlatReleaseSurface(surface);
        surface = nullptr;
        return 1;
    }
    const Layout layout = DisplayLayout();
    const std::size_t wholeRows = (file.size() - 8) / rowBytes;
    const std::size_t rows = std::min<std::size_t>(height, wholeRows);
    if (layout != Layout::Unknown) {
        for (std::size_t row = 0; row < rows; ++row) {
            const uint8_t* in = file.data() + 8 + row * rowBytes;
            auto* out = reinterpret_cast<uint16_t*>(bits + row * static_cast<std::size_t>(lockPitch));
            for (uint32_t col = 0; col < width; ++col) out[col] = FromRgb555(ReadU16(in + 2 * col), layout);
        }
    }
    PlatUnlockSurface(surface);
    // A short file gives -1 but keeps its surface, registered and holding the rows that were read.
    return rows < height ? -1 : 0;
}

// ".kvs": 8 ignored bytes, layout character, frame count, sheet width and height, 20-byte
// frame records, then unpadded RGB 565 rows. Every size is checked against the file before
// anything is allocated: a short or inconsistent file gives an empty Surface.
int32_t Surface::ReadSpriteSet(const std::string& name) {
    const auto empty = [this] {
        frames.clear();
        frameCount = 0;
        width = 0;
        height = 0;
        return -1;
    };
    std::vector<uint8_t> file;
    if (!PlatReadWholeFile(name, file)) return empty();
    constexpr std::size_t kHeader = 21;
    if (file.size() < kHeader) return empty();
    const uint8_t layoutChar = file[8];
    const uint64_t count = ReadU32(file.data() + 9);
    const uint64_t w = ReadU32(file.data() + 13);
    const uint64_t h = ReadU32(file.data() + 17);
    // Each factor is below 2^32, so count * 20 fits; w * h * 2 can overflow 64 bits.
    const uint64_t tableBytes = count * 20;
    uint64_t pixelBytes = 0;
    if (__builtin_mul_overflow(w, h, &pixelBytes) || __builtin_mul_overflow(pixelBytes, uint64_t{2}, &pixelBytes))
        return empty();
    // The order matters: the second subtraction cannot wrap once the first test has passed. One
    // frame and a 2 x 2 sheet need 21 + 20 + 8 = 49 bytes; a longer file is accepted and its tail
    // ignored.
    if (tableBytes > file.size() - kHeader || pixelBytes > file.size() - kHeader - tableBytes) return empty();

    frameCount = static_cast<uint32_t>(count);
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    frames.resize(frameCount);
    const uint8_t* rec = file.data() + kHeader;
    for (SpriteFrame& f : frames) {
        f.offX = static_cast<int32_t>(ReadU32(rec));
        f.offY = static_cast<int32_t>(ReadU32(rec + 4));
        const auto position = static_cast<int32_t>(ReadU32(rec + 8));
        // Frames lie along one axis of the sheet: '0' makes the position a column, and any other
        // character makes it a row.
        f.srcX = layoutChar == '0' ? position : 0;
        f.srcY = layoutChar == '0' ? 0 : position;
        f.width = static_cast<int32_t>(ReadU32(rec + 12));
        f.height = static_cast<int32_t>(ReadU32(rec + 16));
        rec += 20;
    }

    VideoSurface* created = nullptr;
    if (w <= 0x7FFFFFFFu && h <= 0x7FFFFFFFu)
        created = PlatCreateSurface(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (created == nullptr) {
        FatalError("Couldn't create the Surface!");
        frames.clear();
        frameCount = 0;
        return -1;
    }
    surface = created;
    pitch = static_cast<uint32_t>(surface->pitch);
    RegisterSurface(surface, name);

    uint8_t* bits = nullptr;
    int32_t lockPitch = 0;
    if (PlatLockSurface(surface, &bits, &lockPitch) != PLAT_OK) return 1;
    const Layout layout = DisplayLayout();
    if (layout != Layout::Unknown) {
        // After the loop over the records, rec stands on the first pixel. The input runs on
        // without row padding, while the output jumps by the locked pitch.
        const uint8_t* in = rec;
        for (uint32_t row = 0; row < height; ++row) {
            auto* out = reinterpret_cast<uint16_t*>(bits + row * static_cast<std::size_t>(lockPitch));
            for (uint32_t col = 0; col < width; ++col, in += 2) out[col] = FromRgb565(ReadU16(in), layout);
        }
    }
    PlatUnlockSurface(surface);
    return 0;
}

// ".bmp": the two headers are only checked here; the picture is decoded by LoadBitmapSurface.
// The pixel rows (and palette) the headers promise must be in the file, else nothing is loaded.
int32_t Surface::ReadBitmap(const std::string& name) {
    std::vector<uint8_t> file;
    if (!PlatReadWholeFile(name, file)) return 1;
    if (file.size() < kBmpFileHeader + kBmpInfoHeader) return 1;
    const uint8_t* fh = file.data();
    const uint8_t* ih = file.data() + kBmpFileHeader;
    if (fh[0] != 'B' || fh[1] != 'M') return 1;
    const uint32_t offBits = ReadU32(fh + 10);
    const uint32_t infoSize = ReadU32(ih);
    const auto bmpWidth = static_cast<int32_t>(ReadU32(ih + 4));
    const auto bmpHeight = static_cast<int32_t>(ReadU32(ih + 8));
    const uint16_t planes = ReadU16(ih + 12);
    const uint16_t bits = ReadU16(ih + 14);
    const uint32_t compression = ReadU32(ih + 16);
    const uint32_t colorsUsed = ReadU32(ih + 32);
    if (infoSize != 40 || planes != 1 || compression != 0) return 1;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 1;
    if (bmpWidth == 0 && bmpHeight == 0) return 1;

    // A negative height is a top-down bitmap; a negative width is no bitmap at all.
    if (bmpWidth <= 0 || bmpHeight == 0 || bmpHeight == INT32_MIN) return 1;
    const uint64_t rows = static_cast<uint64_t>(bmpHeight < 0 ? -static_cast<int64_t>(bmpHeight) : bmpHeight);
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const uint64_t rowBytes = ((static_cast<uint64_t>(bmpWidth) * bits + 31) / 32) * 4;
    uint64_t paletteEntries = 0;
    // A count of 0 means a full palette, 16 entries for 4 bits; 24-bit pictures need none.
    if (bits <= 8) paletteEntries = colorsUsed != 0 ? colorsUsed : (uint64_t{1} << bits);
    if (paletteEntries > (uint64_t{1} << bits)) return 1;
    const uint64_t paletteEnd = kBmpFileHeader + kBmpInfoHeader + paletteEntries * 4;
    if (offBits < paletteEnd || offBits > file.size()) return 1;
    // offBits is at most the file size, so the subtraction cannot wrap. The product stays below
    // 2^64, as a row is under 2^33 bytes and there are fewer than 2^31 rows.
    if (rowBytes * rows > file.size() - offBits) return 1;

    width = static_cast<uint32_t>(bmpWidth);
    height = static_cast<uint32_t>(rows);
    VideoSurface* loaded = LoadBitmapSurface(lpDD, name.c_str(), 0, 0);
    if (loaded == nullptr) {
        FatalError("Loading failed!");
        return 1;
    }
    surface = loaded;
    // The size of the surface actually made replaces the one from the header.
    width = static_cast<uint32_t>(surface->width);
    height = static_cast<uint32_t>(surface->height);
    pitch = static_cast<uint32_t>(surface->pitch);
    RegisterSurface(surface, name);
    return 0;
}
