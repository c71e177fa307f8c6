#pragma once
// A display-free picture environment for the Surface, sprite and text tests: surfaces made in
// one of the three 16-bit formats, gPixelFormat probed from them, a 640x480 canvas, an empty
// restore list, and the working folder set to a scratch folder for game paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/BlendKernels.h"
#include "Engine/CircularList.h"
#include "Engine/Display.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"
#include "Platform/Settings.h"
#include "TestSupport.h"

namespace picturetest {

struct FormatCase {
    const char* name;  // TAVRENIX_PIXEL_FORMAT value
    uint16_t redShift;
};

inline const FormatCase kFormats[] = {{"565", 11}, {"555", 10}, {"bgr565", 0}};

inline std::string FormatName(const testing::TestParamInfo<FormatCase>& info) {
    return info.param.name[0] == 'b' ? "Bgr565" : std::string("Rgb") + info.param.name;
}

// The channels of a pixel in the current format: red and blue 0..31, green 0..63
// (0..31 on RGB 555).
struct Channels {
    int r, g, b;
    bool operator==(const Channels&) const = default;
};

inline Channels Split(uint16_t p) {
    switch (gPixelFormat.redShift) {
    case 11: return {p >> 11, (p >> 5) & 63, p & 31};
    case 10: return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
    default: return {p & 31, (p >> 5) & 63, p >> 11};
    }
}

// The pixel as RGB 555 (green's lowest bit dropped where it has six).
inline uint16_t To555(uint16_t p) {
    const Channels c = Split(p);
    const int g = gPixelFormat.redShift == 10 ? c.g : c.g >> 1;
    return static_cast<uint16_t>((c.r << 10) | (g << 5) | c.b);
}

// A pixel value of the current format from 5-bit channels (green widened when it has six).
inline uint16_t Pixel(int r5, int g5, int b5) {
    switch (gPixelFormat.redShift) {
    case 11: return static_cast<uint16_t>((r5 << 11) | (g5 << 6) | b5);
    case 10: return static_cast<uint16_t>((r5 << 10) | (g5 << 5) | b5);
    default: return static_cast<uint16_t>((b5 << 11) | (g5 << 6) | r5);
    }
}

inline uint16_t& At(VideoSurface* s, int x, int y) {
    return reinterpret_cast<uint16_t*>(s->pixels + static_cast<std::size_t>(y) * s->pitch)[x];
}

class PictureEnv {
public:
    explicit PictureEnv(const char* format = "565") : oldCwd_(std::filesystem::current_path()) {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_PIXEL_FORMAT", format, 1);
        PlatReloadSettings();
        lpBuffer = PlatCreateSurface(640, 480);
        ProbePixelFormat(lpBuffer);
        gSurfaceList = new SFNODE;
        std::filesystem::current_path(dir_.path());
    }
    ~PictureEnv() {
        std::filesystem::current_path(oldCwd_);
        // Tests delete their Surfaces first; the nodes of anything left go with the list.
        ListDeleteAll(gSurfaceList);
        gSurfaceList = nullptr;
        PlatReleaseSurface(lpBuffer);
        lpBuffer = nullptr;
        delete gBlendKernels;  // made by tests that call InitBlending, for this format only
        gBlendKernels = nullptr;
        gPixelFormat = {};
        unsetenv("TAVRENIX_PIXEL_FORMAT");
        PlatReloadSettings();
    }
    PictureEnv(const PictureEnv&) = delete;
    PictureEnv& operator=(const PictureEnv&) = delete;

    const std::filesystem::path& dir() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    int ListLength() const {
        int n = 0;
        for (SFNODE* node = gSurfaceList->next; node != gSurfaceList; node = node->next) ++n;
        return n;
    }
    void FillCanvas(uint16_t value) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) At(lpBuffer, x, y) = value;
    }

private:
    testsupport::TempDir dir_;
    std::filesystem::path oldCwd_;
};

}  // namespace picturetest
