/*
 * Fills in a default picture source where none is given and hands the movie to the platform
 * encoder, which asks that function for colours by picture and position. The opening movie is a
 * small scene drawn the same way.
 */
#include "MovieWriter.h"

#include <system_error>

#include "Platform/Movie.h"

bool WriteTestMovie(const std::filesystem::path& path, const TestMovie& movie) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto pixel = movie.pixel ? movie.pixel : [](int32_t p, int32_t, int32_t) { return MovieBandColour(p); };
    return PlatWriteMovie(path.string(), movie.width, movie.height, movie.pictures, movie.rate, movie.audioMs, pixel);
}

uint32_t MovieBandColour(int32_t picture) {
    static const uint32_t colours[] = {0xF80000, 0x00F800, 0x0000F8, 0xF8F800, 0x00F8F8, 0xF800F8};
    // The unsigned cast keeps the index within 0 to 5 even for a negative picture; picture 6
    // repeats the first colour.
    return colours[static_cast<uint32_t>(picture) % 6];
}

bool WriteOpeningMovie(const std::filesystem::path& root) {
    TestMovie movie;
    movie.pictures = 2;
    movie.audioMs = 200;
    movie.pixel = [](int32_t p, int32_t x, int32_t y) -> uint32_t {
        if (y >= 90) return 0x205020;  // the plain
        // The centre rises from y 100 to 88 in the second picture; rows from 90 down have already
        // returned, so the plain hides the sun's lower part.
        const int32_t dx = x - 80, dy = y - (100 - 12 * p);
        if (dx * dx + dy * dy < 18 * 18) return 0xF8C020;  // the sun
        return 0x102040 + static_cast<uint32_t>(p) * 0x080808;  // the sky brightens
    };
    return WriteTestMovie(root / "Common/Data/tvop.kvv", movie);
}
