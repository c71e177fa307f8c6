// Pictures (.kvb), sprite sets (.kvs) and bitmaps (.bmp) through the Surface reader.
#include <cstdlib>

#include "Engine/Display.h"
#include "Engine/Surface.h"
#include "FuzzFile.h"
#include "Platform/Settings.h"
#include "Platform/Video.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TAVRENIX_HEADLESS", "1", 1);
    PlatReloadSettings();
    lpBuffer = PlatCreateSurface(640, 480);
    ProbePixelFormat(lpBuffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kinds[] = {".kvb", ".kvs", ".bmp"};
    const std::string path = FuzzFile(data + 1, size - 1, kinds[data[0] % 3]);
    Surface surface(path, data[0] & 4 ? 1 : 0);
    if (surface.GetSurface() != nullptr && surface.GetFrameCount() > 0) surface.DrawFrame(0, 100, 100, 0);
    return 0;
}
