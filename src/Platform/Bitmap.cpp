// .bmp decoding through SDL's reader and a plain 24-bit writer.
#include "Platform/Bitmap.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "Platform/Files.h"
#include "Platform/Video.h"

namespace {

// Converts between .bmp bytes, 16-bit surfaces and packed RGB pictures with the top row first.
// Decoding checks the header's dimensions, lets SDL read the picture, converts it to 24 bits and
// copies it out row by row without SDL's row padding. Encoding builds the complete file in memory
// and returns nothing for an inconsistent picture, which the file writer takes as failure. The
// mask helpers work out where each channel of a 16-bit pixel lies.
int Shift(uint32_t mask) {
    int s = 0;
    // The test for zero ends the loop for an empty mask, which gets shift 0.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Counts the unbroken run of ones from the lowest set bit: 0x07E0 has shift 5 and 6 bits.
int Bits(uint32_t mask) {
    mask >>= Shift(mask);
    int n = 0;
    while (mask & 1) {
        mask >>= 1;
        ++n;
    }
    return n;
}

// One channel of a 16-bit pixel, widened to 8 bits by repeating its top bits (31 -> 255).
struct Channel {
    uint32_t mask;
    int shift, bits;
    explicit Channel(uint32_t m) : mask(m), shift(Shift(m)), bits(Bits(m)) {}
    uint8_t operator()(uint32_t pixel) const {
        // Without this a channel with an empty mask would never lower pos, and the loop below
        // would not end.
        if (bits == 0) return 0;
        uint32_t v = (pixel & mask) >> shift, out = 0;
        // Copies of the value are laid down from the top bit until 8 are filled. For 5 bits, 16
        // gives 128 from the first copy and 4 from the second, so 132.
        for (int pos = 8; pos > 0;) {
            pos -= bits;
            out |= pos >= 0 ? v << pos : v >> -pos;
        }
        return uint8_t(out);
    }
};

uint32_t U16At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32At(const uint8_t* p) { return U16At(p) | U16At(p + 2) << 16; }

// Checks the header's size against the file before SDL allocates for it, so that a corrupt
// size cannot ask for gigabytes: sides up to 16384, uncompressed rows wholly in the file,
// compressed pictures up to 16 million pixels.
bool PlausibleSize(const uint8_t* data, std::size_t size) {
    // 26 bytes reach just past the bit depth of the short header, the last field read in that
    // branch.
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return true;  // SDL rejects it itself
    uint32_t offset = U32At(data + 10), header = U32At(data + 14);
    int64_t w, h;
    uint32_t bpp, compression = 0;
    if (header == 12) {
        w = U16At(data + 18);
        h = U16At(data + 20);
        bpp = U16At(data + 24);
    } else {
        // The compression field of the longer header ends at byte 34.
        if (size < 34) return false;
        w = int32_t(U32At(data + 18));
        h = int32_t(U32At(data + 22));
        bpp = U16At(data + 28);
        compression = U32At(data + 30);
    }
    // A negative height marks rows stored top first. In 64 bits even the lowest 32-bit value can
    // be negated.
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    // The length of packed rows does not follow from the sides, so only the area is limited; 4096
    // x 4096 just passes.
    if (compression == 1 || compression == 2) return w * h <= (int64_t(1) << 24);  // run-length
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    int64_t rowBytes = ((w * bpp + 31) / 32) * 4;
    // The offset is compared first, because the unsigned subtraction would wrap for one past the
    // end.
    return offset <= size && rowBytes * h <= int64_t(size - offset);
}

void PutU16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& o, uint32_t v) {
    PutU16(o, v & 0xFFFF);
    PutU16(o, v >> 16);
}

}  // namespace

