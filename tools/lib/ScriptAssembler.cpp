/*
 * Turns stage script text into a token stream and back. Going in, AssembleScript takes one line at
 * a time: SplitLine cuts it into words, then AssembleLine looks up the mnemonic and writes its
 * code and operands. Going out, DisassembleTokens walks the bytes and writes what it cannot read
 * as a command as .word or .byte lines. ScriptMnemonicTable and ScriptOperandTable, both indexed
 * by code, drive the two directions, so a new operand kind has to be handled in AssembleLine and
 * DisassembleTokens alike.
 */
#include "ScriptAssembler.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "ByteWriter.h"
#include "Engine/Johab.h"

namespace {

// The quoted flag keeps the text "12" apart from the number 12 once the quotes are gone;
// AssembleLine refuses either one in the other's place.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts; a '#' outside a text starts a comment.
bool SplitLine(std::string_view line, std::vector<Word>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '#') break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Escapes stay undecoded here: the backslash and the character after it are both
                // copied. So \" does not close the text, and TextBytes still sees the escape as it
                // was written.
                if (line[i] == '\\' && i + 1 < line.size()) word.text.push_back(line[i++]);
                word.text.push_back(line[i++]);
            }
            if (!closed) {
                error = "text without its closing quote";
                return false;
            }
        } else {
            // A '#' ends a bare word even without a space before it, so "wait 5#x" gives the words
            // wait and 5.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#')
                word.text.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Reads a whole word as an unsigned 32-bit number, or gives nullopt. A sign, trailing characters
// or a value above 0xFFFFFFFF all fail. "0x" alone is too short for the prefix test, is read as
// decimal, stops at the x and fails as well.
std::optional<uint32_t> ParseNumber(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text to Johab bytes: UTF-8 runs converted, \xHH bytes as they are.
bool TextBytes(const std::string& text, std::string& out, std::string& error) {
    std::string run;
    // Converts the plain characters gathered so far and empties the run. It has to happen before a
    // raw byte is appended, or the output would lose the order of the text.
    const auto flush = [&]() {
        const auto johab = johab::FromUtf8(run);
        if (!johab) {
            error = "text holds a character without Johab bytes: \"" + run + "\"";
            return false;
        }
        out += *johab;
        run.clear();
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            run.push_back(text[i]);
            continue;
        }
        // A backslash at the very end gives '\0' here, which matches no escape and ends in the
        // error below.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '"' || next == '\\') {
            run.push_back(next);
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
            if (!flush()) return false;
            // Two hex digits make one byte, past the Johab conversion: \x41 gives 4 * 16 + 1 = 65.
            // The loop's own ++i steps over the backslash, so i += 3 covers the x and both digits.
            out.push_back(static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3])));
            i += 3;
        } else {
            error = "unknown escape in text";
            return false;
        }
    }
    return flush();
}

// The name is lowered before comparing, so LOAD_MAP finds load_map; the table's entries must
// therefore be lower case. Null entries are skipped, and the lowest matching code wins.
int FindMnemonic(const std::string& name) {
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (int code = 0; code < SCRIPT_CODE_COUNT; ++code)
        if (ScriptMnemonicTable[code] != nullptr && lower == ScriptMnemonicTable[code]) return code;
    return -1;
}

