#pragma once
// Writer of Windows bitmaps (".bmp"): a 14-byte file header, a 40-byte info header, a palette
// for 1, 4 and 8 bits, then rows padded to 4 bytes, bottom-up or top-down. A break spoils one
// part of the file the way the malformed-file tests need.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "ByteWriter.h"

struct BmpPicture {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 24;     // 1, 4, 8 or 24
    bool topDown = false;           // written with a negative height, top row first
    std::vector<uint32_t> palette;  // 0xRRGGBB; for 1, 4 and 8 bits (missing entries are black)
    std::vector<uint32_t> pixels;   // width x height, top row first: palette indices, or 0xRRGGBB

    BmpPicture() = default;
    BmpPicture(int32_t w, int32_t h, uint16_t bits, uint32_t fill = 0)
        : width(w), height(h), bitsPerPixel(bits), pixels(static_cast<std::size_t>(w) * h, fill) {}
    uint32_t& At(int x, int y) { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

enum class BmpBreak {
    None,
    BadType,          // "BX" in place of "BM"
    InfoSize,         // an info header size of 108
    Planes,           // 2 planes
    Bits,             // 16 bits per pixel
    Compressed,       // run-length compression
    ZeroSize,         // width and height 0
    NegativeWidth,    // width -width
    HugeSize,         // 0x7FFFFFFF x 0x7FFFFFFF
    ShortFileHeader,  // cut inside the file header
    ShortInfoHeader,  // cut inside the info header
    ShortPalette,     // cut inside the palette
    ShortPixels,      // the last row one byte short
    OffsetPastEnd,    // the pixel offset beyond the end of the file
};

ByteWriter BmpBytes(const BmpPicture& picture, BmpBreak damage = BmpBreak::None);
bool WriteBmp(const std::filesystem::path& path, const BmpPicture& picture, BmpBreak damage = BmpBreak::None);
