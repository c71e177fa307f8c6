// The movie player on the headless display: the opening's band against the full screen of the
// route movies, the skip rules by mode, pacing by presentation time, and movies that are
// missing, truncated, oversized or not movies at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Display.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Movie.h"
#include "MovieWriter.h"
#include "Platform/Headless.h"
#include "Platform/Movie.h"
#include "Platform/Settings.h"
#include "Platform/Time.h"
#include "Platform/Video.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

uint16_t& At(VideoSurface* s, int x, int y) {
    return reinterpret_cast<uint16_t*>(s->pixels + static_cast<std::size_t>(y) * s->pitch)[x];
}

// Whether an RGB 565 pixel shows 0xRRGGBB, within the scaler's dithering (two steps a channel).
bool Shows(uint16_t p, uint32_t rgb) {
    const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    const int wr = int(rgb >> 19) & 31, wg = int(rgb >> 10) & 63, wb = int(rgb >> 3) & 31;
    return std::abs(r - wr) <= 2 && std::abs(g - wg) <= 4 && std::abs(b - wb) <= 2;
}

// The frame at which the scripted poll presses the left button (0: never), and whether it is
// held from before the movie.
uint32_t gPressFrame = 0;
bool gHeld = false;

int32_t ScriptedPoll() {
    gMouseLeftPrev = gMouseLeft;
    gMouseRightPrev = gMouseRight;
    gMouseLeft = gHeld || (gPressFrame != 0 && PlatFrameNumber() >= gPressFrame) ? 0x80 : 0;
    return 0;
}

class MovieTest : public testing::Test {
protected:
    MovieTest() : oldCwd_(fs::current_path()) {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        setenv("TAVRENIX_PIXEL_FORMAT", "565", 1);
        setenv("TAVRENIX_TRACE", (dir_.path() / "trace.txt").c_str(), 1);
        PlatReloadSettings();
        EXPECT_EQ(InitDisplay(640, 480, 16), 1);
        fs::current_path(dir_.path());
        gPollInput = ScriptedPoll;
        gPressFrame = 0;
        gHeld = false;
        gMouseLeft = gMouseLeftPrev = gMouseRight = gMouseRightPrev = 0;
    }
    ~MovieTest() override {
        fs::current_path(oldCwd_);
        gPollInput = nullptr;
        gMouseLeft = gMouseLeftPrev = 0;
        ShutdownDisplay();
        unsetenv("TAVRENIX_PIXEL_FORMAT");
        unsetenv("TAVRENIX_TRACE");
        PlatReloadSettings();
        gGameMode = 0;
    }
    fs::path Write(const std::string& name, TestMovie movie = {}) {
        const fs::path path = dir_.path() / "Common/Data" / name;
        EXPECT_TRUE(WriteTestMovie(path, movie));
        return path;
    }
    // Opens and plays the movie in mode; the pictures shown, counted by frames.
    uint32_t Play(const char* name, int32_t mode, int32_t* openResult = nullptr) {
        gGameMode = mode;
        PlatFill(lpPrimary, nullptr, 0);
        MovieStream* stream = nullptr;
        const int32_t r = OpenMovie(name, lpDD, &stream);
        if (openResult) *openResult = r;
        if (stream == nullptr) return 0;
        const uint32_t before = PlatFrameNumber();
        PlayMovie(lpDD, lpPrimary, stream);
        ReleaseMovie(stream);
        return PlatFrameNumber() - before;
    }
    std::string Trace() const {
        const fs::path p = dir_.path() / "trace.txt";
        return fs::exists(p) ? testsupport::ReadFile(p) : std::string();
    }

    testsupport::TempDir dir_;
    fs::path oldCwd_;
};

