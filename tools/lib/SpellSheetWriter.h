#pragma once
// Spell sheets in the game's layout (".\Common\Magic\magicNN.kvs"): per frame a flare of our own
// that grows and then fades, anchored at the tile centre, in a colour that tells the sheets apart.
// The top-left pixel of a sheet is black, the colour key.
#include <filesystem>

#include "KvsWriter.h"

inline constexpr int32_t kSpellFrameWidth = 56;
inline constexpr int32_t kSpellFrameHeight = 64;

KvsSpriteSet SpellSheetSet(int sheet, int frames);
bool WriteSpellSheet(const std::filesystem::path& root, int sheet, int frames);
// Every sheet the spell's layers load (numbers below 100); false on failure or a bad id.
bool WriteSpellSheetsOf(const std::filesystem::path& root, int spellId, int frames);
