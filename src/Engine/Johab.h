#pragma once
// Korean game text is drawn from Johab bytes. Source files stay UTF-8; JOHAB("...") turns a
// literal into Johab bytes at compile time and rejects anything but ASCII and Hangul syllables.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace johab {

// Johab field values of the Unicode jamo indices (initial, medial, final consonant).
inline constexpr uint8_t kInitial[19] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr uint8_t kMedial[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
inline constexpr uint8_t kFinal[28] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                       15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// The 16-bit Johab code of a precomposed Hangul syllable U+AC00..U+D7A3, or 0 for anything else.
constexpr uint16_t SyllableCode(char32_t cp) {
    if (cp < 0xAC00 || cp > 0xD7A3) return 0;
    const uint32_t index = cp - 0xAC00;
    const uint32_t initial = index / (21 * 28);
    const uint32_t medial = (index / 28) % 21;
    const uint32_t final = index % 28;
    return static_cast<uint16_t>(0x8000 | (kInitial[initial] << 10) | (kMedial[medial] << 5) | kFinal[final]);
}

// Decodes one UTF-8 sequence at text[i]; advances i. Nothing on a malformed sequence.
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (i + extra >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t cont = byte(i + k);
        if ((cont & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Johab bytes of a UTF-8 text of ASCII and Hangul syllables; nothing if it holds anything else.
inline std::optional<std::string> FromUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = DecodeUtf8(text, i);
        if (!cp) return std::nullopt;
        if (*cp < 0x80) {
            out.push_back(static_cast<char>(*cp));
        } else if (const uint16_t code = SyllableCode(*cp)) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

// Johab output is never longer than its UTF-8 input (3 bytes become 2).
template <std::size_t N>
struct Literal {
    char text[N]{};
    std::size_t length = 0;
};

template <std::size_t N>
consteval Literal<N> Convert(const Utf8Literal<N>& source) {
    Literal<N> out;
    const std::string_view text(source.bytes, N - 1);
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = DecodeUtf8(text, i);
        if (!cp) throw "JOHAB: malformed UTF-8";
        if (*cp < 0x80) {
            out.text[out.length++] = static_cast<char>(*cp);
        } else if (const uint16_t code = SyllableCode(*cp)) {
            out.text[out.length++] = static_cast<char>(code >> 8);
            out.text[out.length++] = static_cast<char>(code & 0xFF);
        } else {
            throw "JOHAB: only ASCII and Hangul syllables have Johab bytes here";
        }
    }
    return out;
}

template <Utf8Literal S>
inline constexpr Literal<sizeof(S.bytes)> kText = Convert(S);

}  // namespace johab

// A NUL-terminated Johab string made at compile time from a UTF-8 literal.
#define JOHAB(literal) (::johab::kText<::johab::Utf8Literal(literal)>.text)
