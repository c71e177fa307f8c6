#pragma once
// What the frame benchmarks share: the 640x480 frame, the walk of blocks over it, page-aligned
// buffers (as surfaces are), and the physical limit every ratio is taken against: memcpy of
// exactly the operation's bytes between page-aligned buffers. (Buffers that differ by a few
// bytes modulo a page copy up to 1.5x slower on current processors, which would flatter every
// ratio.)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace framebench {

constexpr int kW = 640, kH = 480;
constexpr size_t kFrameBytes = size_t(kW) * kH * 2;

// Zero-filled (or filled) bytes starting on a page.
class AlignedBuffer {
public:
    explicit AlignedBuffer(size_t bytes, uint8_t fill = 0)
        : size_(bytes), data_(static_cast<uint8_t*>(std::aligned_alloc(4096, (bytes + 4095) & ~size_t(4095)))) {
        std::memset(data_, fill, bytes);
    }
    ~AlignedBuffer() { std::free(data_); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    uint8_t* data() const { return data_; }
    uint16_t* pixels() const { return reinterpret_cast<uint16_t*>(data_); }
    size_t size() const { return size_; }

private:
    size_t size_;
    uint8_t* data_;
};

// Steps a block of bw x bh to the next place on the frame, row by row, wrapping at the end.
inline void NextBlock(int& x, int& y, int bw, int bh) {
    x += bw;
    if (x + bw > kW) {
        x = 0;
        y += bh;
        if (y + bh > kH) y = 0;
    }
}

// memcpy of `bytes` a call between two page-aligned frames, walking through them.
inline void MemcpyBytes(benchmark::State& state, size_t bytes) {
    const size_t room = bytes > kFrameBytes ? bytes : kFrameBytes;
    AlignedBuffer a(room, 1), b(room);
    size_t at = 0;
    for (auto _ : state) {
        std::memcpy(b.data() + at, a.data() + at, bytes);
        benchmark::ClobberMemory();
        at += bytes;
        if (at + bytes > room) at = 0;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(bytes / 2));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

// range(0): 0 = the whole frame, else the side of a square block, copied as one run of its bytes.
inline void Memcpy(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    MemcpyBytes(state, side == 0 ? kFrameBytes : size_t(side) * side * 2);
}

// The same blocks copied row by row at the frame's pitch: the memory walk of a block kernel.
inline void MemcpyRows(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    AlignedBuffer a(kFrameBytes, 1), b(kFrameBytes);
    int x = 0, y = 0;
    for (auto _ : state) {
        for (int r = 0; r < side; ++r) {
            const size_t at = (size_t(y + r) * kW + size_t(x)) * 2;
            std::memcpy(b.data() + at, a.data() + at, size_t(side) * 2);
        }
        benchmark::ClobberMemory();
        NextBlock(x, y, side, side);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
    state.SetBytesProcessed(state.iterations() * side * side * 2);
}

}  // namespace framebench
