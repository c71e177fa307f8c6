#pragma once
// The thirteen pictures of the battle menu in the layouts the menu reads: plain panels with
// a frame and short labels of our own, every picture's top-left pixel the colour key.
#include <cstdint>
#include <filesystem>

#include "KvbWriter.h"

// The colours, RGB 555 as ".kvb" stores them.
inline constexpr uint16_t kMenuKey555 = Rgb555(31, 0, 31);
inline constexpr uint16_t kMenuPanel555 = Rgb555(4, 6, 14);
inline constexpr uint16_t kMenuLit555 = Rgb555(22, 18, 4);
inline constexpr uint16_t kMenuFrame555 = Rgb555(24, 24, 28);
inline constexpr uint16_t kMenuLabel555 = Rgb555(31, 31, 31);
inline constexpr uint16_t kAltFace555 = Rgb555(6, 16, 8);  // cinfo1's panels; cinfo0 uses kMenuPanel555

// The solid colour of cursor shape s (its body; the outline is kMenuFrame555).
constexpr uint16_t CursorShapeColour555(int32_t shape) {
    return Rgb555(8 + 3 * shape, 31 - 3 * shape, 6 + 2 * shape);
}

// Writes them under root/Common/Spr; false on failure.
bool WriteBattleMenuPictures(const std::filesystem::path& root);

// A picture drawn with the same shapes: a filled panel framed 1 px inside its rectangle,
// and labels in a 3x5 block font (A-Z, 0-9, space, scaled).
class MenuPainter {
public:
    MenuPainter(uint16_t width, uint16_t height) : picture(width, height, kMenuKey555) {}
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);
    // A panel inside the rectangle: a frame and a filled inside, its outer pixels left keyed.
    void Panel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t fill);
    void Label(int32_t x, int32_t y, const char* text, int32_t scale = 1, uint16_t colour = kMenuLabel555);
    bool Save(const std::filesystem::path& path) const { return WriteKvb(path, picture); }

    KvbPicture picture;
};
