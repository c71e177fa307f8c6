// Pictures (.kvb), sprite sets (.kvs) and bitmaps (.bmp) through the Surface reader. The first
// byte picks the kind (and the colour-key flag), the rest is the file.
#include <cstdlib>

#include "BmpWriter.h"
#include "Engine/Display.h"
#include "Engine/Surface.h"
#include "FuzzFile.h"
#include "KvbWriter.h"
#include "KvsWriter.h"
#include "Platform/Settings.h"
#include "Platform/Video.h"

// Writes each input, less its first byte, to a scratch file, loads that as a Surface and draws
// frame 0 if there is one. Initialization has to run first: it creates the headless 640 by 480
// lpBuffer and probes its pixel format. A seed-writing run exits before that setup.
static void WriteSeeds() {
    KvbPicture picture(5, 3, Rgb555(31, 0, 0));
    picture.At(2, 1) = Rgb555(0, 31, 0);
    WriteFuzzSeed("picture", WithSelector(0, KvbBytes(picture).data()));
    KvsSpriteSet strip = KvsStrip('0', 4, 3, 3, -1, 2);
    for (size_t i = 0; i < strip.pixels.size(); ++i) strip.pixels[i] = static_cast<uint16_t>(i * 997);
    WriteFuzzSeed("sprites-across", WithSelector(1, KvsBytes(strip).data()));
    // Selector 4 picks .kvs, since 4 % 3 is 1, and its bit 4 also sets the flag.
    WriteFuzzSeed("sprites-down", WithSelector(4, KvsBytes(KvsStrip('1', 3, 2, 4)).data()));
    BmpPicture paletted(6, 4, 8, 1);
    paletted.palette = {0x000000, 0xFF8000, 0x00FF00};
    WriteFuzzSeed("bitmap-8", WithSelector(2, BmpBytes(paletted).data()));
    BmpPicture rgb(3, 3, 24, 0x123456);
    rgb.topDown = true;
    WriteFuzzSeed("bitmap-24", WithSelector(2, BmpBytes(rgb).data()));
    WriteFuzzSeed("bitmap-1", WithSelector(2, BmpBytes(BmpPicture(9, 2, 1, 1)).data()));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    lpBuffer = PlatCreateSurface(640, 480);
    ProbePixelFormat(lpBuffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a selector byte, data[0] would be out of bounds and size - 1 would wrap.
    if (size == 0) return 0;
    static const char* const kinds[] = {".kvb", ".kvs", ".bmp"};
    // The remainder and bit 4 share one byte, yet every pairing is reachable: 6, for example,
    // gives .kvb with the flag set.
    const std::string path = FuzzFile(data + 1, size - 1, kinds[data[0] % 3]);
    Surface surface(path, data[0] & 4 ? 1 : 0);
    if (surface.GetSurface() != nullptr && surface.GetFrameCount() > 0) surface.DrawFrame(0, 100, 100, 0);
    return 0;
}
