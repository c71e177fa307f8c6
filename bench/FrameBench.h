#pragma once
// What the frame benchmarks share: the 640x480 frame, the walk of blocks over it, and the
// physical limit every ratio is taken against (memcpy of the same bytes).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace framebench {

constexpr int kW = 640, kH = 480;

// Steps a block of bw x bh to the next place on the frame, row by row, wrapping at the end.
inline void NextBlock(int& x, int& y, int bw, int bh) {
    x += bw;
    if (x + bw > kW) {
        x = 0;
        y += bh;
        if (y + bh > kH) y = 0;
    }
}

// range(0): 0 = the whole frame, else the side of a square block.
inline void Memcpy(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const size_t bytes = side == 0 ? size_t(kW) * kH * 2 : size_t(side) * side * 2;
    std::vector<uint8_t> a(size_t(kW) * kH * 2, 1), b(size_t(kW) * kH * 2);
    size_t at = 0;
    for (auto _ : state) {
        std::memcpy(b.data() + at, a.data() + at, bytes);
        benchmark::ClobberMemory();
        at += bytes;
        if (at + bytes > b.size()) at = 0;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(bytes / 2));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

}  // namespace framebench
