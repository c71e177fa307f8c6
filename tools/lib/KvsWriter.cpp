/*
 * Lays out sprite strips and serialises sprite sets, header first, then frame records, then
 * pixels. The section ends noted while writing later decide where a requested cut falls.
 */
#include "KvsWriter.h"

KvsSpriteSet KvsStrip(char layout, int32_t w, int32_t h, int count, int32_t offX, int32_t offY) {
    const bool sideBySide = layout == '0';
    KvsSpriteSet set(static_cast<uint32_t>(sideBySide ? w * count : w), static_cast<uint32_t>(sideBySide ? h : h * count));
    set.layout = layout;
    // Position steps along the strip's long axis: with w 10 and h 20, frame 2 starts at 20 for
    // layout '0', else at 40.
    for (int i = 0; i < count; ++i) set.frames.push_back({offX, offY, (sideBySide ? w : h) * i, w, h});
    return set;
}

ByteWriter KvsBytes(const KvsSpriteSet& set, KvsCut cut) {
    ByteWriter out;
    std::string header = set.header;
    // Pads or cuts the text to 8 bytes, which keeps the whole header at 21.
    header.resize(8, ' ');
    out.Bytes(header);
    out.U8(static_cast<uint8_t>(set.layout));
    out.U32(set.declaredCount.value_or(static_cast<uint32_t>(set.frames.size())));
    out.U32(set.declaredWidth.value_or(set.width));
    out.U32(set.declaredHeight.value_or(set.height));
    const std::size_t headerEnd = out.size();
    for (const KvsFrameRecord& f : set.frames) out.I32(f.offX).I32(f.offY).I32(f.position).I32(f.width).I32(f.height);
    const std::size_t tableEnd = out.size();
    for (uint16_t p : set.pixels) out.U16(p);
    switch (cut) {
    case KvsCut::None: break;
    case KvsCut::InHeader: out.Truncate(headerEnd - 5); break;
    // With one frame the table ends at 41 and the cut at 31, halfway through the last record; with
    // no frames only the header stays.
    case KvsCut::InFrameTable: out.Truncate(tableEnd > headerEnd ? tableEnd - 10 : headerEnd); break;
    case KvsCut::InPixels: out.Truncate(out.size() > tableEnd ? out.size() - 1 : tableEnd); break;
    }
    return out;
}

bool WriteKvs(const std::filesystem::path& path, const KvsSpriteSet& set, KvsCut cut) {
    return KvsBytes(set, cut).SaveTo(path);
}
