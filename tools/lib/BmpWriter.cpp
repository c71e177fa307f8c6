/*
 * Builds a bitmap in memory and saves it on request. The layout is worked out first from the true
 * picture; a break then changes only header values or cuts bytes off the end, so the rows
 * themselves are packed from real sizes. BmpBytes does all of this, and WriteBmp only stores its
 * result.
 */
#include "BmpWriter.h"

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

std::size_t RowBytes(int32_t width, uint16_t bits) {
    // Rounds the row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 4
    // units or 16 bytes. Widening before the multiplication avoids 32-bit overflow.
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// One row in the file's bit order: the leftmost pixel in the high bits of the first byte.
std::vector<uint8_t> PackRow(const BmpPicture& picture, int32_t y) {
    std::vector<uint8_t> row(RowBytes(picture.width, picture.bitsPerPixel), 0);
    for (int32_t x = 0; x < picture.width; ++x) {
        // at() throws when the pixel list is shorter than width x height.
        const uint32_t v = picture.pixels.at(static_cast<std::size_t>(y) * picture.width + x);
        switch (picture.bitsPerPixel) {
        case 24:
            row[3 * x] = static_cast<uint8_t>(v);            // blue
            row[3 * x + 1] = static_cast<uint8_t>(v >> 8);   // green
            row[3 * x + 2] = static_cast<uint8_t>(v >> 16);  // red
            break;
        case 8: row[x] = static_cast<uint8_t>(v); break;
        // Pixels sharing a byte are merged with OR, which relies on the row starting as zeros. An
        // even x takes the high half.
        case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0)); break;
        // Pixel 10, for example, goes to byte 1, bit 5.
        case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
        default: break;
        }
    }
    return row;
}

}  // namespace

ByteWriter BmpBytes(const BmpPicture& picture, BmpBreak damage) {
    const uint16_t bits = picture.bitsPerPixel;
    // The palette is always written at its full 2, 16 or 256 entries, however few the picture
    // supplies.
    const std::size_t paletteEntries = bits <= 8 ? (std::size_t{1} << bits) : 0;
    const std::size_t pixelOffset = kFileHeader + kInfoHeader + paletteEntries * 4;
    const std::size_t rowBytes = RowBytes(picture.width, bits);
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(picture.height);

    int32_t width = picture.width;
    int32_t height = picture.topDown ? -picture.height : picture.height;
    // These overrides come after the size calculations and affect only the declared dimensions,
    // not the amount of pixel data.
    if (damage == BmpBreak::ZeroSize) width = height = 0;
    if (damage == BmpBreak::NegativeWidth) width = -width;
    if (damage == BmpBreak::HugeSize) width = height = 0x7FFFFFFF;

    ByteWriter out;
    out.Bytes(damage == BmpBreak::BadType ? "BX" : "BM");
    out.U32(static_cast<uint32_t>(pixelOffset + imageBytes));
    out.U16(0).U16(0);
    // The broken offset points 64 bytes beyond the end of the file.
    out.U32(static_cast<uint32_t>(damage == BmpBreak::OffsetPastEnd ? pixelOffset + imageBytes + 64 : pixelOffset));

    out.U32(damage == BmpBreak::InfoSize ? 108 : kInfoHeader);
    out.I32(width).I32(height);
    out.U16(damage == BmpBreak::Planes ? 2 : 1);
    out.U16(damage == BmpBreak::Bits ? 16 : bits);
    out.U32(damage == BmpBreak::Compressed ? 1 : 0);
    out.U32(static_cast<uint32_t>(imageBytes));
    out.I32(2835).I32(2835);  // 72 dpi
    out.U32(static_cast<uint32_t>(paletteEntries)).U32(0);

    for (std::size_t i = 0; i < paletteEntries; ++i) {
        const uint32_t c = i < picture.palette.size() ? picture.palette[i] : 0;
        // Palette entries are stored blue, green, red and a zero byte.
        out.U8(static_cast<uint8_t>(c)).U8(static_cast<uint8_t>(c >> 8)).U8(static_cast<uint8_t>(c >> 16)).U8(0);
    }
    // Bottom-up order writes row height - 1 first.
    for (int32_t i = 0; i < picture.height; ++i) out.Bytes(PackRow(picture, picture.topDown ? i : picture.height - 1 - i));

    switch (damage) {
    case BmpBreak::ShortFileHeader: out.Truncate(10); break;
    case BmpBreak::ShortInfoHeader: out.Truncate(kFileHeader + 20); break;
    // The cut leaves half of the first palette entry; at 24 bits, which has no palette, it falls
    // in the pixels.
    case BmpBreak::ShortPalette: out.Truncate(kFileHeader + kInfoHeader + 2); break;
    case BmpBreak::ShortPixels: out.Truncate(out.size() - 1); break;
    default: break;
    }
    return out;
}

bool WriteBmp(const std::filesystem::path& path, const BmpPicture& picture, BmpBreak damage) {
    return BmpBytes(picture, damage).SaveTo(path);
}
