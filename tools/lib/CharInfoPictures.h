#pragma once
// The pictures of the character information screen in the layouts the screen reads: plain
// panels, frames and short labels of our own, drawn like the battle menu's (MenuPainter); the
// keyed ones have the colour key in their top-left pixel.
#include <cstdint>
#include <filesystem>

#include "KvbWriter.h"

// The body colour of roster slot s's figure in the portrait sheets (the alternate art darker).
uint16_t PortraitColour555(int32_t slot, bool alternate);

// Writes them under root/Common/Hinfo and root/Tavrenix/Hinfo; false on failure.
bool WriteCharInfoPictures(const std::filesystem::path& root);
