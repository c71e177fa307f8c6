#pragma once
// Little-endian byte building for the fixture and data writers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    ByteWriter& U8(uint8_t v);
    ByteWriter& U16(uint16_t v);
    ByteWriter& U32(uint32_t v);
    ByteWriter& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    ByteWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    ByteWriter& F64(double v);
    ByteWriter& Bytes(std::string_view bytes);
    ByteWriter& Bytes(const std::vector<uint8_t>& bytes);
    ByteWriter& Zeros(std::size_t count);

    // Overwrites 4 bytes at an offset already written (sizes known only at the end).
    void PatchU32(std::size_t offset, uint32_t v);
    void Truncate(std::size_t size);

    std::size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }
    std::string str() const { return std::string(data_.begin(), data_.end()); }

    // Writes the bytes to a file, creating its folders; false on failure.
    bool SaveTo(const std::filesystem::path& path) const;

private:
    std::vector<uint8_t> data_;
};
