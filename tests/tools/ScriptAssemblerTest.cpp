// The stage script assembler and disassembler, and their programs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Engine/Johab.h"
#include "ScriptAssembler.h"
#include "TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A text that fails to assemble is recorded as a test failure but does not stop the test; the
// caller then goes on with whatever tokens came back.
Bytes Tokens(const std::string& text) {
    const ScriptAsmResult result = AssembleScript(text);
    EXPECT_TRUE(result.ok) << text << ": " << result.error;
    return result.tokens;
}

TEST(ScriptAssembler, LinesBecomeTokens) {
    // Johab takes two bytes for a syllable and one for an ASCII character, so this text is 2 + 2 +
    // 1 + 1 = 6 bytes long. The length byte of say counts these, not the UTF-8 bytes of the
    // source.
    const std::string hello = *johab::FromUtf8("안녕^#");
    // The code 6 as a word, 12345 (0x3039) as a word with its low byte first, three byte operands,
    // then the text length. The closing NUL added below is not part of that length.
    Bytes say = {6, 0, 0x39, 0x30, 2, 7, 1, static_cast<uint8_t>(hello.size())};
    say.insert(say.end(), hello.begin(), hello.end());
    say.push_back(0);
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // Codes and word operands take two bytes, low byte first: 400 becomes 144, 1 and 1000 becomes
    // 232, 3. Byte operands take one, as the last operand of camera does. Indentation, upper case,
    // hexadecimal numbers and trailing comments leave no trace in the tokens.
    const Case cases[] = {
        {"load_map 1", {1, 0, 1, 0}},
        {"  CAMERA 105 0x67 2   # jumps", {5, 0, 105, 0, 103, 0, 2}},
        {"say 12345 2 7 1 \"안녕^#\"", say},
        {"say 0 2 0 0 \"a\\\"b\\\\\\x00\\xFF\"", {6, 0, 0, 0, 2, 0, 0, 6, 'a', '"', 'b', '\\', 0, 0xFF, 0}},
        {"walk_actor 1 2 3 400 5 6", {8, 0, 1, 0, 2, 0, 3, 144, 1, 5, 0, 6}},
        {"wait 1000\nbattle 0\nbranch_b\nskip_to_battle\nstate27", {21, 0, 232, 3, 23, 0, 0, 0, 31, 0, 33, 0, 27, 0}},
        {".word 40 65535\n.byte 0 255", {40, 0, 255, 255, 0, 255}},
        {"# nothing but a comment\n\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.bytes) << c.text;
    // The code takes 2 of the 38 bytes, which leaves 36 for 19 operands: 17 words and 2 bytes.
    EXPECT_EQ(Tokens("add_enemy_unit 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19").size(), 38u);
    // A file starts with a four-byte count, low byte first, which counts token bytes: two bytes
    // give 2, 0, 0, 0.
    EXPECT_EQ(ScriptFileBytes({5, 6}), (Bytes{2, 0, 0, 0, 5, 6}));
}

TEST(ScriptAssembler, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // One byte more than the single length byte of say can express.
    const std::string longText = "say 0 2 0 0 \"" + std::string(256, 'a') + "\"";
    const Case cases[] = {
        {"run\njump 3", "line 2: unknown mnemonic \"jump\""},
        {"load_map", "line 1: load_map takes 1 operands, not 0"},
        {"sound 256", "line 1: operand 1 of sound is not a byte: \"256\""},
        {"snow 65536", "line 1: operand 1 of snow is not a word: \"65536\""},
        {"snow -1", "line 1: operand 1 of snow is not a word: \"-1\""},
        {"say 0 2 0 0 hello", "line 1: operand 5 of say is a quoted text"},
        {"sound \"1\"", "line 1: operand 1 of sound is not a byte: \"1\""},
        {"say 0 2 0 0 \"open", "line 1: text without its closing quote"},
        {"say 0 2 0 0 \"漢\"", "line 1: text holds a character without Johab bytes"},
        {"say 0 2 0 0 \"\\q\"", "line 1: unknown escape in text"},
        {longText.c_str(), "line 1: text of 256 bytes; at most 255"},
        {".byte", "line 1: .byte needs at least one value"},
        {"\"run\"", "line 1: a line starts with a mnemonic, not a text"},
    };
    for (const Case& c : cases) {
        const ScriptAsmResult result = AssembleScript(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        // Only the start of the message is compared, so an error may carry further detail after
        // the expected words.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << ": " << result.error;
    }
}

// Any byte stream, well formed or not, lists as text that assembles to the same bytes.
TEST(ScriptAssembler, DisassemblyAssemblesBackToTheSameBytes) {
    // The fixed seed gives the same streams on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Bytes> streams = {
        Tokens("load_map 1\nsay 0 2 0 0 \"적이 다가온다.^모두 준비해라!#\"\nbattle 0\nend\n"),
        {6, 0, 0, 0, 2, 0, 0, 3, 'a', 'b', 'c', 'd'},  // a text without its NUL
        {3, 0, 1},                                     // operands cut short
        {21},                                          // a cut code
        {6, 0, 0, 0, 2, 0, 0, 2, 0x88, 0x41, 0},      // bytes that are no syllable
    };
    for (int n = 0; n < 300; ++n) {
        Bytes bytes(random() % 40);
        // About three bytes in four fall in 0 to 33, the range of the low instruction codes, so
        // many streams hold real instructions, often cut short. The rest take any value, which
        // also brings in unknown codes and odd text bytes.
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 4 == 0 ? random() % 256 : random() % 34);
        streams.push_back(bytes);
    }
    for (const Bytes& stream : streams) {
        const std::string text = DisassembleTokens(stream.data(), stream.size());
        const ScriptAsmResult back = AssembleScript(text);
        ASSERT_TRUE(back.ok) << back.error << "\n" << text;
        EXPECT_EQ(back.tokens, stream) << text;
    }
    // The listing of a whole file shows its Korean text and notes a count that disagrees.
    Bytes file = ScriptFileBytes(streams[0]);
    EXPECT_NE(DisassembleScript(file).find("say 0 2 0 0 \"적이 다가온다.^모두 준비해라!#\"\n"), std::string::npos);
    // A count larger or smaller than the file, and bytes past it, survive the round trip.
    for (int change : {10, -3, -static_cast<int>(file[0])}) {
        Bytes changed = file;
        // Only the low byte of the count changes: ten too many, three too few, and, with the last
        // change, zero.
        changed[0] = static_cast<uint8_t>(changed[0] + change);
        const std::string text = DisassembleScript(changed);
        EXPECT_EQ(text.rfind("# the count says", 0), 0u);
        const ScriptAsmResult back = AssembleScript(text);
        ASSERT_TRUE(back.ok) << back.error << "\n" << text;
        // The count that the listing noted comes back in back.count and is passed on; a count
        // derived from the tokens would undo the change.
        EXPECT_EQ(ScriptFileBytes(back.tokens, back.count), changed) << text;
    }
    // Two bytes are too short for the four-byte count.
    EXPECT_EQ(DisassembleScript({1, 0}), "# no token count\n");
    EXPECT_FALSE(AssembleScript(".count\n").ok);
    EXPECT_FALSE(AssembleScript(".count \"x\"\n").ok);
}

TEST(ScriptAssembler, ProgramsAssembleAndList) {
    testsupport::TempDir dir;
    const std::string tools = TAVRENIX_TOOLS_DIR;
    // Written just as the disassembler lists it, in lower case, with decimal numbers, single
    // spaces and no comments, because the listing is later compared with this text character by
    // character.
    const std::string text = "load_map 2\ncamera 101 102 3\nsay 0 41 5 0 \"길^#\"\nwait 50\nend\n";
    testsupport::WriteFile(dir / "in.txt", text);
    auto result = testsupport::RunProgram(tools + "/sct-asm", dir.path(), {}, "in.txt out.sct");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string file = testsupport::ReadFile(dir / "out.sct");
    EXPECT_EQ(Bytes(file.begin(), file.end()), ScriptFileBytes(Tokens(text)));
    result = testsupport::RunProgram(tools + "/sct-dis", dir.path(), {}, "out.sct");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, text);

    // The error is on the second line, after a valid one. The program must name the file and line,
    // and leave no output file behind.
    testsupport::WriteFile(dir / "bad.txt", "run\nfly 1\n");
    result = testsupport::RunProgram(tools + "/sct-asm", dir.path(), {}, "bad.txt bad.sct");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("bad.txt: line 2: unknown mnemonic \"fly\""), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.sct"));
    // A call without arguments exits with 2, which sets it apart from the 1 of a script that does
    // not assemble.
    EXPECT_EQ(testsupport::RunProgram(tools + "/sct-dis", dir.path(), {}).exitCode, 2);
}

}  // namespace