bool PlatDecodeBmp(const uint8_t* data, std::size_t size, PlatImage& image) {
    image = PlatImage{};
    // SDL takes the size as an int, hence the upper limit.
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    if (!PlausibleSize(data, size)) {
        std::fprintf(stderr, "Tavrenix: bitmap: picture size does not match the file\n");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    // The 1 makes SDL close the stream, on failure as well, so it is not closed here.
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) {
        std::fprintf(stderr, "Tavrenix: bitmap: %s\n", SDL_GetError());
        return false;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        std::fprintf(stderr, "Tavrenix: bitmap: %s\n", SDL_GetError());
        return false;
    }
    image.width = rgb->w;
    image.height = rgb->h;
    image.rgb.resize(size_t(rgb->w) * size_t(rgb->h) * 3);
    SDL_LockSurface(rgb);
    // SDL's pitch may be larger than the row's pixels, so the rows cannot be copied as one block.
    for (int y = 0; y < rgb->h; ++y)
        std::memcpy(&image.rgb[size_t(y) * rgb->w * 3], static_cast<const uint8_t*>(rgb->pixels) + size_t(y) * rgb->pitch,
                    size_t(rgb->w) * 3);
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return true;
}

bool PlatLoadBmpFile(const std::string& gamePath, PlatImage& image) {
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(gamePath, bytes)) {
        image = PlatImage{};
        return false;
    }
    return PlatDecodeBmp(bytes.data(), bytes.size(), image);
}

std::vector<uint8_t> PlatEncodeBmp24(const PlatImage& image) {
    std::vector<uint8_t> o;
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != size_t(image.width) * image.height * 3) return o;
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    uint32_t rowBytes = (uint32_t(image.width) * 3 + 3) & ~3u;
    uint32_t dataBytes = rowBytes * uint32_t(image.height);
    // The 54 bytes are the 14-byte file header and the 40-byte info header.
    o.reserve(54 + dataBytes);
    o.push_back('B');
    o.push_back('M');
    PutU32(o, 54 + dataBytes);
    PutU32(o, 0);
    PutU32(o, 54);
    PutU32(o, 40);  // BITMAPINFOHEADER
    PutU32(o, uint32_t(image.width));
    PutU32(o, uint32_t(image.height));  // positive: bottom row first
    PutU16(o, 1);
    PutU16(o, 24);
    PutU32(o, 0);  // no compression
    PutU32(o, dataBytes);
    PutU32(o, 2835);  // 72 dpi
    PutU32(o, 2835);
    PutU32(o, 0);
    PutU32(o, 0);
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* p = &image.rgb[size_t(y) * image.width * 3];
        for (int32_t x = 0; x < image.width; ++x, p += 3) {
            o.push_back(p[2]);
            o.push_back(p[1]);
            o.push_back(p[0]);
        }
        for (uint32_t pad = uint32_t(image.width) * 3; pad < rowBytes; ++pad) o.push_back(0);
    }
    return o;
}

bool PlatWriteBmp24(const std::string& path, const PlatImage& image) {
    std::vector<uint8_t> bytes = PlatEncodeBmp24(image);
    // Checked before the file is opened, so a bad picture does not empty an existing file.
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression so that it runs even after a short write; it can
    // also report data that failed to flush.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

PlatImage PlatSurfaceToImage(const VideoSurface* s) {
    PlatImage image;
    if (!s || !s->pixels) return image;
    image.width = s->width;
    image.height = s->height;
    image.rgb.resize(size_t(s->width) * s->height * 3);
    const Channel r(s->format.redMask), g(s->format.greenMask), b(s->format.blueMask);
    uint8_t* out = image.rgb.data();
    for (int32_t y = 0; y < s->height; ++y) {
        // The pitch is in bytes, so the row is found before the cast to 16-bit pixels.
        const uint16_t* row = reinterpret_cast<const uint16_t*>(s->pixels + size_t(y) * s->pitch);
        for (int32_t x = 0; x < s->width; ++x) {
            *out++ = r(row[x]);
            *out++ = g(row[x]);
            *out++ = b(row[x]);
        }
    }
    return image;
}
