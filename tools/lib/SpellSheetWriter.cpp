/*
 * Draws placeholder flares for spells and saves them as numbered sheets. WriteSpellSheetsOf looks
 * a spell up and passes its layers' sheet numbers to WriteSpellSheet, which saves what
 * SpellSheetSet paints.
 */
#include "SpellSheetWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Units/MagicTable.h"

KvsSpriteSet SpellSheetSet(int sheet, int frames) {
    // The anchor is the tile centre: 28 right of the frame's left edge, 40 below its top.
    KvsSpriteSet set = KvsStrip('0', kSpellFrameWidth, kSpellFrameHeight, frames, 28, 40);
    // Red stays within 8..31, green 20..63 and blue 16..31 for sheet numbers from 0 up, so no
    // flare is black. Sheet 1 gives 15, 33, 26.
    const uint16_t colour = Rgb565(8 + (sheet * 7) % 24, 20 + (sheet * 13) % 44, 31 - (sheet * 5) % 16);
    for (int f = 0; f < frames; ++f) {
        const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 1.0;
        // Half a sine wave: the radius goes from 4 to 24 and back to 4. A lone frame has t = 1 and
        // stays at about 4.
        const double radius = 4 + 20 * std::sin(t * 3.14159);
        // Row 0 is left unpainted, which keeps the colour key's corner pixel clear.
        for (int y = 1; y < kSpellFrameHeight; ++y)
            for (int x = 0; x < kSpellFrameWidth; ++x) {
                const double d = std::hypot(x - 28.0, (y - 40.0) * 1.4);
                const bool ray = std::abs(x - 28) < 2 || std::abs(y - 40) < 2;
                if (d < radius || (ray && d < radius * 1.5)) set.At(f * kSpellFrameWidth + x, y) = colour;
            }
    }
    return set;
}

bool WriteSpellSheet(const std::filesystem::path& root, int sheet, int frames) {
    char name[32];
    std::snprintf(name, sizeof name, "magic%02d.kvs", sheet);
    return WriteKvs(root / "Common/Magic" / name, SpellSheetSet(sheet, frames));
}

bool WriteSpellSheetsOf(const std::filesystem::path& root, int spellId, int frames) {
    const MagicRecord* spell = FindMagic(spellId);
    if (spell == nullptr) return false;
    bool ok = true;
    // After one failure the && skips the remaining sheets.
    for (int k = 0; k < std::min(spell->layerCount, MAGIC_LAYER_SLOTS); ++k)
        if (spell->layers[k].sheet < 100) ok = ok && WriteSpellSheet(root, spell->layers[k].sheet, frames);
    return ok;
}
