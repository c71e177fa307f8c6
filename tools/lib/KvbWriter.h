#pragma once
// Writer of ".kvb" pictures: "KVB ", 16-bit width and height, then RGB 555 rows padded to a
// multiple of 4 bytes, top row first. Options make the broken files the reader must survive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "ByteWriter.h"

// An RGB 555 pixel from 5-bit channels.
constexpr uint16_t Rgb555(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 31) << 10) | ((g & 31) << 5) | (b & 31));
}

struct KvbPicture {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint16_t> pixels;  // RGB 555, width x height, top row first

    KvbPicture() = default;
    KvbPicture(uint16_t w, uint16_t h, uint16_t fill = 0) : width(w), height(h), pixels(std::size_t{w} * h, fill) {}
    uint16_t& At(int x, int y) { return pixels.at(static_cast<std::size_t>(y) * width + x); }
    uint16_t At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

struct KvbOptions {
    bool badMagic = false;                  // "KVB?" in place of "KVB "
    uint16_t filler = 0;                    // the 16-bit value written into each row's padding
    std::optional<std::size_t> truncateTo;  // cut the file to this many bytes
};

// Bytes per row in the file: 2 x width rounded up to 4.
constexpr std::size_t KvbRowBytes(uint16_t width) { return (std::size_t{width} * 2 + 3) & ~std::size_t{3}; }

ByteWriter KvbBytes(const KvbPicture& picture, const KvbOptions& options = {});
bool WriteKvb(const std::filesystem::path& path, const KvbPicture& picture, const KvbOptions& options = {});
