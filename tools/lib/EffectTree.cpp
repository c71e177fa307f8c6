#include "EffectTree.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "KvbWriter.h"
#include "KvsWriter.h"

namespace {

const std::filesystem::path kSpr = "Common/Spr";

// A strip of equal frames side by side, painted frame by frame in local coordinates.
class Strip {
public:
    Strip(int32_t w, int32_t h, int count, int32_t offX, int32_t offY)
        : set_(KvsStrip('0', w, h, count, offX, offY)), w_(w), h_(h) {}

    void Pixel(int f, int x, int y, uint16_t c) {
        // A one-pixel margin keeps every frame's corner, and so the sheet's, black.
        if (x < 1 || y < 1 || x >= w_ - 1 || y >= h_ - 1) return;
        set_.At(f * w_ + x, y) = c;
    }
    void Disc(int f, double cx, double cy, double r, uint16_t c) {
        Paint(f, [&](double dx, double dy) { return dx * dx + dy * dy <= r * r; }, cx, cy, c);
    }
    void Ring(int f, double cx, double cy, double r, double thickness, uint16_t c) {
        Paint(f, [&](double dx, double dy) {
            const double d = std::sqrt(dx * dx + dy * dy);
            return d <= r && d >= r - thickness;
        }, cx, cy, c);
    }
    void Rect(int f, int x0, int y0, int x1, int y1, uint16_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Pixel(f, x, y, c);
    }
    void Line(int f, double x0, double y0, double x1, double y1, uint16_t c) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Pixel(f, static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)), c);
        }
    }
    // A spark of `rays` lines around a small core.
    void Spark(int f, double cx, double cy, double r, int rays, double turn, uint16_t c) {
        for (int k = 0; k < rays; ++k) {
            const double a = turn + k * 2 * M_PI / rays;
            Line(f, cx, cy, cx + r * std::sin(a), cy - r * std::cos(a), c);
        }
        Disc(f, cx, cy, std::max(1.5, r / 4), c);
    }
    int32_t Width() const { return w_; }
    int32_t Height() const { return h_; }
    bool Save(const std::filesystem::path& path) const { return WriteKvs(path, set_); }

private:
    void Paint(int f, const std::function<bool(double, double)>& inside, double cx, double cy, uint16_t c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (inside(x + 0.5 - cx, y + 0.5 - cy)) Pixel(f, x, y, c);
    }

    KvsSpriteSet set_;
    int32_t w_, h_;
};

// A colour of a hue wheel of `count` steps, bright.
uint16_t Hue(int i, int count) {
    const double h = std::fmod(static_cast<double>(i) / count, 1.0) * 6;
    const double x = 1 - std::abs(std::fmod(h, 2) - 1);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    const auto c = [](double v, int max) { return static_cast<int>(std::lround(max * (0.35 + 0.65 * v))); };
    return Rgb565(c(r, 31), c(g, 63), c(b, 31));
}

constexpr uint16_t kWhite = Rgb565(31, 63, 31);

// Hit sparks: a star that grows over its strip, one strip per facing with its rays turned.
bool WriteHit(const std::filesystem::path& dir) {
    struct StripSpan {
        int first, frames, facings;
    };
    static constexpr StripSpan kStrips[] = {
        {0, 5, 4},   {20, 5, 4},  {40, 5, 4},  {60, 5, 4},  {80, 5, 4},  {100, 5, 4}, {120, 5, 4}, {140, 5, 1},
        {160, 5, 4}, {180, 5, 4}, {200, 6, 4}, {224, 5, 4}, {244, 6, 4}, {268, 5, 1}, {273, 4, 4}, {289, 4, 4},
        {305, 4, 4}, {321, 4, 4}, {337, 4, 4}, {353, 4, 4}, {369, 4, 1}, {374, 5, 1}, {379, 5, 1}, {384, 5, 1},
        {389, 5, 1}, {394, 6, 4},
    };
    Strip s(32, 32, kHitFrames, 16, 16);  // 418 frames side by side stay within a surface's 16384 px
    for (int k = 0; k < static_cast<int>(std::size(kStrips)); ++k) {
        const StripSpan& strip = kStrips[k];
        for (int facing = 0; facing < strip.facings; ++facing)
            for (int step = 0; step < strip.frames; ++step) {
                const int f = strip.first + facing * strip.frames + step;
                s.Spark(f, 16, 16, 4 + 10.0 * (step + 1) / strip.frames, 6, facing * M_PI / 4, Hue(k, 26));
            }
    }
    return s.Save(dir / "hit.kvs");
}

