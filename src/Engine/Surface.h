#pragma once
// Surface: the one picture type of the game. A picture or a sprite sheet held in a video
// surface in the display's pixel format, loaded by file extension from ".kvb" pictures,
// ".kvs" sprite sets or ".bmp" bitmaps; a sprite set also carries its frame table.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Video.h"

// One frame of a sprite set: drawn with its left edge at x - offX and its top at y - offY,
// from the sheet rectangle (srcX, srcY, width, height).
struct SpriteFrame {
    int32_t offX;
    int32_t offY;
    int32_t srcX;
    int32_t srcY;
    int32_t width;
    int32_t height;
};

// A node of the restore list gSurfaceList (a circular doubly linked list with a sentinel;
// the newest surface sits right behind the sentinel). A new node links to itself, so
// `gSurfaceList = new SFNODE;` makes the empty list.
struct SFNODE {
    SFNODE* next;
    SFNODE* prev;
    std::string fileName;  // empty for a surface made of a size
    VideoSurface* surface = nullptr;

    SFNODE() : next(this), prev(this) {}
    SFNODE(const SFNODE&) = delete;
    SFNODE& operator=(const SFNODE&) = delete;
};
using LPSFNODE = SFNODE*;

// Enters a surface at the front of gSurfaceList; nothing when there is no list yet.
void RegisterSurface(VideoSurface* surface, const std::string& fileName);
// Unlinks and frees the first node naming the surface; false when there is none.
bool UnregisterSurface(VideoSurface* surface);

// Flags of Surface::DrawRect, as the glyph blits and the battle effects pass them.
enum : uint32_t {
    BLTFAST_NOCOLORKEY = 0x00,
    BLTFAST_SRCCOLORKEY = 0x01,
    BLTFAST_WAIT = 0x10,
};

// Draw modes of Surface::DrawFrame and Surface::DrawFramePart.
enum : uint32_t {
    DRAW_PLAIN = 0,         // copy, keyed when the picture's colour-key flag is set
    DRAW_ADDITIVE = 1,      // additive light
    DRAW_KEYED = 2,         // always keyed
    DRAW_BRIGHTEN = 4,      // brightened
    DRAW_DOUBLE = 5,        // twice the size at twice the position
    DRAW_SCREEN = 6,        // screen blending
    DRAW_BEHIND_STAGE = 7,  // translucent into the stage picture
    DRAW_ENLARGED = 9,      // stretched 3 left, 4 up, 1 right
    DRAW_TRANSLUCENT = 15,  // translucent where the scenery covers the unit
    DRAW_TINT = 32,         // tinted silhouette
    DRAW_SHADOW = 33,       // flat shadow
};

class Surface {
public:
    Surface();
    // Loads the file; an extension other than .kvs, .kvb and .bmp is fatal. A failed read
    // of a known format leaves the Surface empty: callers test GetSurface() for null.
    Surface(const std::string& fileName, uint32_t colorKey);
    // An empty surface of that size, registered without a file name.
    Surface(uint32_t width, uint32_t height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // 1 for a name without a known extension, else 0.
    int32_t LoadPicture(const std::string& fileName, uint32_t colorKey);
    void SetColorKey();

    VideoSurface* GetSurface() const { return surface; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetFrameCount() const { return frameCount; }
    // 0 for an index outside the frame table (many callers read frame 0 unchecked).
    int32_t GetFrameOffsetX(int64_t frame) const;
    int32_t GetFrameOffsetY(int64_t frame) const;
    int32_t GetFrameWidth(int64_t frame) const;
    int32_t GetFrameHeight(int64_t frame) const;

    // Copies rect of source onto this surface at (x, y), keyed when this colour-key flag is set.
    int32_t BltFrom(int32_t x, int32_t y, Surface* source, PlatRect rect);

    // Draw one frame onto the canvas lpBuffer, clipped to the screen (SpriteDraw.cpp).
    int32_t DrawFrame(uint32_t mode, int32_t x, int32_t y, uint32_t frame);
    int32_t DrawFramePart(uint32_t mode, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, uint32_t frame);
    // Fast-blits sourceRect onto the canvas at (x, y) with BLTFAST_* flags (BitmapText.cpp).
    int32_t DrawRect(int32_t x, int32_t y, const PlatRect& sourceRect, uint32_t flags);

    VideoSurface* surface = nullptr;  // owned; null while nothing is loaded
    uint32_t colorKey = 0;            // 1: the top-left pixel's colour is transparent in keyed draws
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;  // bytes per row, recorded by the sprite-set reader
    std::string fileName;
    uint32_t frameCount = 0;
    std::vector<SpriteFrame> frames;

private:
    int32_t ReadPicture(const std::string& name);    // .kvb
    int32_t ReadSpriteSet(const std::string& name);  // .kvs
    int32_t ReadBitmap(const std::string& name);     // .bmp
    const SpriteFrame* Frame(int64_t frame) const;
    void RestoreIfLost();
};

// Deletes the Surface (if any) and nulls the pointer.
void DeleteSurface(Surface*& surface);
