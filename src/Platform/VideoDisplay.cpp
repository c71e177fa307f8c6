// The screen: a primary surface and one back buffer, shown through an SDL renderer scaled to
// fit with letterboxing and nearest-neighbour sampling. A flip waits for the next refresh,
// which is what paced the original game.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Platform/Bitmap.h"
#include "Platform/Headless.h"
#include "Platform/Internal.h"
#include "Platform/Movie.h"
#include "Platform/Time.h"
#include "Platform/Video.h"

// Keeps two surfaces and an optional SDL renderer. A flip swaps the surfaces' pixels, may lend the
// canvas's pixels to the new front, uploads that front into a streaming texture, presents it and
// then waits. A device reset only marks surfaces lost and sets a flag, and the next flip that
// finds both screen surfaces restored rebuilds the renderer. Headless runs create no renderer and
// advance a virtual clock instead, yet pass through the same swap and frame dump.
struct PlatDisplay {
    PlatWindow* window = nullptr;
    VideoSurface* primary = nullptr;
    VideoSurface* back = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool vsync = false;
    int quickPresents = 0;  // vsync claimed but presents return at once: no real wait
    // Read only while vsync is still believed; the timed schedule uses nextRefresh instead.
    std::chrono::steady_clock::time_point lastPresent{};
    std::chrono::steady_clock::time_point nextRefresh{};
    bool dumpFailed = false;
    bool rebuild = false;  // the renderer's device was reset
};

