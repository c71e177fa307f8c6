// The plain, the AVX2 and the 512-bit builds of the vector loops give the same pixels.
#include "Engine/PixelEffectsVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Engine/BlendKernels.h"
#include "Engine/EffectBlitters.h"
#include "Engine/PixelEffects.h"
#include "PixelEffectsFixture.h"

using namespace pixeltest;

namespace {

// Runs each effect three times on identical noise, once per setting of the vector switches, and
// takes the plain run as the reference for the other two.
TEST(VectorUnits, PlainAndAvx2BuildsAgree) {
    // Without AVX2 the passes would compare the plain build with itself.
    if (!VectorUnitsAvx2()) GTEST_SKIP() << "no AVX2 here: only the plain build runs";
    using Effect = std::function<void(VideoSurface * src, VideoSurface * canvas)>;
    const std::pair<const char*, Effect> effects[] = {
        {"AdditiveBlt",
         [](auto s, auto) {
             // The destination is 60 - 3 = 57 pixels wide and 9 - 2 = 7 high. As 57 = 3 x 16 + 9,
             // a row does not divide evenly into 256-bit steps of 16 pixels, so leftover pixels
             // are compared too.
             AdditiveBlt(PlatRect{3, 2, 60, 9}, PlatRect{0, 0, 0, 0}, s);
         }},
        {"CrossFade",
         [](auto s, auto c) {
             CrossFade(3, 2, c, s, PlatRect{0, 0, 57, 7}, 77);
         }},
        {"PulseFadeRect",
         [](auto s, auto) {
             // Both values go in by address, so they are set afresh here: a change made in one
             // pass must not reach the next.
             double level = 90, rate = 0;
             PulseFadeRect(PlatRect{0, 0, 0, 0}, PlatRect{3, 2, 60, 9}, s, &level, &rate);
         }},
        {"KeyedAlphaBlt",
         [](auto s, auto c) {
             KeyedAlphaBlt(s, c, 3, 2, PlatRect{0, 0, 57, 7}, 99, 0x0421);
         }},
        {"KeyedAlphaBltPerPixel",
         [](auto s, auto c) {
             KeyedAlphaBltPerPixel(s, c, 3, 2, PlatRect{0, 0, 57, 7}, 99, 0x0421);
         }},
        {"GlassBlt",
         [](auto s, auto c) {
             const PlatRect r{0, 0, 57, 7};
             GlassBlt(c, 3, 2, s, &r);
         }},
        {"ColorFilterBlt",
         [](auto s, auto c) {
             ColorFilterBlt(1, PlatRect{0, 0, 57, 7}, c, s);
         }},
        {"BrightenBlt",
         [](auto s, auto c) {
             BrightenBlt(PlatRect{3, 2, 60, 9}, PlatRect{0, 0, 0, 0}, s, c);
         }},
        {"ScreenBlendBlt",
         [](auto s, auto c) {
             ScreenBlendBlt(s, c, 3, 2, PlatRect{0, 0, 57, 7});
         }},
        {"DodgeBlt", [](auto s, auto c) { gBlendKernels->DodgeBlt(c->pixels, s->pixels, 3, 2, 57, 7, s->pitch); }},
        {"AlphaBlt", [](auto s, auto c) { gBlendKernels->AlphaBlt(c->pixels, s->pixels, 3, 2, 57, 7, s->pitch, 13); }},
        {"ColorKeyAlphaBlt",
         [](auto s, auto c) { gBlendKernels->ColorKeyAlphaBlt(c->pixels, s->pixels, 3, 2, 60, 7, s->pitch, 29, 0x0421); }},
        {"ColorKeyBlt", [](auto s, auto c) { gBlendKernels->ColorKeyBlt(c->pixels, s->pixels, 1, 2, 36, 7, s->pitch, 0x0421); }},
        {"DarkenBlt", [](auto s, auto c) { gBlendKernels->DarkenBlt(c->pixels, s->pixels, 3, 2, 64, 7, s->pitch); }},
        {"ScreenBlt clipped", [](auto s, auto c) {
             // The kernels object outlives this call, so the narrow setting is undone after the
             // blit.
             gBlendKernels->SetPitch(640, 40);
             gBlendKernels->ScreenBlt(c->pixels, s->pixels, 3, 2, 62, 7, s->pitch);
             gBlendKernels->SetPitch(640, 640);
         }},
    };
    for (const Format16* f : kAllFormats) {
        UseFormat(*f);
        auto kernels = std::make_unique<BlendKernels>(f == &kRgb565 ? 1 : 0, 640, 480);
        gBlendKernels = kernels.get();
        for (const auto& [name, effect] : effects) {
            SCOPED_TRACE(std::string(f->name) + " " + name);
            std::vector<uint16_t> results[3];
            // The index counts the vector units switched off: 0 none, 1 the 512-bit one, 2 both.
            for (int plain = 0; plain < 3; ++plain) {
                AllowVectorUnitsAvx512(plain == 0);
                AllowVectorUnitsAvx2(plain < 2);
                // New surfaces with fixed seeds give the three passes the same input, even if an
                // effect changes its source.
                TestSurface src(64, 16, *f), canvas(640, 480, *f);
                src.Noise(61);
                canvas.Noise(62);
                // Effects such as AdditiveBlt get no canvas argument and draw through this global,
                // which must follow each pass's new canvas.
                lpBuffer = canvas.get();
                effect(src, canvas);
                results[plain] = canvas.Pixels();
            }
            // The switches are global, so both go back on before the next effect.
            AllowVectorUnitsAvx512(true);
            AllowVectorUnitsAvx2(true);
            EXPECT_EQ(results[0], results[2]);
            EXPECT_EQ(results[1], results[2]);
        }
        // The kernels are destroyed at the end of this iteration; clearing the pointer keeps it
        // from dangling.
        gBlendKernels = nullptr;
    }
    lpBuffer = nullptr;
}

}  // namespace