TEST_F(MovieTest, TheOpeningIsLetterboxedAndTheRouteMoviesFillTheScreen) {
    Write("tvop.kvv");
    Write("sf.kvv");
    const uint32_t start = PlatTickCount();
    EXPECT_EQ(Play(".\\Common\\Data\\tvop.kvv", MODE_OPENING), 4u);
    // Four pictures at 10 a second: the clock stands at the last one's time, 300 ms.
    EXPECT_EQ(PlatTickCount() - start, 300u);
    const uint32_t last = MovieBandColour(3);
    for (int y : {0, 79, 400, 479}) EXPECT_EQ(At(lpPrimary, 320, y), 0) << y;
    for (int y : {80, 240, 399}) {
        EXPECT_TRUE(Shows(At(lpPrimary, 0, y), last)) << y;
        EXPECT_TRUE(Shows(At(lpPrimary, 639, y), last)) << y;
    }
    EXPECT_NE(Trace().find(" movie .\\Common\\Data\\tvop.kvv\n"), std::string::npos) << Trace();
    EXPECT_NE(Trace().find(" movie-end .\\Common\\Data\\tvop.kvv\n"), std::string::npos);

    EXPECT_EQ(Play(".\\Common\\Data\\sf.kvv", MODE_NEXT_STAGE), 4u);
    for (int y : {0, 79, 240, 400, 479}) EXPECT_TRUE(Shows(At(lpPrimary, 320, y), last)) << y;
}

TEST_F(MovieTest, OnlyANewClickSkipsAndOnlyTheOpening) {
    TestMovie longer;
    longer.pictures = 12;
    Write("tvop.kvv", longer);
    struct Case {
        int32_t mode;
        uint32_t pressAfter;  // frames into the movie, 0 none
        bool held;
        uint32_t frames;
    };
    const Case cases[] = {
        {MODE_OPENING, 3, false, 3},   // two pictures shown; the third frame's poll sees the click
        {MODE_OPENING, 0, true, 12},   // held from before: no new press
        {MODE_NEXT_STAGE, 3, false, 12},
        {MODE_OPENING, 0, false, 12},
    };
    for (const Case& c : cases) {
        gHeld = c.held;
        gMouseLeft = c.held ? 0x80 : 0;
        gPressFrame = c.pressAfter == 0 ? 0 : PlatFrameNumber() + c.pressAfter;
        EXPECT_EQ(Play(".\\Common\\Data\\tvop.kvv", c.mode), c.frames) << c.mode << " " << c.pressAfter;
        EXPECT_NE(Trace().rfind(" movie-end .\\Common\\Data\\tvop.kvv\n"), std::string::npos);
    }
}

TEST_F(MovieTest, DamagedMoviesShowTheBoxAndAreSkipped) {
    // Missing: the box's code is the missing file's.
    int32_t result = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play(".\\Common\\Data\\mf.kvv", MODE_NEXT_STAGE, &result), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<uint32_t>(result), PLAT_MOVIE_E_NOT_FOUND);
    EXPECT_NE(err.find("Tavrene_Media: failed with HRESULT(0x80070002)"), std::string::npos) << err;

    // Not a movie.
    testsupport::WriteFile(dir_.path() / "Common/Data/mc.kvv", std::string(4000, 'x'));
    EXPECT_EQ(Play(".\\Common\\Data\\mc.kvv", MODE_NEXT_STAGE, &result), 0u);
    EXPECT_EQ(static_cast<uint32_t>(result), PLAT_MOVIE_E_FORMAT);

    // Oversized pictures are refused before anything is allocated for them.
    TestMovie wide;
    wide.width = 5000;
    wide.height = 8;
    wide.pictures = 1;
    Write("sc.kvv", wide);
    EXPECT_EQ(Play(".\\Common\\Data\\sc.kvv", MODE_NEXT_STAGE, &result), 0u);
    EXPECT_EQ(static_cast<uint32_t>(result), PLAT_MOVIE_E_BOUNDS);

    // Truncated at every tenth of its length: opens or not, plays at most its pictures, ends.
    TestMovie movie;
    movie.pictures = 6;
    movie.audioMs = 500;
    const fs::path whole = Write("whole.kvv", movie);
    const std::string bytes = testsupport::ReadFile(whole);
    for (int tenth = 1; tenth < 10; ++tenth) {
        testsupport::WriteFile(dir_.path() / "Common/Data/cut.kvv", bytes.substr(0, bytes.size() * tenth / 10));
        EXPECT_LE(Play(".\\Common\\Data\\cut.kvv", MODE_NEXT_STAGE), 6u) << tenth;
    }
}

}  // namespace
