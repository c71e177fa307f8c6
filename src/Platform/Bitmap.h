#pragma once
// Windows .bmp pictures: decoded through SDL's BMP reader (every bit depth it reads) into
// 8-bit R, G, B per pixel, top row first; and written as 24-bit files (the frame dumps, fixtures).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PlatImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3 bytes: R, G, B; top row first
};

// From bytes in memory; false (with the reason to stderr, never undefined behaviour) for a
// file that is not a readable bitmap.
bool PlatDecodeBmp(const uint8_t* data, std::size_t size, PlatImage& image);
// A game path, through the resolver.
bool PlatLoadBmpFile(const std::string& gamePath, PlatImage& image);

// 24-bit bottom-up .bmp bytes of an RGB image (rows padded to 4 bytes).
std::vector<uint8_t> PlatEncodeBmp24(const PlatImage& image);
// Writes PlatEncodeBmp24 to a path of this system (not resolved); false on failure.
bool PlatWriteBmp24(const std::string& path, const PlatImage& image);

// The RGB picture of a 16-bit surface, each channel widened to 8 bits (for dumps and tests).
struct VideoSurface;
PlatImage PlatSurfaceToImage(const VideoSurface* surface);
