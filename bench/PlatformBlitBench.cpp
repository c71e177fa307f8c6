// The platform layer's 640x480 copies beside memcpy of the same bytes (page-aligned buffers)
// and SDL's own 16-bit blits and stretch on the same surfaces, in one run: compare the bytes/s
// columns.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "FrameBench.h"
#include "Platform/Video.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint16_t kKey = 0xF81F;
constexpr int64_t kBytes = int64_t(kW) * kH * 2;

// About half the pixels are the key, in runs of varying length, like sprite sheets.
uint16_t SourcePixel(int x, int y) {
    uint32_t h = uint32_t(x / 3) * 2654435761u ^ uint32_t(y) * 40503u;
    return (h >> 15) & 1 ? kKey : uint16_t(h & 0xFFFF) | 1;
}

struct Surfaces {
    VideoSurface* src = PlatCreateSurface(kW, kH);
    VideoSurface* dst = PlatCreateSurface(kW, kH);
    Surfaces() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint16_t p = SourcePixel(x, y);
                std::memcpy(src->pixels + y * src->pitch + x * 2, &p, 2);
            }
        PlatSetColorKey(src, kKey);
    }
    ~Surfaces() {
        PlatReleaseSurface(src);
        PlatReleaseSurface(dst);
    }
};

void BM_Memcpy(benchmark::State& state) { framebench::MemcpyBytes(state, kBytes); }
BENCHMARK(BM_Memcpy);

// SDL surfaces over the pixels of ours, so that both read and write the same memory.
SDL_Surface* SdlView(VideoSurface* s) {
    return SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->width, s->height, 16, s->pitch, SDL_PIXELFORMAT_RGB565);
}

void BM_PlatBltFastOpaque(benchmark::State& state) {
    Surfaces s;
    for (auto _ : state) {
        PlatBltFast(s.dst, 0, 0, s.src, nullptr, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PlatBltFastOpaque);

void BM_PlatBltFastKeyed(benchmark::State& state) {
    Surfaces s;
    for (auto _ : state) {
        PlatBltFast(s.dst, 0, 0, s.src, nullptr, true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PlatBltFastKeyed);

void BM_SdlBlitKeyed(benchmark::State& state) {
    Surfaces s;
    SDL_Surface* src = SdlView(s.src);
    SDL_Surface* dst = SdlView(s.dst);
    if (state.range(0)) SDL_SetColorKey(src, SDL_TRUE, kKey);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlBlitKeyed)->ArgName("keyed")->Arg(0)->Arg(1);

// The zoomed stage view: a part of the canvas stretched over the whole back buffer, at the
// zoom's first, middle and last (held) sizes; SDL's software stretch on the same rectangles.
constexpr int kZoomWidths[] = {600, 480, 320};

PlatRect ZoomPart(int64_t index) {
    const int w = kZoomWidths[index], h = w * 3 / 4;
    const int left = (kW - w) / 2, top = (kH - h) / 2;
    return PlatRect{left, top, left + w, top + h};
}

void BM_PlatBltStretch(benchmark::State& state) {
    Surfaces s;
    const PlatRect part = ZoomPart(state.range(0));
    for (auto _ : state) {
        PlatBlt(s.dst, nullptr, s.src, &part, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PlatBltStretch)->ArgName("zoom")->DenseRange(0, 2);

void BM_SdlSoftStretch(benchmark::State& state) {
    Surfaces s;
    SDL_Surface* src = SdlView(s.src);
    SDL_Surface* dst = SdlView(s.dst);
    const PlatRect part = ZoomPart(state.range(0));
    SDL_Rect sr{part.left, part.top, part.right - part.left, part.bottom - part.top}, dr{0, 0, kW, kH};
    for (auto _ : state) {
        SDL_SoftStretch(src, &sr, dst, &dr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlSoftStretch)->ArgName("zoom")->DenseRange(0, 2);

}  // namespace
