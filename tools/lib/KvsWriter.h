#pragma once
// Writer of ".kvs" sprite sets: 8 header bytes, the layout character, frame count, sheet width
// and height, 20-byte frame records, then unpadded RGB 565 rows. The declared sizes can be
// set apart from the data and the file cut inside any section, for the malformed-file tests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ByteWriter.h"

// An RGB 565 pixel from 5-bit red and blue and 6-bit green.
constexpr uint16_t Rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 31) << 11) | ((g & 63) << 5) | (b & 31));
}

struct KvsFrameRecord {
    int32_t offX = 0;
    int32_t offY = 0;
    int32_t position = 0;  // left edge for layout '0', else top edge
    int32_t width = 0;
    int32_t height = 0;
};

struct KvsSpriteSet {
    std::string header = "KVS 1.00";  // 8 bytes, ignored by the game
    char layout = '0';                // '0': frames side by side; else one under another
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<KvsFrameRecord> frames;
    std::vector<uint16_t> pixels;  // RGB 565, width x height, top row first

    // Declared in the file in place of the real values.
    std::optional<uint32_t> declaredCount, declaredWidth, declaredHeight;

    KvsSpriteSet() = default;
    KvsSpriteSet(uint32_t w, uint32_t h, uint16_t fill = 0) : width(w), height(h), pixels(std::size_t{w} * h, fill) {}
    uint16_t& At(int x, int y) { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

// Where KvsBytes cuts the file short: inside the 21-byte header, inside the frame table, or
// one byte before the end of the pixels.
enum class KvsCut { None, InHeader, InFrameTable, InPixels };

// A strip of count frames of w x h with offsets (offX, offY), laid out by the layout character.
KvsSpriteSet KvsStrip(char layout, int32_t w, int32_t h, int count, int32_t offX = 0, int32_t offY = 0);

ByteWriter KvsBytes(const KvsSpriteSet& set, KvsCut cut = KvsCut::None);
bool WriteKvs(const std::filesystem::path& path, const KvsSpriteSet& set, KvsCut cut = KvsCut::None);
