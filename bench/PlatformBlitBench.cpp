// The platform layer's 640x480 copies beside memcpy of the same bytes and SDL's own keyed
// 16-bit blit, in one run: compare the bytes/s columns.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kBytes, 1), b(kBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy);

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
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint16_t p = SourcePixel(x, y);
            std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch + x * 2, &p, 2);
        }
    SDL_SetColorKey(src, SDL_TRUE, kKey);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlBlitKeyed);

// The zoomed stage view: a part of the canvas stretched over the whole back buffer.
void BM_PlatBltStretch(benchmark::State& state) {
    Surfaces s;
    PlatRect part{100, 80, 100 + 480, 80 + 360};
    for (auto _ : state) {
        PlatBlt(s.dst, nullptr, s.src, &part, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PlatBltStretch);

}  // namespace
