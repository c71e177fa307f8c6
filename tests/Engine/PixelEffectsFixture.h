#pragma once
// Shared fixtures of the pixel effect tests: the three 16-bit formats, small test surfaces in
// a chosen format, and pixel packing by channel.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Display.h"
#include "Engine/PixelEffects.h"
#include "Engine/StageScenery.h"
#include "Platform/Video.h"

namespace pixeltest {

struct Format16 {
    const char* name;
    PixelFormat16 pixel;
    PlatPixelFormat plat;
};

inline const Format16 kRgb565{"RGB565", {5, 0xF800, 0x07E0, 0, 11, 0x001F, 63, 0xF7DE}, {0xF800, 0x07E0, 0x001F, 16}};
inline const Format16 kRgb555{"RGB555", {5, 0x7C00, 0x03E0, 0, 10, 0x001F, 31, 0x7BDE}, {0x7C00, 0x03E0, 0x001F, 16}};
inline const Format16 kBgr565{"BGR565", {5, 0x001F, 0x07E0, 11, 0, 0xF800, 63, 0xF7DE}, {0x001F, 0x07E0, 0xF800, 16}};
inline const Format16* const kAllFormats[] = {&kRgb565, &kRgb555, &kBgr565};

// Makes the format the display's: gPixelFormat and the effects' own analysis of it.
inline void UseFormat(const Format16& f) {
    gPixelFormat = f.pixel;
    BlendFormatRecord record{};
    record.size = sizeof(record);
    record.flags = BLEND_FORMAT_RGB;
    record.bitCount = 16;
    record.redMask = f.plat.redMask;
    record.greenMask = f.plat.greenMask;
    record.blueMask = f.plat.blueMask;
    AnalyseBlendFormat(&record);
}

inline uint16_t Pack(const Format16& f, int r, int g, int b) {
    return static_cast<uint16_t>((r << f.pixel.redShift) | (g << f.pixel.greenShift) | (b << f.pixel.blueShift));
}
inline int Red(const Format16& f, uint16_t p) { return (p & f.pixel.redMask) >> f.pixel.redShift; }
inline int Green(const Format16& f, uint16_t p) { return (p & f.pixel.greenMask) >> f.pixel.greenShift; }
inline int Blue(const Format16& f, uint16_t p) { return (p & f.pixel.blueMask) >> f.pixel.blueShift; }
inline uint16_t White(const Format16& f) {
    return static_cast<uint16_t>(f.pixel.redMask | f.pixel.greenMask | f.pixel.blueMask);
}

// A zero-filled surface in the format, released with the object.
class TestSurface {
public:
    TestSurface(int32_t width, int32_t height, const Format16& f) : s_(PlatCreateSurface(width, height)) {
        s_->format = f.plat;
    }
    ~TestSurface() { PlatReleaseSurface(s_); }
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    VideoSurface* get() const { return s_; }
    operator VideoSurface*() const { return s_; }
    uint16_t At(int32_t x, int32_t y) const {
        uint16_t v;
        std::memcpy(&v, s_->pixels + y * s_->pitch + 2 * x, 2);
        return v;
    }
    void Set(int32_t x, int32_t y, uint16_t v) { std::memcpy(s_->pixels + y * s_->pitch + 2 * x, &v, 2); }
    void Fill(uint16_t v) {
        for (int32_t y = 0; y < s_->height; ++y)
            for (int32_t x = 0; x < s_->width; ++x) Set(x, y, v);
    }
    // Reproducible noise of valid pixels (no bit outside the channels), every pixel non-zero
    // unless allowZero.
    void Noise(uint32_t seed, bool allowZero = false) {
        const uint32_t valid = s_->format.redMask | s_->format.greenMask | s_->format.blueMask;
        for (int32_t y = 0; y < s_->height; ++y)
            for (int32_t x = 0; x < s_->width; ++x) {
                seed = seed * 1103515245u + 12345u;
                uint16_t v = static_cast<uint16_t>((seed >> 12) & valid);
                if (!allowZero && v == 0) v = 1;
                Set(x, y, v);
            }
    }
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < s_->height; ++y)
            for (int32_t x = 0; x < s_->width; ++x) out.push_back(At(x, y));
        return out;
    }

private:
    VideoSurface* s_;
};

// A stage scenery of the test's own: a zero mask of cols x rows, a camera and a picture,
// reported to the effects while the object lives.
class TestScenery {
public:
    TestScenery(int32_t cols, int32_t rows) : cells_(static_cast<size_t>(cols) * rows), rows_(rows) {
        for (int32_t y = 0; y < rows; ++y) rows_[y] = cells_.data() + static_cast<size_t>(y) * cols;
        scenery_.mask = SceneryMask{rows_.data(), cols, rows};
        current_ = this;
        gStageScenery = [] { return current_->scenery_; };
    }
    ~TestScenery() {
        gStageScenery = nullptr;
        current_ = nullptr;
    }
    TestScenery(const TestScenery&) = delete;
    TestScenery& operator=(const TestScenery&) = delete;

    int8_t* operator[](int32_t y) { return rows_[y]; }
    void SetCamera(int32_t x, int32_t y) {
        scenery_.cameraX = x;
        scenery_.cameraY = y;
    }
    void SetPicture(VideoSurface* picture) { scenery_.picture = picture; }

private:
    static inline TestScenery* current_ = nullptr;
    std::vector<int8_t> cells_;
    std::vector<int8_t*> rows_;
    StageScenery scenery_;
};

}  // namespace pixeltest
