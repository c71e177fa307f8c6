#include "Engine/Movie.h"

#include <cstdio>
#include <new>
#include <string>

#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Platform/Files.h"
#include "Platform/Headless.h"
#include "Platform/Movie.h"
#include "Platform/Time.h"
#include "Platform/Video.h"
#include "Platform/Window.h"

struct MovieStream {
    PlatMovie* movie = nullptr;
    std::string name;  // as the game named it, for the trace
};

MovieStream* lpMovieStream = nullptr;

namespace {

constexpr int32_t kMovieEnded = 1;  // the sample update's end-of-stream result

void MediaBox(uint32_t result) {
    char text[64];
    std::snprintf(text, sizeof text, "failed with HRESULT(0x%8.8X)\n", result);
    PlatMessageBox(gMainWnd, text, "Tavrene_Media", PLAT_ICON_INFO);
}

// The opening may be skipped with a new click of either button, Escape or Enter.
bool SkipRequested() {
    if (gGameMode == MODE_NEXT_STAGE) return false;
    return RightClicked() || LeftClicked() || IsKeyDown(KEY_ESCAPE) || IsKeyDown(KEY_RETURN);
}

}  // namespace

int32_t OpenMovie(const char* fileName, PlatDisplay*, MovieStream** stream) {
    if (stream == nullptr) return static_cast<int32_t>(PLAT_MOVIE_E_FORMAT);
    *stream = nullptr;
    auto* s = new (std::nothrow) MovieStream;
    if (s == nullptr) {
        // The stream object itself cannot be made: the program cannot go on.
        MediaBox(PLAT_MOVIE_E_OUTOFMEMORY);
        FatalError("Could not create a CLSID_MultiMediaStream object\nCheck you have run regsvr32 amstream.dll\n");
        return static_cast<int32_t>(PLAT_MOVIE_E_OUTOFMEMORY);
    }
    s->name = fileName != nullptr ? fileName : "";
    const uint32_t result = PlatOpenMovie(PlatResolvePath(s->name), &s->movie);
    if (result != PLAT_MOVIE_OK) {
        MediaBox(result);
        delete s;
        return static_cast<int32_t>(result);
    }
    *stream = s;
    return 0;
}

int32_t PlayMovie(PlatDisplay* directDraw, VideoSurface* primary, MovieStream* stream) {
    if (stream == nullptr || stream->movie == nullptr || primary == nullptr) return -1;
    const PlatRect target = gGameMode == MODE_NEXT_STAGE ? PlatRect{0, 0, 640, 480} : PlatRect{0, 80, 640, 400};
    VideoSurface* sample = PlatCreateSurface(PlatMovieWidth(stream->movie), PlatMovieHeight(stream->movie));
    if (sample == nullptr) {
        MediaBox(PLAT_MOVIE_E_OUTOFMEMORY);
        return static_cast<int32_t>(PLAT_MOVIE_E_OUTOFMEMORY);
    }
    PlatTrace("movie %s", stream->name.c_str());
    PlatMovieStartAudio(stream->movie);
    const uint32_t start = PlatTickCount();
    int64_t lastMs = 0;
    int32_t result = kMovieEnded;
    // Every picture is one frame for the test settings (scripted input, dumps, frame limit):
    // a picture is decoded before its frame begins, so the end of the stream takes none.
    int64_t ms = 0;
    int64_t shown = 0;
    int32_t got = PlatMovieNextPicture(stream->movie, sample, &ms);
    while (got == 1) {
        PlatBeginFrame();
        if (gPollInput != nullptr) gPollInput();
        // Times that go back or are missing keep the last; a damaged movie ends at the bound.
        if (ms < lastMs) ms = lastMs;
        // More pictures than 240 a second of the movie's time: damaged, it ends here.
        const bool tooMany = static_cast<double>(++shown) > (static_cast<double>(ms) / 1000.0 + 1.0) * PLAT_MOVIE_MAX_RATE;
        if (SkipRequested() || ms > PLAT_MOVIE_MAX_MS || tooMany) {
            PlatEndFrame();
            break;
        }
        PlatBlt(primary, &target, sample, nullptr, false);
        const uint32_t due = start + static_cast<uint32_t>(ms);
        const uint32_t now = PlatTickCount();
        const uint32_t wait = ms > lastMs && static_cast<int32_t>(due - now) > 0 ? due - now : 0;
        lastMs = ms;
        PlatShowPrimary(directDraw, wait);
        const bool limit = PlatFrameLimitReached();
        PlatEndFrame();
        if (limit) break;
        got = PlatMovieNextPicture(stream->movie, sample, &ms);
    }
    if (got < 0) result = static_cast<int32_t>(PLAT_MOVIE_E_DECODE);
    PlatReleaseSurface(sample);
    PlatTrace("movie-end %s", stream->name.c_str());
    return result;
}

void ReleaseMovie(MovieStream* stream) {
    if (stream == nullptr) return;
    PlatCloseMovie(stream->movie);
    delete stream;
}
