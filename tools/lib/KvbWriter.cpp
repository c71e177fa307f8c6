/*
 * Serialises a picture in memory, with any deliberate damage from the options, then saves the
 * result.
 */
#include "KvbWriter.h"

ByteWriter KvbBytes(const KvbPicture& picture, const KvbOptions& options) {
    ByteWriter out;
    out.Bytes(options.badMagic ? "KVB?" : "KVB ");
    out.U16(picture.width).U16(picture.height);
    // Either 0 or 2 bytes, so one 16-bit filler is enough: width 3 gives 8 - 6 = 2, width 4 gives
    // 0.
    const std::size_t padding = KvbRowBytes(picture.width) - std::size_t{picture.width} * 2;
    for (uint16_t y = 0; y < picture.height; ++y) {
        for (uint16_t x = 0; x < picture.width; ++x) out.U16(picture.At(x, y));
        if (padding != 0) out.U16(options.filler);
    }
    // Cut last, so the length counts the 8 header bytes too.
    if (options.truncateTo) out.Truncate(*options.truncateTo);
    return out;
}

bool WriteKvb(const std::filesystem::path& path, const KvbPicture& picture, const KvbOptions& options) {
    return KvbBytes(picture, options).SaveTo(path);
}
