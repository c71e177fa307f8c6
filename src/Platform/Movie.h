#pragma once
// Movie playback on the platform: a movie file decoded by the media module into pictures of a
// surface in the display's format, its audio played by the mixer, and the visible screen shown
// once per picture at the picture's time.
#include <cstdint>
#include <functional>
#include <string>

struct PlatDisplay;
struct PlatMovie;
struct VideoSurface;

// Bounds a damaged or hostile movie cannot pass: a picture of at most 4096 x 4096 and at most
// two hours (refused at the open), at most 240 pictures a second of its time (the player ends
// it there). Waits between pictures are at most one second.
inline constexpr int32_t PLAT_MOVIE_MAX_SIDE = 4096;
inline constexpr double PLAT_MOVIE_MAX_RATE = 240.0;
inline constexpr int64_t PLAT_MOVIE_MAX_MS = 2 * 60 * 60 * 1000;
inline constexpr uint32_t PLAT_MOVIE_MAX_WAIT_MS = 1000;

// Result codes, in the form of the media system's results.
inline constexpr uint32_t PLAT_MOVIE_OK = 0;
inline constexpr uint32_t PLAT_MOVIE_E_NOT_FOUND = 0x80070002;   // no such file
inline constexpr uint32_t PLAT_MOVIE_E_NO_DECODER = 0x80040154;  // no media module: nothing can decode
inline constexpr uint32_t PLAT_MOVIE_E_FORMAT = 0x80040241;      // not a movie this system decodes
inline constexpr uint32_t PLAT_MOVIE_E_BOUNDS = 0x80070057;      // size, rate or length out of bounds
inline constexpr uint32_t PLAT_MOVIE_E_OUTOFMEMORY = 0x8007000E;
inline constexpr uint32_t PLAT_MOVIE_E_DECODE = 0x80004005;      // a picture that does not decode

// Opens a movie at a path on this machine: PLAT_MOVIE_OK with *movie, else a code and null.
uint32_t PlatOpenMovie(const std::string& path, PlatMovie** movie);
void PlatCloseMovie(PlatMovie* movie);
// The movie's picture size (the surface its pictures are decoded into).
int32_t PlatMovieWidth(const PlatMovie* movie);
int32_t PlatMovieHeight(const PlatMovie* movie);
// Decodes the next picture into the whole of `picture` (any size), its time in *ms from the
// movie's start: 1, 0 at the end, -1 on an error.
int32_t PlatMovieNextPicture(PlatMovie* movie, VideoSurface* picture, int64_t* ms);
// Starts the movie's audio (if it has any that decodes) in the mixer; it stops when the movie
// is closed.
void PlatMovieStartAudio(PlatMovie* movie);
// Waits waitMs (headless: advances the virtual clock by it), then shows the primary surface
// as it is and writes the frame dump.
void PlatShowPrimary(PlatDisplay* display, uint32_t waitMs);

// Writes a small lossless movie (Matroska, the tools' test movies) of `pictures` pictures of
// width x height at `rate` a second, pixel(picture, x, y) giving 0xRRGGBB, and audioMs of a
// quiet tone: false without the media module or on a write error.
bool PlatWriteMovie(const std::string& path, int32_t width, int32_t height, int32_t pictures, int32_t rate,
                    int32_t audioMs, const std::function<uint32_t(int32_t, int32_t, int32_t)>& pixel);
