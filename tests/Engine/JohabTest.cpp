/*
 * Checks the Johab conversion against iconv and against fixed bytes. Utf8 encodes a code point,
 * and the same string goes to iconv and to johab::FromUtf8, whose results must agree with each
 * other and with the two bytes of SyllableCode, high byte first. Other tests compare the JOHAB
 * literal with the runtime conversion and try input that must be refused.
 */
#include "Engine/Johab.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// Writes at most three bytes, so cp must stay below 0x10000. U+AC00 becomes EA B0 80.
std::string Utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The C library's own conversion, as the reference.
class Iconv {
public:
    Iconv() : cd_(iconv_open("JOHAB", "UTF-8")) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    std::string Convert(const std::string& utf8) {
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* o = out.data();
        size_t outLeft = out.size();
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return "<error>";
        // iconv lowers outLeft by the bytes it writes, so the difference is the converted length.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

TEST(JohabTest, EverySyllableMatchesTheCLibrary) {
    Iconv conv;
    ASSERT_TRUE(conv.ok()) << "glibc has no JOHAB converter";
    int mismatches = 0;
    for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) {
        const std::string utf8 = Utf8(cp);
        const std::string reference = conv.Convert(utf8);
        const uint16_t code = johab::SyllableCode(cp);
        const std::string ours{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const auto converted = johab::FromUtf8(utf8);
        // The count goes up for each mismatch, but only the first five are reported.
        if ((reference != ours || converted != reference) && ++mismatches <= 5)
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(cp);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(JohabTest, CompileTimeLiteralsEqualTheRuntimeConversion) {
    constexpr const char* text = JOHAB("A 가각^힣");
    EXPECT_EQ(std::string(text), *johab::FromUtf8("A 가각^힣"));
    EXPECT_EQ(std::string(JOHAB("가각")), "\x88\x61\x88\x62");
    EXPECT_EQ(std::string(JOHAB("")), "");
}

TEST(JohabTest, OnlyAsciiAndSyllablesConvert) {
    // The last three are malformed: a sequence cut short, a byte UTF-8 never uses, and a stray
    // continuation byte after a good syllable.
    for (const char* text : {"ㄱ", "漢", "é", "\xED\x9E", "\xFF", "가\x80"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(johab::FromUtf8(text).has_value());
    }
    EXPECT_EQ(johab::SyllableCode(0xABFF), 0);
    EXPECT_EQ(johab::SyllableCode(0xD7A4), 0);
}

}  // namespace
