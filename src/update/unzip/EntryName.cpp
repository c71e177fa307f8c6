// Entry names. Archives made on Korean Windows store names in CP949 without saying so; the
// UTF-8 flag (or the Unicode path field) marks the rest.
#include "EntryName.h"

#include <iconv.h>

#include <cctype>
#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    // Continuation bytes, C0 and C1 (which could only start overlong forms) and F5 upwards cannot
    // lead a sequence and give 0.
    std::size_t len = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Checked before the later bytes are read: a name ending in ED 99 needs three bytes, has two
    // and gives 0.
    if (len == 0 || i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char second = byte(i + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
    return len;
}

bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = Utf8SequenceLength(text, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

bool Cp949ToUtf8(const std::string& raw, std::string& out) {
    iconv_t cd = ::iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = raw;
    // Three output bytes for each input byte are enough: a two-byte Korean syllable in CP949 takes
    // three bytes in UTF-8.
    out.assign(raw.size() * 3 + 4, '\0');
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    // A bad sequence, a character cut off at the end and a full output buffer all count as
    // failure.
    bool ok = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) && srcLeft == 0;
    ::iconv_close(cd);
    // iconv lowers dstLeft as it writes, so this trims the unused tail: 2 input bytes reserve 10,
    // and one syllable leaves 7 unused and 3 kept.
    out.resize(out.size() - dstLeft);
    return ok;
}

// Matches byte by byte without case for ASCII letters. '*' tries every remaining tail of the name,
// the empty one included, and also crosses '/'. '?' takes one byte, so a Korean syllable in UTF-8
// needs three of them.
bool MatchFrom(const char* name, const char* pattern) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (MatchFrom(rest, pattern + 1)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return false;
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
    // The pattern has ended, so the name must have ended too; "data" does not match "data.txt".
    return !*name;
}

}  // namespace

bool DecodeEntryName(const std::string& raw, bool utf8, std::string& text, std::string& why) {
    bool ascii = true;
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    // Pure ASCII reads the same either way, so the utf8 flag matters only for names with higher
    // bytes.
    if (ascii) {
        text = raw;
    } else if (utf8) {
        if (!IsValidUtf8(raw)) {
            why = "the name is not valid UTF-8";
            return false;
        }
        text = raw;
    } else if (!Cp949ToUtf8(raw, text)) {
        why = "the name is not valid CP949";
        return false;
    }
    // Done after decoding, when a backslash byte cannot be part of a longer UTF-8 character.
    // SplitEntryName looks only for '/', so "..\a" must become "../a" here to be refused there.
    for (char& c : text)
        if (c == '\\') c = '/';
    return true;
}

// Expects text from DecodeEntryName. "data/./map//a.txt" gives the parts data, map and a.txt. On
// failure name may be partly filled and only why is meaningful.
bool SplitEntryName(const std::string& text, EntryName& name, std::string& why) {
    name = EntryName{};
    name.text = text;
    if (text.empty()) {
        why = "the name is empty";
        return false;
    }
    if (text[0] == '/') {
        why = "the name is an absolute path";
        return false;
    }
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        why = "the name has a drive letter";
        return false;
    }
    name.isFolder = text.back() == '/';
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t slash = text.find('/', pos);
        if (slash == std::string::npos) slash = text.size();
        std::string part = text.substr(pos, slash - pos);
        // Refused wherever it stands, even in "a/../b", which would stay inside the folder.
        if (part == "..") {
            why = "the name leaves the install folder";
            return false;
        }
        if (!part.empty() && part != ".") name.parts.push_back(part);
        pos = slash + 1;
    }
    // Names such as "./" leave no parts. Success therefore means at least one part, which
    // ExtractEntry relies on when it takes the last one as the file name.
    if (name.parts.empty()) {
        why = "the name is empty";
        return false;
    }
    return true;
}

bool MatchesFileSpec(const std::string& name, const std::string& pattern) {
    if (MatchFrom(name.c_str(), pattern.c_str())) return true;
    // A pattern ending in ".*" also accepts a name without an extension: "*.*" is retried as "*"
    // and matches "readme". The dot is sought from the last '/' on, so one in a folder name does
    // not count.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.', name.rfind('/') == std::string::npos ? 0 : name.rfind('/')) == std::string::npos)
        return MatchFrom(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
    return false;
}

// Makes a name that could not be decoded fit for a UTF-8 message: valid sequences stay, and a
// stray byte B0 becomes the four characters \xB0.
std::string PrintableName(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t len = Utf8SequenceLength(raw, i);
        if (len == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(raw[i]));
            out += hex;
            // Moves on by one byte only, so a valid character right after the bad byte is still
            // recognised.
            i += 1;
        } else {
            out.append(raw, i, len);
            i += len;
        }
    }
    return out;
}
