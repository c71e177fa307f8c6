#pragma once
// The movie player: opens a movie file into a stream and plays it straight onto the screen.
// Minimal for now: no movie opens, so every movie is skipped.
#include <cstdint>

struct PlatDisplay;
struct VideoSurface;
struct MovieStream;

// The stream being played, owned by the game-mode machine between OpenMovie and ReleaseMovie.
extern MovieStream* lpMovieStream;

// *stream receives the opened stream, or null on any failure; returns the last result.
int32_t OpenMovie(const char* fileName, PlatDisplay* directDraw, MovieStream** stream);
// Blocks until the movie ends or is skipped; returns the last result.
int32_t PlayMovie(PlatDisplay* directDraw, VideoSurface* primary, MovieStream* stream);
void ReleaseMovie(MovieStream* stream);
