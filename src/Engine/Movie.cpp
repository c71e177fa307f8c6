#include "Engine/Movie.h"

#include "Platform/Video.h"

MovieStream* lpMovieStream = nullptr;

int32_t OpenMovie(const char*, PlatDisplay*, MovieStream** stream) {
    if (stream != nullptr) *stream = nullptr;
    return PLAT_ERR_UNSUPPORTED;
}

int32_t PlayMovie(PlatDisplay*, VideoSurface*, MovieStream*) { return PLAT_ERR_UNSUPPORTED; }

void ReleaseMovie(MovieStream*) {}