// One line into bytes (or the file's declared count); false with the error.
bool AssembleLine(const std::vector<Word>& words, ByteWriter& out, std::optional<uint32_t>& count,
                  std::string& error) {
    // The caller passes at least one word; blank and comment lines never get here.
    const Word& head = words[0];
    if (head.quoted) {
        error = "a line starts with a mnemonic, not a text";
        return false;
    }
    if (head.text == ".count") {
        const auto value = words.size() == 2 && !words[1].quoted ? ParseNumber(words[1].text) : std::nullopt;
        if (!value) {
            error = ".count needs one number";
            return false;
        }
        // Writes no bytes. A later .count line replaces an earlier one.
        count = value;
        return true;
    }
    if (head.text == ".byte" || head.text == ".word") {
        const bool isByte = head.text == ".byte";
        if (words.size() < 2) {
            error = head.text + " needs at least one value";
            return false;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto value = words[i].quoted ? std::nullopt : ParseNumber(words[i].text);
            if (!value || *value > (isByte ? 0xFFu : 0xFFFFu)) {
                error = "bad " + std::string(isByte ? "byte" : "word") + " \"" + words[i].text + "\"";
                return false;
            }
            if (isByte) out.U8(static_cast<uint8_t>(*value));
            else out.U16(static_cast<uint16_t>(*value));
        }
        return true;
    }
    const int code = FindMnemonic(head.text);
    if (code < 0) {
        error = "unknown mnemonic \"" + head.text + "\"";
        return false;
    }
    // One letter per operand: 's' a text, 'b' a byte, and anything else a 16-bit word. Every code
    // with a mnemonic needs a string here, an empty one if it takes no operands, because
    // std::string cannot be built from null.
    const std::string kinds = ScriptOperandTable[code];
    if (words.size() - 1 != kinds.size()) {
        error = head.text + " takes " + std::to_string(kinds.size()) + " operands, not " +
                std::to_string(words.size() - 1);
        return false;
    }
    out.U16(static_cast<uint16_t>(code));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Word& operand = words[i + 1];
        if (kinds[i] == 's') {
            std::string bytes;
            if (!operand.quoted) {
                error = "operand " + std::to_string(i + 1) + " of " + head.text + " is a quoted text";
                return false;
            }
            if (!TextBytes(operand.text, bytes, error)) return false;
            // The limit applies to the converted bytes, not the characters typed, because the
            // length has to fit in the one byte written ahead of the text.
            if (bytes.size() > 255) {
                error = "text of " + std::to_string(bytes.size()) + " bytes; at most 255";
                return false;
            }
            // A text is stored as length, bytes and a closing zero that the length leaves out:
            // "abc" becomes 3 97 98 99 0.
            out.U8(static_cast<uint8_t>(bytes.size())).Bytes(bytes).U8(0);
            continue;
        }
        const uint32_t limit = kinds[i] == 'b' ? 0xFFu : 0xFFFFu;
        const auto value = operand.quoted ? std::nullopt : ParseNumber(operand.text);
        if (!value || *value > limit) {
            error = "operand " + std::to_string(i + 1) + " of " + head.text + " is not a " +
                    (kinds[i] == 'b' ? "byte" : "word") + ": \"" + operand.text + "\"";
            return false;
        }
        if (kinds[i] == 'b') out.U8(static_cast<uint8_t>(*value));
        else out.U16(static_cast<uint16_t>(*value));
    }
    return true;
}

// The Unicode syllable of a Johab code, or 0.
char32_t JohabSyllable(uint16_t code) {
    if ((code & 0x8000) == 0) return 0;
    const auto index = [](const uint8_t* table, int count, int value) {
        for (int i = 0; i < count; ++i)
            if (table[i] == value) return i;
        return -1;
    };
    // Below the high bit lie three 5-bit fields. Each field's position in its table is the index
    // that Unicode's syllable formula needs: positions 11, 0 and 4 give 0xAC00 + (11 * 21 + 0) *
    // 28 + 4 = 0xC548. A field missing from its table makes the code no syllable.
    const int initial = index(johab::kInitial, 19, (code >> 10) & 31);
    const int medial = index(johab::kMedial, 21, (code >> 5) & 31);
    const int final = index(johab::kFinal, 28, code & 31);
    if (initial < 0 || medial < 0 || final < 0) return 0;
    return static_cast<char32_t>(0xAC00 + (initial * 21 + medial) * 28 + final);
}

// Writes the three-byte form only, which is right for 0x0800 to 0xFFFF and so for every Hangul
// syllable: 0xC548 becomes EC 95 88.
void AppendUtf8(std::string& out, char32_t cp) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// Two digits are printed even for small values, since TextBytes reads exactly two after \x.
void AppendHex(std::string& out, uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

// Johab bytes as a quoted text: syllables as UTF-8, printable ASCII as it is, the rest escaped.
std::string QuoteText(const uint8_t* bytes, std::size_t length) {
    std::string out = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        // The pair is tried before the quote and backslash test because the second byte of a
        // syllable can itself be an ASCII value such as 0x5C. When the pair is no syllable, only
        // the first byte is escaped and the next one is looked at afresh.
        if (b >= 0x80 && i + 1 < length) {
            if (const char32_t cp = JohabSyllable(static_cast<uint16_t>(b << 8 | bytes[i + 1]))) {
                AppendUtf8(out, cp);
                ++i;
                continue;
            }
        }
        if (b == '"' || b == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(b));
        } else if (b >= 0x20 && b < 0x7F) {
            out.push_back(static_cast<char>(b));
        } else {
            AppendHex(out, b);
        }
    }
    return out + "\"";
}

// Sixteen values go on a line, so 20 bytes make a line of 16 and one of 4; a count of 0 adds
// nothing.
void AppendBytes(std::string& out, const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; i += 16) {
        out += ".byte";
        for (std::size_t k = i; k < count && k < i + 16; ++k) out += " " + std::to_string(bytes[k]);
        out += "\n";
    }
}

}  // namespace

// Stops at the first bad line and reports its number, counted from 1. The tokens are handed over
// only at the end, so a failed result has none, though count may already be set. A quoted text
// cannot span lines, as the split at '\n' comes first.
ScriptAsmResult AssembleScript(std::string_view text) {
    ScriptAsmResult result;
    ByteWriter out;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        std::vector<Word> words;
        std::string error;
        if (!SplitLine(line, words, error) || (!words.empty() && !AssembleLine(words, out, result.count, error))) {
            result.error = "line " + std::to_string(lineNo) + ": " + error;
            return result;
        }
    }
    result.ok = true;
    result.tokens = out.data();
    return result;
}

