#pragma once
// Test movies written with the media module's encoders (lossless pictures in Matroska, a
// quiet tone as audio): plain shapes of our own, small and short.
#include <cstdint>
#include <filesystem>
#include <functional>

struct TestMovie {
    int32_t width = 160;
    int32_t height = 120;
    int32_t pictures = 4;
    int32_t rate = 10;  // pictures a second
    int32_t audioMs = 0;
    std::function<uint32_t(int32_t picture, int32_t x, int32_t y)> pixel;  // 0xRRGGBB
};

bool WriteTestMovie(const std::filesystem::path& path, const TestMovie& movie);
// Picture p of the colour-band movie: one solid colour per picture (MovieBandColour).
uint32_t MovieBandColour(int32_t picture);
// ".\Common\Data\tvop.kvv" of the sample tree: a sun rising over a plain, two pictures.
bool WriteOpeningMovie(const std::filesystem::path& root);