// Seven-segment digits d in style s (0 damage yellow, 1 green, 2 blue), rising over steps 0..11.
bool WriteNumbers(const std::filesystem::path& dir) {
    static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    static constexpr uint16_t kStyles[3] = {Rgb565(31, 58, 6), Rgb565(8, 63, 10), Rgb565(10, 40, 31)};
    KvsSpriteSet set = KvsStrip('0', 12, 18, kNumberFrames, 6, 16);
    for (int f = 0; f < kNumberFrames; ++f) {
        const int d = f / 36, style = f / 12 % 3, step = f % 12;
        set.frames[f].offY = 16 + std::min(step, 6);  // the digit springs up and stays
        const uint16_t c = kStyles[style];
        const auto rect = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) set.At(f * 12 + x, y) = c;
        };
        const uint8_t seg = kSegments[d];
        if (seg & 0x01) rect(3, 2, 9, 4);
        if (seg & 0x02) rect(8, 2, 10, 9);
        if (seg & 0x04) rect(8, 9, 10, 16);
        if (seg & 0x08) rect(3, 14, 9, 16);
        if (seg & 0x10) rect(2, 9, 4, 16);
        if (seg & 0x20) rect(2, 2, 4, 9);
        if (seg & 0x40) rect(3, 8, 9, 10);
    }
    return WriteKvs(dir / "number.kvs", set);
}