// A given count is written as it is, even when it differs from the size of the tokens;
// DisassembleScript relies on this to reproduce such files.
std::vector<uint8_t> ScriptFileBytes(const std::vector<uint8_t>& tokens, std::optional<uint32_t> count) {
    ByteWriter out;
    out.U32(count.value_or(static_cast<uint32_t>(tokens.size()))).Bytes(tokens);
    return out.data();
}

// The file is touched only once the whole text has assembled, so a script error leaves an existing
// one as it was. The error pointer may be null.
bool WriteScriptFile(const std::filesystem::path& path, std::string_view text, std::string* error) {
    const ScriptAsmResult result = AssembleScript(text);
    if (!result.ok) {
        if (error != nullptr) *error = result.error;
        return false;
    }
    ByteWriter out;
    out.Bytes(ScriptFileBytes(result.tokens, result.count));
    if (out.SaveTo(path)) return true;
    if (error != nullptr) *error = "cannot write " + path.string();
    return false;
}

std::string DisassembleTokens(const uint8_t* tokens, std::size_t size) {
    std::string out;
    std::size_t pos = 0;
    while (pos < size) {
        if (size - pos < 2) {
            AppendBytes(out, tokens + pos, size - pos);
            break;
        }
        // Codes are stored low byte first: 40 1 is 40 + 256 = 296.
        const uint16_t code = static_cast<uint16_t>(tokens[pos] | tokens[pos + 1] << 8);
        const char* kinds = code < SCRIPT_CODE_COUNT ? ScriptOperandTable[code] : nullptr;
        if (kinds == nullptr) {
            out += ".word " + std::to_string(code) + "  # no such code\n";
            // Only the code itself is skipped. Its operands, if it has some, are unknown, so
            // reading resumes right after it.
            pos += 2;
            continue;
        }
        // The operands as one line, or the rest of the stream as raw bytes when they do not fit.
        std::string line = ScriptMnemonicTable[code];
        std::size_t at = pos + 2;
        bool fits = true;
        for (const char* kind = kinds; *kind != '\0' && fits; ++kind) {
            if (*kind == 'b') {
                fits = at + 1 <= size;
                if (fits) line += " " + std::to_string(tokens[at]);
                at += 1;
            } else if (*kind == 'w') {
                fits = at + 2 <= size;
                if (fits) line += " " + std::to_string(tokens[at] | tokens[at + 1] << 8);
                at += 2;
            } else {
                // The order of the tests matters: the length byte must lie inside the stream
                // before it is read, and the whole text before its closing zero is. A length of 3
                // takes 5 bytes in all. A text without the zero counts as not fitting, since
                // assembling it would add one.
                fits = at + 1 <= size && at + 2 + tokens[at] <= size && tokens[at + 1 + tokens[at]] == 0;
                if (fits) line += " " + QuoteText(tokens + at + 1, tokens[at]);
                if (fits) at += 2 + tokens[at];
            }
        }
        // The half-built line is dropped and the code goes out as a .word. Where the next command
        // would begin is unknown, so all that remains becomes .byte lines and the walk ends.
        if (!fits) {
            out += ".word " + std::to_string(code) + "  # " + ScriptMnemonicTable[code] + ", cut short\n";
            AppendBytes(out, tokens + pos + 2, size - pos - 2);
            break;
        }
        out += line + "\n";
        pos = at;
    }
    return out;
}

std::string DisassembleScript(const std::vector<uint8_t>& file) {
    if (file.size() < 4) return "# no token count\n";
    // The top byte is widened before the shift, because 24 places could carry it into the sign bit
    // of an int.
    const uint32_t declared = file[0] | file[1] << 8 | file[2] << 16 | static_cast<uint32_t>(file[3]) << 24;
    const std::size_t held = file.size() - 4;
    if (declared == held) return DisassembleTokens(file.data() + 4, held);
    // A count that disagrees is kept, and so is every byte: the tokens it covers, then the
    // bytes after it, which the game never reads.
    std::string out = "# the count says " + std::to_string(declared) + " token bytes, the file holds " +
                      std::to_string(held) + "\n.count " + std::to_string(declared) + "\n";
    // With 12 declared and 10 held, all 10 bytes are decoded. With 8 declared, decoding stops at
    // 8, so no command is read across the count, and the last 2 follow as .byte lines.
    const std::size_t played = declared < held ? declared : held;
    out += DisassembleTokens(file.data() + 4, played);
    if (played < held) {
        out += "# past the count\n";
        AppendBytes(out, file.data() + 4 + played, held - played);
    }
    return out;
}
