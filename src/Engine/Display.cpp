#include "Engine/Display.h"

#include "Engine/BlendKernels.h"
#include "Engine/CircularList.h"
#include "Engine/FatalError.h"
#include "Engine/PixelEffects.h"
#include "Engine/Surface.h"

PlatDisplay* lpDD = nullptr;
VideoSurface* lpPrimary = nullptr;
VideoSurface* lpBackBuffer = nullptr;
VideoSurface* lpBuffer = nullptr;
SFNODE* gSurfaceList = nullptr;
PixelFormat16 gPixelFormat = {};

namespace {

uint16_t WithoutLowestBit(uint32_t mask) { return static_cast<uint16_t>(mask & (mask - 1)); }

}  // namespace

int InitDisplay(int width, int height, int bitsPerPixel) {
    // Nothing made before a failing step is released: the program ends.
    lpDD = PlatOpenDisplay(gMainWnd, width, height);
    if (lpDD == nullptr) {
        FatalError("DObject creation failed!");
        return 0;
    }
    if (bitsPerPixel != 16) {
        FatalError("SetDisplayMode failed!");
        return 0;
    }
    lpPrimary = PlatPrimarySurface(lpDD);
    if (lpPrimary == nullptr) {
        FatalError("PrimarySurface creation failed!");
        return 0;
    }
    lpBackBuffer = PlatBackBuffer(lpDD);
    if (lpBackBuffer == nullptr) {
        FatalError("Couldn't create the Backbuffer!");
        return 0;
    }
    lpBuffer = PlatCreateSurface(width, height);
    if (lpBuffer == nullptr) {
        FatalError("Off-screen Surface Create failed.");
        return 0;
    }
    ProbePixelFormat(lpPrimary);
    InitBlending();
    gSurfaceList = new SFNODE;  // the empty restore list: the sentinel linked to itself
    return 1;
}

void ShutdownDisplay() {
    if (lpDD != nullptr) {
        // Closing the display releases the primary with its back buffer.
        lpPrimary = nullptr;
        lpBackBuffer = nullptr;
        PlatReleaseSurface(lpBuffer);
        lpBuffer = nullptr;
        PlatCloseDisplay(lpDD);
        lpDD = nullptr;
        // Surfaces that outlive the display (scenes that end with the process) are no
        // longer restored; their nodes go with the list.
        ListDeleteAll(gSurfaceList);
        gSurfaceList = nullptr;
    }
    delete gBlendKernels;
    gBlendKernels = nullptr;
}

void ProbePixelFormat(VideoSurface* surface) {
    if (surface == nullptr) return;
    const PlatPixelFormat& format = surface->format;
    gPixelFormat.redMask = static_cast<uint16_t>(format.redMask);
    gPixelFormat.greenMask = static_cast<uint16_t>(format.greenMask);
    gPixelFormat.blueMask = static_cast<uint16_t>(format.blueMask);
    switch (gPixelFormat.redMask) {
    case 0xF800:
        gPixelFormat.redShift = 11;
        gPixelFormat.greenShift = 5;
        gPixelFormat.blueShift = 0;
        gPixelFormat.greenMax = 63;
        break;
    case 0x7C00:
        gPixelFormat.redShift = 10;
        gPixelFormat.greenShift = 5;
        gPixelFormat.blueShift = 0;
        gPixelFormat.greenMax = 31;
        break;
    case 0x001F:
        gPixelFormat.redShift = 0;
        gPixelFormat.greenShift = 5;
        gPixelFormat.blueShift = 11;
        gPixelFormat.greenMax = 63;
        break;
    default: break;
    }
    gPixelFormat.halfMask = static_cast<uint16_t>(WithoutLowestBit(format.redMask & 0xFFFF) |
                                                  WithoutLowestBit(format.greenMask & 0xFFFF) |
                                                  WithoutLowestBit(format.blueMask & 0xFFFF));
}

// Presenting the whole canvas is a flip that shows the canvas itself: the same pictures in
// every buffer as a copy into the back buffer and a flip, without the full-frame copy.
void PresentFrame(int copyCanvas) {
    if (lpDD == nullptr) return;
    for (;;) {
        const int32_t result = copyCanvas != 0 ? PlatFlipFrom(lpDD, lpBuffer) : PlatFlip(lpDD);
        if (result == PLAT_ERR_STILL_DRAWING) continue;
        if (result == PLAT_ERR_SURFACE_LOST) RestoreSurfaces();  // this frame is not shown
        return;
    }
}

void ClearCanvas() {
    if (lpBuffer != nullptr) PlatFill(lpBuffer, nullptr, 0);
}

void RestoreSurfaces() {
    PlatRestoreSurface(lpPrimary);
    PlatRestoreSurface(lpBackBuffer);
    PlatRestoreSurface(lpBuffer);
    if (gSurfaceList == nullptr) return;
    // Only bitmaps need their picture back; the other surfaces are redrawn by the next frame.
    for (SFNODE* node = gSurfaceList->next; node != gSurfaceList; node = node->next) {
        PlatRestoreSurface(node->surface);
        if (!node->fileName.empty()) ReloadBitmapSurface(node->surface, node->fileName.c_str());
    }
}

const char* DirectXErrorText(int32_t result) {
    switch (result) {
    case PLAT_OK: return "The request completed successfully.";
    case PLAT_ERR_GENERIC: return "Generic failure.";
    case PLAT_ERR_INVALID_RECT: return "The rectangle provided was invalid.";
    case PLAT_ERR_SURFACE_LOST:
        return "Access to this surface is being refused because the surface memory is gone. The surface must be "
               "restored.";
    case PLAT_ERR_STILL_DRAWING:
        return "The operation cannot be completed because a previous blit operation is still in progress.";
    case PLAT_ERR_OUT_OF_MEMORY: return "There is not enough memory to perform the operation.";
    case PLAT_ERR_NOT_LOCKED: return "An attempt was made to unlock a surface that was not locked.";
    case PLAT_ERR_INVALID_PARAMS: return "One or more of the parameters passed to the method are incorrect.";
    case PLAT_ERR_NO_DISPLAY: return "There is no display to work with.";
    case PLAT_ERR_UNSUPPORTED: return "The operation is not supported.";
    default: return "Unknow DirectX ResultHandle";
    }
}
