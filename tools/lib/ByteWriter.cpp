/*
 * Values are appended to one growing vector, low byte first whatever the host's byte order, and
 * each append returns the writer so that calls chain. A size known only later can go in as a
 * placeholder U32 that PatchU32 overwrites before SaveTo writes the whole buffer out.
 */
#include "ByteWriter.h"

#include <cstring>
#include <fstream>

ByteWriter& ByteWriter::U8(uint8_t v) {
    data_.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::U16(uint16_t v) {
    data_.push_back(static_cast<uint8_t>(v));
    data_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::F64(double v) {
    uint64_t bits;
    // Copies the bit pattern; a cast would convert the value instead.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) data_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::Bytes(std::string_view bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Bytes(const std::vector<uint8_t>& bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Zeros(std::size_t count) {
    data_.insert(data_.end(), count, 0);
    return *this;
}

void ByteWriter::PatchU32(std::size_t offset, uint32_t v) {
    // Never grows the buffer: at() throws std::out_of_range once a byte falls past the end.
    for (int i = 0; i < 4; ++i) data_.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

void ByteWriter::Truncate(std::size_t size) {
    // A larger size is ignored, so this never pads.
    if (size < data_.size()) data_.resize(size);
}

bool ByteWriter::SaveTo(const std::filesystem::path& path) const {
    std::error_code ec;
    // The error code only keeps this from throwing; if the folder is missing, the open below
    // fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
    return static_cast<bool>(out);
}
