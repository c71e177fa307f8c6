// The pixel effects, the special-effect blitters and the rotated sprite mapper on a 640x480
// frame and on 64x64 sprites, beside memcpy of the same bytes and SDL's own stretch, in one
// run. Argument: block side (0 = the whole frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Engine/BlendKernels.h"
#include "FrameBench.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/PixelEffects.h"
#include "Engine/RotateBlt.h"
#include "Engine/StageScenery.h"
#include "Platform/Video.h"

namespace {

using framebench::kH;
using framebench::kW;

// A back-map with scenery in every second column, reported as the stage's.
std::vector<int8_t> gMaskCells;
std::vector<const int8_t*> gMaskRows;

StageScenery BenchScenery() { return StageScenery{SceneryMask{gMaskRows.data(), kW, kH}, nullptr, 0, 0}; }

void Noise(VideoSurface* s, uint32_t seed, bool holes) {
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint16_t p = static_cast<uint16_t>(seed >> 16);
            if (holes && (x / 5) % 3 == 0) p = 0;  // black (transparent) runs, like sprites
            std::memcpy(s->pixels + y * s->pitch + 2 * x, &p, 2);
        }
}

// An RGB 565 display: the canvas, a full-screen picture with transparent runs, the kernels
// and a back-map with scenery over half of it.
struct Scene {
    VideoSurface* canvas = PlatCreateSurface(kW, kH);
    VideoSurface* picture = PlatCreateSurface(kW, kH);
    VideoSurface* background = PlatCreateSurface(kW, kH);
    Scene() {
        gPixelFormat = {5, 0xF800, 0x07E0, 0, 11, 0x001F, 63, 0xF7DE};
        lpBuffer = canvas;
        InitBlending();
        Noise(canvas, 1, false);
        Noise(picture, 2, true);
        Noise(background, 3, false);
        gMaskCells.assign(static_cast<size_t>(kW) * kH, 0);
        gMaskRows.resize(kH);
        for (int y = 0; y < kH; ++y) {
            gMaskRows[y] = gMaskCells.data() + static_cast<size_t>(y) * kW;
            for (int x = 0; x < kW; x += 2) gMaskCells[static_cast<size_t>(y) * kW + x] = 1;
        }
        gStageScenery = BenchScenery;
    }
    ~Scene() {
        gStageScenery = nullptr;
        delete gBlendKernels;
        gBlendKernels = nullptr;
        lpBuffer = nullptr;
        PlatReleaseSurface(canvas);
        PlatReleaseSurface(picture);
        PlatReleaseSurface(background);
    }
};

// Calls fn with the next destination rectangle of the side (tiling the frame, so every
// block stays inside) and the same rectangle of the picture.
template <typename Fn>
void RunBlocks(benchmark::State& state, Fn fn) {
    const int side = static_cast<int>(state.range(0));
    const int bw = side == 0 ? kW : side, bh = side == 0 ? kH : side;
    Scene scene;
    int x = 0, y = 0;
    for (auto _ : state) {
        fn(scene, PlatRect{x, y, x + bw, y + bh});
        benchmark::ClobberMemory();
        framebench::NextBlock(x, y, bw, bh);
    }
    state.SetItemsProcessed(state.iterations() * bw * bh);
    state.SetBytesProcessed(state.iterations() * bw * bh * 2);
}

void BM_Memcpy(benchmark::State& state) { framebench::Memcpy(state); }
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(64);
void BM_MemcpyRows(benchmark::State& state) { framebench::MemcpyRows(state); }
BENCHMARK(BM_MemcpyRows)->Arg(64);

#define EFFECT_BENCH(name, ...)                                      \
    void BM_##name(benchmark::State& state) {                        \
        RunBlocks(state, [](Scene& s, PlatRect r) { __VA_ARGS__; }); \
    }                                                                \
    BENCHMARK(BM_##name)->Arg(0)->Arg(64)

EFFECT_BENCH(AdditiveBlt, AdditiveBlt(r, r, s.picture));
EFFECT_BENCH(MaskedTranslucentBlt, MaskedTranslucentBlt(r, r, s.picture));
EFFECT_BENCH(PulseFadeRect, {
    double level = 128, rate = 0;
    PulseFadeRect(r, r, s.picture, &level, &rate);
});
EFFECT_BENCH(CrossFade, CrossFade(r.left, r.top, s.background, s.picture, r, 128));
EFFECT_BENCH(KeyedAlphaBlt, KeyedAlphaBlt(s.picture, s.canvas, r.left, r.top, r, 100, 0));
EFFECT_BENCH(KeyedAlphaBltPerPixel, KeyedAlphaBltPerPixel(s.picture, s.canvas, r.left, r.top, r, 100, 0));
EFFECT_BENCH(BrightenBlt, BrightenBlt(r, r, s.picture, s.canvas));
EFFECT_BENCH(ColorFilterBlt, ColorFilterBlt(8, r, s.background, s.canvas));
EFFECT_BENCH(ShadowBlt, ShadowBlt(s.canvas, r.left, r.top, s.picture, &r));
EFFECT_BENCH(FlatShadowBlt, FlatShadowBlt(s.canvas, r.left, r.top, s.picture, r));
EFFECT_BENCH(GlassBlt, GlassBlt(s.canvas, r.left, r.top, s.picture, &r));
EFFECT_BENCH(TintBlt, TintBlt(s.canvas, r.left, r.top, s.picture, &r, 0, 13, 1));
EFFECT_BENCH(ScreenBlendBlt, ScreenBlendBlt(s.picture, s.canvas, r.left, r.top, r));

// The world map's leave animation: the 1280x960 map spun and zoomed onto the frame.
void BM_RotateBlt(benchmark::State& state) {
    Scene scene;
    VideoSurface* map = PlatCreateSurface(1280, 960);
    Noise(map, 4, false);
    const PlatRect r{0, 0, 1280, 960};
    double angle = 0;
    for (auto _ : state) {
        RotateBlt(map, scene.canvas, 320, 240, angle, 0.6, &r);
        angle += 0.01;
        benchmark::ClobberMemory();
    }
    PlatReleaseSurface(map);
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetBytesProcessed(state.iterations() * kW * kH * 2);
}
BENCHMARK(BM_RotateBlt);

// Stretching 320x240 onto the frame: the mapper at angle 0 and scale 2 beside SDL's stretch.
void BM_RotateBltStretch(benchmark::State& state) {
    Scene scene;
    const PlatRect r{0, 0, 320, 240};
    for (auto _ : state) {
        RotateBlt(scene.picture, scene.canvas, 320, 240, 0, 2.0, &r);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetBytesProcessed(state.iterations() * kW * kH * 2);
}
BENCHMARK(BM_RotateBltStretch);

void BM_SdlStretch(benchmark::State& state) {
    Scene scene;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(scene.picture->pixels, kW, kH, 16, scene.picture->pitch,
                                                          SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(scene.canvas->pixels, kW, kH, 16, scene.canvas->pitch,
                                                          SDL_PIXELFORMAT_RGB565);
    SDL_Rect sr{0, 0, 320, 240}, dr{0, 0, kW, kH};
    for (auto _ : state) {
        SDL_SoftStretch(src, &sr, dst, &dr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetBytesProcessed(state.iterations() * kW * kH * 2);
}
BENCHMARK(BM_SdlStretch);

}  // namespace