// "MISS" (frames 0..11) and "OK" (12..23) in blocky letters, rising as they fade in.
bool WriteOkMiss(const std::filesystem::path& dir) {
    // 3x5 letters, rows top first, bit 2 the left column.
    struct Letter {
        char c;
        uint8_t rows[5];
    };
    static constexpr Letter kLetters[] = {
        {'M', {5, 7, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'S', {7, 4, 7, 1, 7}}, {'O', {7, 5, 5, 5, 7}}, {'K', {5, 6, 4, 6, 5}},
    };
    Strip s(40, 14, kOkMissFrames, 20, 60);
    for (int f = 0; f < kOkMissFrames; ++f) {
        const std::string word = f < 12 ? "MISS" : "OK";
        const uint16_t c = f < 12 ? Rgb565(24, 48, 31) : Rgb565(31, 52, 8);
        const int x0 = (40 - static_cast<int>(word.size()) * 8) / 2;
        for (std::size_t i = 0; i < word.size(); ++i)
            for (const Letter& l : kLetters)
                if (l.c == word[i])
                    for (int row = 0; row < 5; ++row)
                        for (int col = 0; col < 3; ++col)
                            if (l.rows[row] & (4 >> col))
                                s.Rect(f, x0 + static_cast<int>(i) * 8 + col * 2, 2 + row * 2, x0 + static_cast<int>(i) * 8 + col * 2 + 2, 4 + row * 2, c);
    }
    return s.Save(dir / "okmiss.kvs");
}

// Status-up icons: an up arrow in the colour of its kind, 20 steps each of the kinds 43..51.
bool WriteStatusUp(const std::filesystem::path& dir) {
    Strip s(20, 40, kStatusUpFrames, 10, 70);
    for (int f = 0; f < kStatusUpFrames; ++f) {
        const int kind = f / 20, step = f % 20;
        const uint16_t c = Hue(kind, 9);
        const int top = 20 - step;  // rises by a pixel a step
        for (int i = 0; i < 6; ++i) s.Rect(f, 10 - i, top + i, 10 + i, top + i + 1, c);
        s.Rect(f, 8, top + 6, 12, top + 16, c);
    }
    return s.Save(dir / "statusup.kvs");
}

// Puff (0..4) grey, death burst (5..17) a red ring, element flashes (18..47) one colour each.
bool WriteDie(const std::filesystem::path& dir) {
    Strip s(56, 56, kDieFrames, 28, 44);
    for (int f = 0; f < 5; ++f) s.Disc(f, 28, 28, 6 + 4 * f, Rgb565(20, 40, 20));
    for (int f = 5; f < 18; ++f) s.Ring(f, 28, 28, 4 + 1.8 * (f - 5), 4, Rgb565(31, 12 + 3 * (f - 5), 2));
    for (int f = 18; f < 48; ++f) s.Disc(f, 28, 28, 6 + 4 * ((f - 18) % 5), Hue((f - 18) / 5, 6));
    return s.Save(dir / "die.kvs");
}

// The sparkle: a twinkling four-point star that turns over its 49 frames.
bool WriteStar(const std::filesystem::path& dir) {
    Strip s(32, 32, kStarFrames, 16, 30);
    for (int f = 0; f < kStarFrames; ++f)
        s.Spark(f, 16, 16, 6 + 8 * std::abs(std::sin(f * M_PI / 12)), 4, f * M_PI / 24, Rgb565(31, 60, 12));
    return s.Save(dir / "star.kvs");
}

// Arrows in sixteen directions clockwise from up (0..15), the arrow rain's (16..31) in gold,
// and the bolt (32), a blue ball.
bool WriteArrows(const std::filesystem::path& dir) {
    Strip s(40, 40, kArrowFrames, 20, 20);
    for (int f = 0; f < 32; ++f) {
        const double a = (f % 16) * M_PI / 8;
        const double dx = std::sin(a), dy = -std::cos(a);
        const uint16_t c = f < 16 ? Rgb565(26, 52, 26) : Rgb565(31, 50, 4);
        s.Line(f, 20 - 14 * dx, 20 - 14 * dy, 20 + 14 * dx, 20 + 14 * dy, c);
        s.Line(f, 20 + 14 * dx, 20 + 14 * dy, 20 + 9 * dx - 4 * dy, 20 + 9 * dy + 4 * dx, c);
        s.Line(f, 20 + 14 * dx, 20 + 14 * dy, 20 + 9 * dx + 4 * dy, 20 + 9 * dy - 4 * dx, c);
    }
    s.Disc(32, 20, 20, 8, Rgb565(8, 40, 31));
    s.Disc(32, 20, 20, 4, kWhite);
    return s.Save(dir / "arrow_t.kvs");
}

// A body lying on the ground, one tone per character type; the second costume set is darker.
bool WriteCorpses(const std::filesystem::path& dir, const char* name, int shade) {
    Strip s(48, 24, kCorpseFrames, 24, 14);
    for (int f = 0; f < kCorpseFrames; ++f) {
        const uint16_t c = Rgb565((12 + f % 7 * 2) - shade, (24 + f % 5 * 4) - 2 * shade, (10 + f % 3 * 3) - shade);
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < 44; ++x) {
                const double ex = (x - 24) / 19.0, ey = (y - 12) / 7.0;
                if (ex * ex + ey * ey <= 1) s.Pixel(f, x, y, c);
            }
    }
    return s.Save(dir / name);
}

// A column of light that rises and fades.
bool WritePillar(const std::filesystem::path& dir) {
    Strip s(40, 100, kPillarFrames, 20, 96);
    for (int f = 0; f < kPillarFrames; ++f) {
        const int height = std::min(96, 12 + 10 * f);
        s.Rect(f, 12, 98 - height, 28, 98, Rgb565(28, 60, 31));
    }
    return s.Save(dir / "pil.kvs");
}

