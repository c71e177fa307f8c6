// Sprite drawing onto the canvas beside the physical limit (memcpy of the same bytes) and
// SDL2's own colour-keyed blit, in one run: a screenful of 64x64 keyed frames, and a whole
// 640x480 frame copied opaque and keyed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Display.h"
#include "FrameBench.h"
#include "Engine/Surface.h"
#include "KvsWriter.h"
#include "Platform/Settings.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kFrame = 64;
// Integer division drops the part row: 480 / 64 is 7 with 32 left over, so the sprite benchmarks
// leave the bottom 32 lines of the canvas untouched.
constexpr int kFramesAcross = kScreenW / kFrame, kFramesDown = kScreenH / kFrame;  // 10 x 7
constexpr std::size_t kScreenBytes = std::size_t{kScreenW} * kScreenH * 2;

// Sprites with a transparent surround: a filled circle on the key colour.
uint16_t SpritePixel(int x, int y, int size) {
    // Doubled coordinates put the centre between the two middle pixels, which keeps the circle
    // symmetric: at size 64, x runs from -63 to 63. A corner gives 63² + 63² = 7938, above 4096,
    // and becomes the key 0.
    const int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
    if (dx * dx + dy * dy > size * size) return 0;
    // The `| 1` keeps blue odd, so a pixel inside the circle can't turn into the key. At (32, 0)
    // red is 96 & 31 = 0 and green is 0; blue would be 224 & 31 = 0 too, but 225 & 31 gives 1.
    return Rgb565((x * 3) & 31, (y * 5) & 63, ((x + y) * 7 | 1) & 31);
}

struct Scene {
    Scene() {
        // Set ahead of the reload so that the reload can see it; the final 1 replaces a value
        // already in the environment.
        setenv("TAVRENIX_HEADLESS", "1", 1);
        PlatReloadSettings();
        lpBuffer = PlatCreateSurface(kScreenW, kScreenH);
        ProbePixelFormat(lpBuffer);
        gSurfaceList = new SFNODE;

        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavrenix-bench";
        // Four frames side by side make a 256x64 strip; `x % kFrame` restarts the circle in each.
        KvsSpriteSet frames = KvsStrip('0', kFrame, kFrame, 4);
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < 4 * kFrame; ++x) frames.At(x, y) = SpritePixel(x % kFrame, y, kFrame);
        KvsSpriteSet screen = KvsStrip('0', kScreenW, kScreenH, 1);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) screen.At(x, y) = SpritePixel(x % kFrame, y % kFrame, kFrame);
        WriteKvs(dir / "frames.kvs", frames);
        WriteKvs(dir / "screen.kvs", screen);
        sprites = std::make_unique<Surface>((dir / "frames.kvs").string(), 1);
        keyedScreen = std::make_unique<Surface>((dir / "screen.kvs").string(), 1);
        // Both full-screen surfaces come from the same file and differ only in the second
        // argument, so their two benchmarks draw the same picture.
        opaqueScreen = std::make_unique<Surface>((dir / "screen.kvs").string(), 0);
        // Must follow the three constructions, which take their pictures from this folder.
        std::filesystem::remove_all(dir);
    }

    std::unique_ptr<Surface> sprites, keyedScreen, opaqueScreen;
};

// Built on the first call and then shared by the DrawFrame benchmarks, which call it before their
// timed loops, so writing and loading the files is not measured.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_DrawFrame_ScreenOf64x64Keyed(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (int row = 0; row < kFramesDown; ++row)
            for (int col = 0; col < kFramesAcross; ++col)
                scene.sprites->DrawFrame(DRAW_PLAIN, col * kFrame, row * kFrame, (row + col) % 4);
        benchmark::DoNotOptimize(lpBuffer->pixels);
    }
    // Transparent pixels count as well, 70 * 64 * 64 * 2 = 573440 bytes a pass, to match the
    // memcpy of the same size.
    state.SetBytesProcessed(state.iterations() * kFramesAcross * kFramesDown * kFrame * kFrame * 2);
}
BENCHMARK(BM_DrawFrame_ScreenOf64x64Keyed);

void BM_DrawFrame_FullScreenOpaque(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.opaqueScreen->DrawFrame(DRAW_PLAIN, 0, 0, 0);
        benchmark::DoNotOptimize(lpBuffer->pixels);
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_DrawFrame_FullScreenOpaque);

