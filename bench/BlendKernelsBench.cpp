// The blend kernel library on a 640x480 frame and on 64x64 sprite blocks, beside memcpy of
// the same bytes and SDL's own colour-keyed, alpha and keyed-alpha 16-bit blits, in one run,
// all on page-aligned buffers. Arguments: block side (0 = the whole frame) and processor class
// (-1 = the detected one; 1 and 2 the two table forms).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "Engine/BlendKernels.h"
#include "FrameBench.h"

namespace {

using framebench::kH;
using framebench::kW;
constexpr uint16_t kKey = 0xF81F;

struct Buffers {
    framebench::AlignedBuffer src{framebench::kFrameBytes}, dst{framebench::kFrameBytes};
    Buffers() {
        uint32_t seed = 7;
        for (size_t i = 0; i < size_t(kW) * kH; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Runs of the key over a third of the picture, like a sprite sheet.
            src.pixels()[i] = ((i / 5) % 3 == 0) ? kKey : static_cast<uint16_t>(seed >> 16);
            dst.pixels()[i] = static_cast<uint16_t>(seed >> 8);
        }
    }
};

BlendKernels& Kernels(int cpuClass) {
    static BlendKernels kernels(1, kW, kH);
    static const int32_t detected = kernels.GetCpuClass();
    kernels.SetCpuClass(cpuClass < 0 ? detected : cpuClass);
    kernels.SetPitch(kW, kW);
    return kernels;
}

// Blocks of the side tiling the frame (or the frame itself), so that every call is unclipped.
template <typename Fn>
void RunBlocks(benchmark::State& state, Fn fn) {
    const int side = static_cast<int>(state.range(0));
    const int bw = side == 0 ? kW : side, bh = side == 0 ? kH : side;
    Buffers b;
    BlendKernels& k = Kernels(static_cast<int>(state.range(1)));
    uint8_t* base = b.dst.data();
    const uint8_t* src = b.src.data();
    int x = 0, y = 0;
    for (auto _ : state) {
        fn(k, base, src + 2 * (y * kW + x), x, y, bw, bh, kW * 2);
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

void BM_ColorKeyBlt(benchmark::State& state) {
    RunBlocks(state, [](BlendKernels& k, auto base, auto src, int x, int y, int w, int h, int pitch) {
        k.ColorKeyBlt(base, src, x, y, w, h, pitch, kKey);
    });
}
void BM_AlphaBlt(benchmark::State& state) {
    RunBlocks(state, [](BlendKernels& k, auto base, auto src, int x, int y, int w, int h, int pitch) {
        k.AlphaBlt(base, src, x, y, w, h, pitch, 13);
    });
}
void BM_ColorKeyAlphaBlt(benchmark::State& state) {
    RunBlocks(state, [](BlendKernels& k, auto base, auto src, int x, int y, int w, int h, int pitch) {
        k.ColorKeyAlphaBlt(base, src, x, y, w, h, pitch, 13, kKey);
    });
}
void BM_ScreenBlt(benchmark::State& state) {
    RunBlocks(state, [](BlendKernels& k, auto base, auto src, int x, int y, int w, int h, int pitch) {
        k.ScreenBlt(base, src, x, y, w, h, pitch);
    });
}
void BM_DarkenBlt(benchmark::State& state) {
    RunBlocks(state, [](BlendKernels& k, auto base, auto src, int x, int y, int w, int h, int pitch) {
        k.DarkenBlt(base, src, x, y, w, h, pitch);
    });
}
void BM_DodgeBlt(benchmark::State& state) {
    RunBlocks(state, [](BlendKernels& k, auto base, auto src, int x, int y, int w, int h, int pitch) {
        k.DodgeBlt(base, src, x, y, w, h, pitch);
    });
}

// Detected class on the frame and on sprites; the two table forms (classes 1 and 2) on the frame.
#define KERNEL_BENCH(fn) BENCHMARK(fn)->Args({0, -1})->Args({64, -1})->Args({0, 1})->Args({0, 2})
KERNEL_BENCH(BM_ColorKeyBlt);
KERNEL_BENCH(BM_AlphaBlt);
KERNEL_BENCH(BM_ColorKeyAlphaBlt);
KERNEL_BENCH(BM_ScreenBlt);
KERNEL_BENCH(BM_DarkenBlt);
KERNEL_BENCH(BM_DodgeBlt);

// SDL's own 16-bit blits of the same blocks: range(1) 0 keyed, 1 alpha (13 of 31, as above),
// 2 keyed alpha.
void BM_SdlBlit(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int bw = side == 0 ? kW : side, bh = side == 0 ? kH : side;
    const int mode = static_cast<int>(state.range(1));
    Buffers b;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(b.src.data(), kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(b.dst.data(), kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    if (mode != 1) SDL_SetColorKey(src, SDL_TRUE, kKey);
    if (mode != 0) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(src, 13 * 255 / 31);
    }
    int x = 0, y = 0;
    for (auto _ : state) {
        SDL_Rect sr{x, y, bw, bh}, dr{x, y, bw, bh};
        SDL_BlitSurface(src, &sr, dst, &dr);
        benchmark::ClobberMemory();
        framebench::NextBlock(x, y, bw, bh);
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    state.SetItemsProcessed(state.iterations() * bw * bh);
    state.SetBytesProcessed(state.iterations() * bw * bh * 2);
}
BENCHMARK(BM_SdlBlit)->ArgNames({"side", "mode"})->Args({0, 0})->Args({64, 0})->Args({0, 1})->Args({64, 1})
    ->Args({0, 2})->Args({64, 2});

}  // namespace