// The sets the unit groups and panels draw from: bar pieces and icons, status icons, the acted
// mark, raindrops.
bool WriteUnitMarks(const std::filesystem::path& dir) {
    Strip etc(42, 10, 81, 0, 0);
    for (int f = 0; f < 81; ++f) {
        if (f == 62) {
            etc.Rect(f, 1, 1, 41, 2, kWhite), etc.Rect(f, 1, 8, 41, 9, kWhite);
            etc.Rect(f, 1, 1, 2, 9, kWhite), etc.Rect(f, 40, 1, 41, 9, kWhite);
        } else if (f == 63 || f == 64) {
            etc.Rect(f, 2, 2, 40, 8, f == 63 ? Rgb565(30, 8, 4) : Rgb565(4, 20, 30));
        } else if (f >= 66) {
            etc.Rect(f, 1, 1, 9, 9, Hue(f - 66, 15));
        } else {
            etc.Rect(f, 1, 1, 5, 7, Hue(f, 81));
        }
    }
    Strip emotion(18, 18, 40, 9, 18);
    for (int f = 0; f < 40; ++f) emotion.Disc(f, 9, 9, 6, Hue(f, 40));
    Strip acted(18, 18, 8, 9, 18);
    for (int f = 0; f < 8; ++f) acted.Line(f, 4, 9, 8, 13, kWhite), acted.Line(f, 8, 13, 14, 4 + f % 2, kWhite);
    Strip rain(6, 14, 4, 3, 14);
    for (int f = 0; f < 4; ++f) rain.Line(f, 3, 1 + f, 3, 12, Rgb565(12, 30, 31));
    return etc.Save(dir / "etc.kvs") && emotion.Save(dir / "emotion.kvs") && acted.Save(dir / "e.kvs") &&
           rain.Save(dir / "rain.kvs");
}

bool WriteSnow(const std::filesystem::path& dir) {
    KvbPicture snow(20, 5);
    static constexpr const char* kCells[5] = {
        // four cells of 5 columns, '#' a flake pixel
        ".....|..#..|.#.#.|#...#", "..#..|..#..|..#..|.#.#.", ".###.|#####|.#.#.|..#..",
        "..#..|..#..|..#..|.#.#.", ".....|..#..|.#.#.|#...#",
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 20; ++x)
            if (kCells[y][x / 5 * 6 + x % 5] == '#') snow.At(x, y) = kSnowFlake555;
    return WriteKvb(dir / "snow.kvb", snow);
}

// The cast animations: a magic circle that widens over CastFrames[n] + 1 frames.
bool WriteCastAnimations(const std::filesystem::path& root) {
    static constexpr int kFrames[7] = {0, 16, 19, 17, 19, 20, 24};
    for (int n = 1; n <= 6; ++n) {
        const int count = kFrames[n] + 1;
        Strip s(96, 64, count, 48, 48);
        for (int f = 0; f < count; ++f) {
            const double r = 8 + 38.0 * f / count;
            s.Ring(f, 48, 32, r, 3, Hue(n, 6));
            s.Spark(f, 48, 32, r * 0.6, 6, f * M_PI / 16, kWhite);
        }
        if (!s.Save(root / "Common" / "Magic" / ("magicSp0" + std::to_string(n) + ".kvs"))) return false;
    }
    return true;
}

// The skill bursts se_2..se_6: a star burst that spreads and thins.
bool WriteSkillBursts(const std::filesystem::path& root) {
    for (int n = 2; n <= 6; ++n) {
        const int count = BurstFrames(n);
        Strip s(80, 80, count, 40, 56);
        for (int f = 0; f < count; ++f) {
            s.Spark(f, 40, 40, 8 + 30.0 * f / count, 8 + n, 0, Hue(n, 7));
            s.Ring(f, 40, 40, 6 + 3 * f, 2, kWhite);
        }
        if (!s.Save(root / "Common" / "_skill" / ("se_" + std::to_string(n) + ".kvs"))) return false;
    }
    return true;
}

}  // namespace

bool WriteBattleEffectFiles(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / kSpr;
    return WriteHit(dir) && WriteNumbers(dir) && WriteOkMiss(dir) && WriteStatusUp(dir) && WriteDie(dir) &&
           WriteStar(dir) && WriteArrows(dir) && WriteCorpses(dir, "corp.kvs", 0) && WriteCorpses(dir, "corp2.kvs", 4) &&
           WritePillar(dir) && WriteUnitMarks(dir) && WriteSnow(dir) && WriteCastAnimations(root) &&
           WriteSkillBursts(root);
}
