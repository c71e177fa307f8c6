#pragma once
// The movie player: opens a movie file into a stream and plays it straight onto the screen:
// the band (0, 80)-(640, 400) for the opening, the full screen for the route and ending
// movies (MODE_NEXT_STAGE), which cannot be skipped.
#include <cstdint>

struct PlatDisplay;
struct VideoSurface;
struct MovieStream;

// The stream being played, owned by the game-mode machine between OpenMovie and ReleaseMovie.
extern MovieStream* lpMovieStream;

// *stream receives the opened stream, or null on any failure (after the "Tavrene_Media"
// box); returns the last result, 0 on success.
int32_t OpenMovie(const char* fileName, PlatDisplay* directDraw, MovieStream** stream);
// Blocks until the movie ends or is skipped; returns the last result (1 at the end of the
// stream or a skip, like a sample update's end code).
int32_t PlayMovie(PlatDisplay* directDraw, VideoSurface* primary, MovieStream* stream);
void ReleaseMovie(MovieStream* stream);