namespace {

PlatDisplay* gOpenDisplay = nullptr;  // the one display, for device resets

using Clock = std::chrono::steady_clock;
constexpr auto kRefresh = std::chrono::nanoseconds(16666667);  // 60 Hz where there is no vsync

// SDL_UpdateTexture copies raw pixels without converting them, so the texture format has to match
// the one the surfaces use.
Uint32 SdlFormat(PlatFormatChoice f) {
    switch (f) {
        case PlatFormatChoice::Rgb555: return SDL_PIXELFORMAT_RGB555;
        case PlatFormatChoice::Bgr565: return SDL_PIXELFORMAT_BGR565;
        case PlatFormatChoice::Rgb565: break;
    }
    return SDL_PIXELFORMAT_RGB565;
}

// The texture goes first because destroying a renderer also frees its textures. The pointers are
// nulled so that Show can tell there is nothing to draw with.
void DestroyRenderer(PlatDisplay* d) {
    if (d->texture) SDL_DestroyTexture(d->texture);
    if (d->renderer) SDL_DestroyRenderer(d->renderer);
    d->texture = nullptr;
    d->renderer = nullptr;
}

// Also cleans up a half-opened display. That one was never registered, so the comparison keeps
// another open display's registration intact.
void Destroy(PlatDisplay* d) {
    if (gOpenDisplay == d) gOpenDisplay = nullptr;
    DestroyRenderer(d);
    PlatReleaseSurface(d->primary);
    PlatReleaseSurface(d->back);
    delete d;
}

// On failure whatever was already created stays in d, for Destroy or the next DestroyRenderer to
// free.
bool CreateRenderer(PlatDisplay* d, int32_t width, int32_t height) {
    SDL_Window* win = PlatSdlWindow(d->window);
    const PlatSettings& settings = PlatGetSettings();
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    d->renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer) d->renderer = SDL_CreateRenderer(win, -1, 0);
    if (!d->renderer) {
        std::fprintf(stderr, "Tavrenix: renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(d->renderer, &info) == 0) d->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(d->renderer, width, height);  // scaled to fit, letterboxed
    d->texture = SDL_CreateTexture(d->renderer, SdlFormat(settings.pixelFormat), SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
    if (!d->texture) {
        std::fprintf(stderr, "Tavrenix: texture: %s\n", SDL_GetError());
        return false;
    }
    SDL_ShowWindow(win);
    SDL_SetRenderDrawColor(d->renderer, 0, 0, 0, 255);
    SDL_RenderClear(d->renderer);
    SDL_RenderPresent(d->renderer);
    d->lastPresent = d->nextRefresh = Clock::now();
    return true;
}

bool OpenScreen(PlatDisplay* d, int32_t width, int32_t height) {
    SDL_Window* win = PlatSdlWindow(d->window);
    if (!win) return false;
    const PlatSettings& settings = PlatGetSettings();
    // A refused full-screen switch is only logged; opening goes on with the window as it is.
    if (settings.windowed) {
        SDL_SetWindowSize(win, width, height);
        SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "Tavrenix: full screen: %s\n", SDL_GetError());
    }
    return CreateRenderer(d, width, height);
}

void WaitForRefresh(PlatDisplay* d) {
    auto now = Clock::now();
    // The interval runs from the previous call, so it includes the time spent drawing the frame.
    // One interval of 2 ms or more resets the count, but once it reaches 10 this branch is never
    // entered again and the timed schedule takes over.
    if (d->vsync && d->quickPresents < 10) {
        // A present that returns within 2 ms was not held for the refresh; after ten in a
        // row the driver's vsync is taken as absent.
        d->quickPresents = (now - d->lastPresent < std::chrono::milliseconds(2)) ? d->quickPresents + 1 : 0;
        d->lastPresent = now;
        if (d->quickPresents < 10) return;
        // nextRefresh stood still while vsync set the pace, so the schedule starts from now.
        d->nextRefresh = now;
    }
    // Stepping from the planned time rather than from now keeps sleep errors from adding up. A
    // frame 50 ms after the last planned time is about 33 ms behind and is caught up without
    // sleeping; one 120 ms after is about 103 ms behind, over the 83 ms limit, and restarts the
    // schedule.
    d->nextRefresh += kRefresh;
    if (d->nextRefresh > now) std::this_thread::sleep_until(d->nextRefresh);
    else if (now - d->nextRefresh > 5 * kRefresh) d->nextRefresh = now;  // a long stall: no catching up
}

void Show(PlatDisplay* d) {
    if (!d->renderer || !d->texture) return;
    SDL_UpdateTexture(d->texture, nullptr, d->primary->pixels, d->primary->pitch);
    SDL_RenderClear(d->renderer);
    SDL_RenderCopy(d->renderer, d->texture, nullptr, nullptr);
    SDL_RenderPresent(d->renderer);
    WaitForRefresh(d);
}

void Dump(PlatDisplay* d) {
    const PlatSettings& settings = PlatGetSettings();
    if (settings.dumpDir.empty() || d->dumpFailed) return;
    uint32_t frame = PlatFrameNumber();
    // An empty set of frames selects every frame.
    if (!settings.dumpFrames.empty() && !settings.dumpFrames.count(frame)) return;
    std::error_code ec;
    // The error is not examined here; a missing directory shows up as a failed write below, which
    // is reported once and stops further dumps.
    std::filesystem::create_directories(settings.dumpDir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.bmp", frame);
    std::string path = (std::filesystem::path(settings.dumpDir) / name).string();
    if (!PlatWriteBmp24(path, PlatSurfaceToImage(d->primary))) {
        std::fprintf(stderr, "Tavrenix: cannot write the frame dump %s\n", path.c_str());
        d->dumpFailed = true;
    }
}

}  // namespace

PlatDisplay* PlatOpenDisplay(PlatWindow* window, int32_t width, int32_t height) {
    auto* d = new PlatDisplay;
    d->window = window;
    d->primary = PlatCreateSurface(width, height);
    d->back = PlatCreateSurface(width, height);
    if (!d->primary || !d->back || (!PlatHeadless() && !OpenScreen(d, width, height))) {
        Destroy(d);
        return nullptr;
    }
    gOpenDisplay = d;
    return d;
}

// Called from the event pump, so the rebuild is left to FlipChain.
void PlatDisplayDeviceReset() {
    PlatLoseDisplay();
    if (gOpenDisplay) gOpenDisplay->rebuild = true;
}

void PlatCloseDisplay(PlatDisplay* display) {
    if (display) Destroy(display);
}

VideoSurface* PlatPrimarySurface(PlatDisplay* display) { return display ? display->primary : nullptr; }
VideoSurface* PlatBackBuffer(PlatDisplay* display) { return display ? display->back : nullptr; }

namespace {

int32_t FlipChain(PlatDisplay* d, VideoSurface* canvas) {
    if (!d) return PLAT_ERR_INVALID_PARAMS;
    // Tested before anything moves: a refused flip leaves both buffers in place and a pending
    // rebuild still set.
    if (d->primary->lost || d->back->lost) return PLAT_ERR_SURFACE_LOST;
    if (d->rebuild) {
        d->rebuild = false;
        DestroyRenderer(d);
        if (!CreateRenderer(d, d->primary->width, d->primary->height)) return PLAT_ERR_NO_DISPLAY;
    }
    PlatSwapSurfacePixels(d->primary, d->back);
    // Must follow the swap, since a flip first gives lender and borrower their own pixels again.
    if (canvas) PlatSharePixels(canvas, d->primary);  // the front shows the canvas itself
    if (PlatHeadless()) PlatAdvanceVirtualClock(16);
    else Show(d);
    Dump(d);
    return PLAT_OK;
}

}  // namespace

int32_t PlatFlip(PlatDisplay* d) { return FlipChain(d, nullptr); }

int32_t PlatFlipFrom(PlatDisplay* d, VideoSurface* canvas) {
    if (!d || !canvas || !canvas->pixels) return PLAT_ERR_INVALID_PARAMS;
    VideoSurface* front = d->primary;
    // The pitch must match too, because the front keeps its own size and pitch while pointing at
    // the canvas's rows.
    const bool fits = canvas->width == front->width && canvas->height == front->height && canvas->pitch == front->pitch;
    if (!fits || canvas->lost || canvas == front || canvas == d->back) {
        // The copy of a back buffer as it would have been made (or refused).
        PlatBltFast(d->back, 0, 0, canvas, nullptr, false);
        return FlipChain(d, nullptr);
    }
    return FlipChain(d, canvas);
}

void PlatLoseDisplay() { PlatMarkAllSurfacesLost(); }

// Shows the front in place, without a swap. The wait comes before the picture, and Show then adds
// its own wait for the refresh.
void PlatShowPrimary(PlatDisplay* d, uint32_t waitMs) {
    if (!d || d->primary->lost) return;
    if (waitMs > PLAT_MOVIE_MAX_WAIT_MS) waitMs = PLAT_MOVIE_MAX_WAIT_MS;
    if (PlatHeadless()) {
        PlatAdvanceVirtualClock(waitMs);
    } else {
        PlatSleep(waitMs);
        Show(d);
    }
    Dump(d);
}