void BM_DrawFrame_FullScreenKeyed(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.keyedScreen->DrawFrame(DRAW_PLAIN, 0, 0, 0);
        benchmark::DoNotOptimize(lpBuffer->pixels);
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_DrawFrame_FullScreenKeyed);

void BM_Memcpy_FullScreen(benchmark::State& state) { framebench::MemcpyBytes(state, kScreenBytes); }
BENCHMARK(BM_Memcpy_FullScreen);

// The bytes the screenful of sprites draws: 70 frames of 64 x 64.
void BM_Memcpy_ScreenOf64x64(benchmark::State& state) {
    // Two such runs don't fit in the 614400-byte buffers, so MemcpyBytes returns to offset 0 after
    // each copy.
    framebench::MemcpyBytes(state, size_t(kFramesAcross) * kFramesDown * kFrame * kFrame * 2);
}
BENCHMARK(BM_Memcpy_ScreenOf64x64);

// SDL2's software blitter on RGB 565 surfaces holding the same pictures, in page-aligned memory
// like ours.
struct SdlScene {
    // SDL surfaces made from existing pixels don't own them. These buffers outlive the surfaces
    // because members are destroyed after the destructor's body has run.
    framebench::AlignedBuffer canvasPixels{kScreenBytes}, spritePixels{4 * kFrame * kFrame * 2},
        screenPixels{kScreenBytes};
    SdlScene() {
        canvas = SDL_CreateRGBSurfaceWithFormatFrom(canvasPixels.data(), kScreenW, kScreenH, 16, kScreenW * 2,
                                                    SDL_PIXELFORMAT_RGB565);
        sprites = SDL_CreateRGBSurfaceWithFormatFrom(spritePixels.data(), 4 * kFrame, kFrame, 16, 4 * kFrame * 2,
                                                     SDL_PIXELFORMAT_RGB565);
        screen = SDL_CreateRGBSurfaceWithFormatFrom(screenPixels.data(), kScreenW, kScreenH, 16, kScreenW * 2,
                                                    SDL_PIXELFORMAT_RGB565);
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < 4 * kFrame; ++x)
                static_cast<uint16_t*>(sprites->pixels)[y * sprites->pitch / 2 + x] = SpritePixel(x % kFrame, y, kFrame);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                static_cast<uint16_t*>(screen->pixels)[y * screen->pitch / 2 + x] =
                    SpritePixel(x % kFrame, y % kFrame, kFrame);
        // Only the sprites get their key here; BM_SdlBlit_FullScreen sets or clears the screen's
        // for each run.
        SDL_SetColorKey(sprites, SDL_TRUE, 0);
    }
    ~SdlScene() {
        SDL_FreeSurface(canvas);
        SDL_FreeSurface(sprites);
        SDL_FreeSurface(screen);
    }
    SDL_Surface *canvas, *sprites, *screen;
};

void BM_SdlBlit_ScreenOf64x64Keyed(benchmark::State& state) {
    SdlScene sdl;
    for (auto _ : state) {
        for (int row = 0; row < kFramesDown; ++row)
            for (int col = 0; col < kFramesAcross; ++col) {
                SDL_Rect src{((row + col) % 4) * kFrame, 0, kFrame, kFrame};
                // Rebuilt for each blit, since SDL_BlitSurface writes the clipped rectangle back
                // into it.
                SDL_Rect dst{col * kFrame, row * kFrame, kFrame, kFrame};
                SDL_BlitSurface(sdl.sprites, &src, sdl.canvas, &dst);
            }
        benchmark::DoNotOptimize(sdl.canvas->pixels);
    }
    state.SetBytesProcessed(state.iterations() * kFramesAcross * kFramesDown * kFrame * kFrame * 2);
}
BENCHMARK(BM_SdlBlit_ScreenOf64x64Keyed);

void BM_SdlBlit_FullScreen(benchmark::State& state) {
    SdlScene sdl;
    // With argument 0 the black surround is copied too; with 1 those pixels are skipped.
    SDL_SetColorKey(sdl.screen, state.range(0) ? SDL_TRUE : SDL_FALSE, 0);
    for (auto _ : state) {
        SDL_BlitSurface(sdl.screen, nullptr, sdl.canvas, nullptr);
        benchmark::DoNotOptimize(sdl.canvas->pixels);
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_SdlBlit_FullScreen)->ArgName("keyed")->Arg(0)->Arg(1);

}  // namespace
